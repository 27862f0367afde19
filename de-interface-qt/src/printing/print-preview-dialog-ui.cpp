/*
 * Lays out a print preview dialog, with the picture on the left and a column of controls on the
 * right, and connects the controls to virtual slots. The constructor builds the widgets, sets
 * their texts and size, and connects the signals last, so that the starting values do not reach
 * the slots. The slots here only log a warning; a derived class overrides those it uses, and the
 * connections then reach its versions. A language change event sets the texts again.
 */
#include "printing/print-preview-dialog-ui.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtDebug>

namespace {

// The least size the dialog asks for at the start; a larger size hint wins.
constexpr QSize kFirstSize(610, 401);

void notImplemented(const char* slot)
{
    qWarning("PrintPreviewDialogUI::%s: Not implemented yet", slot);
}

// A push button in a dialog is an automatic default unless told otherwise, and Return could then
// press it. Turning that off and refusing the focus leaves these buttons to the mouse.
QPushButton* sideButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

// Fixed gives a gap of 20 pixels, while Expanding also takes up spare height. The layout that the
// spacer is added to owns it.
QSpacerItem* spacer(QSizePolicy::Policy vertical)
{
    return new QSpacerItem(20, 20, QSizePolicy::Minimum, vertical);
}

} // namespace

PrintPreviewDialogUI::PrintPreviewDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("PrintPreviewDialogUI") : name);
    setModal(modal);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    setSizeGripEnabled(false);

    PrintPreviewDialogUILayout = new QGridLayout(this);
    PrintPreviewDialogUILayout->setObjectName(QStringLiteral("PrintPreviewDialogUILayout"));
    PrintPreviewDialogUILayout->setContentsMargins(11, 11, 11, 11);
    PrintPreviewDialogUILayout->setSpacing(6);
    // The dialog stays at the layout's size hint and cannot be resized by hand.
    PrintPreviewDialogUILayout->setSizeConstraint(QLayout::SetFixedSize);

    previewFrame = new QFrame(this);
    previewFrame->setObjectName(QStringLiteral("previewFrame"));
    previewFrame->setFrameShape(QFrame::StyledPanel);
    previewFrame->setFrameShadow(QFrame::Sunken);
    auto* previewFrameLayout = new QGridLayout(previewFrame);
    previewFrameLayout->setContentsMargins(11, 11, 11, 11);
    previewFrameLayout->setSpacing(6);
    PreviewArea = new QLabel(previewFrame);
    PreviewArea->setObjectName(QStringLiteral("PreviewArea"));
    PreviewArea->setMinimumSize(320, 320);
    // A pixmap is shown at its own size and centred, not stretched to the label. Word wrap matters
    // for the text that stands here while there is no picture.
    PreviewArea->setScaledContents(false);
    PreviewArea->setAlignment(Qt::AlignCenter);
    PreviewArea->setWordWrap(true);
    previewFrameLayout->addWidget(PreviewArea, 0, 0);
    PrintPreviewDialogUILayout->addWidget(previewFrame, 0, 0);
    // A fixed gap of 16 pixels between the picture and the controls.
    PrintPreviewDialogUILayout->addItem(new QSpacerItem(16, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);

    // Created without a parent; addLayout below hands it to the dialog's layout. The widgets in it
    // are children of the dialog itself.
    auto* layout22 = new QGridLayout;
    layout22->setObjectName(QStringLiteral("layout22"));
    layout22->setSpacing(6);
    textLabel1_3 = new QLabel(this);
    textLabel1_3->setObjectName(QStringLiteral("textLabel1_3"));
    layout22->addWidget(textLabel1_3, 0, 0);
    comboBoxPrintWhat = new QComboBox(this);
    comboBoxPrintWhat->setObjectName(QStringLiteral("comboBoxPrintWhat"));
    layout22->addWidget(comboBoxPrintWhat, 1, 0);
    layout22->addItem(spacer(QSizePolicy::Fixed), 2, 0);
    textLabel1_2_2_2 = new QLabel(this);
    textLabel1_2_2_2->setObjectName(QStringLiteral("textLabel1_2_2_2"));
    layout22->addWidget(textLabel1_2_2_2, 3, 0);
    comboPrintQuality = new QComboBox(this);
    comboPrintQuality->setObjectName(QStringLiteral("comboPrintQuality"));
    layout22->addWidget(comboPrintQuality, 4, 0);
    layout22->addItem(spacer(QSizePolicy::Fixed), 5, 0);
    auto* layout9 = new QHBoxLayout;
    layout9->setObjectName(QStringLiteral("layout9"));
    layout9->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    layout9->addWidget(textLabel1);
    scale = new QSpinBox(this);
    scale->setObjectName(QStringLiteral("scale"));
    // In percent. The range has to come before the value, since a spin box starts with a maximum
    // of 99 and would cut 100 down to it.
    scale->setRange(10, 1000);
    scale->setSingleStep(10);
    scale->setValue(100);
    scale->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    layout9->addWidget(scale);
    textLabel1_2 = new QLabel(this);
    textLabel1_2->setObjectName(QStringLiteral("textLabel1_2"));
    layout9->addWidget(textLabel1_2);
    layout22->addLayout(layout9, 6, 0);
    AdjustToPaperCheckBox = new QCheckBox(this);
    AdjustToPaperCheckBox->setObjectName(QStringLiteral("AdjustToPaperCheckBox"));
    layout22->addWidget(AdjustToPaperCheckBox, 7, 0);
    // This spacer and the one after the print button share the spare height, which keeps cancel at
    // the bottom and the two print buttons between it and the settings.
    layout22->addItem(spacer(QSizePolicy::Expanding), 8, 0);
    pushButtonPrintFormat = sideButton(this, "pushButtonPrintFormat");
    layout22->addWidget(pushButtonPrintFormat, 9, 0);
    pushButtonPrint = sideButton(this, "pushButtonPrint");
    layout22->addWidget(pushButtonPrint, 10, 0);
    layout22->addItem(spacer(QSizePolicy::Expanding), 11, 0);
    buttonCancel = sideButton(this, "buttonCancel");
    layout22->addWidget(buttonCancel, 12, 0);
    PrintPreviewDialogUILayout->addLayout(layout22, 0, 2);

    // The texts come before the resize because the size hint depends on them. Each direction takes
    // the larger number: a hint of 640 by 380 gives 640 by 401.
    languageChange();
    resize(minimumSizeHint().expandedTo(kFirstSize));

    // The combo boxes report activated, which comes only from the user's choice, so filling them
    // or setting their index from code runs no slot. The spin box and the check box report every
    // change of value, including those made from code.
    connect(comboBoxPrintWhat, &QComboBox::activated, this, &PrintPreviewDialogUI::comboBoxPrintWhat_activated);
    connect(comboPrintQuality, &QComboBox::activated, this, &PrintPreviewDialogUI::comboPrintQuality_activated);
    connect(scale, &QSpinBox::valueChanged, this, &PrintPreviewDialogUI::scale_valueChanged);
    connect(AdjustToPaperCheckBox, &QCheckBox::stateChanged, this,
            &PrintPreviewDialogUI::AdjustToPaperCheckBox_stateChanged);
    connect(pushButtonPrintFormat, &QPushButton::clicked, this, &PrintPreviewDialogUI::pushButtonPrintFormat_clicked);
    connect(pushButtonPrint, &QPushButton::clicked, this, &PrintPreviewDialogUI::pushButtonPrint_clicked);
    // Cancel goes through the virtual reject, the same way out that Escape takes.
    connect(buttonCancel, &QPushButton::clicked, this, &PrintPreviewDialogUI::reject);
}

PrintPreviewDialogUI::~PrintPreviewDialogUI() = default;

void PrintPreviewDialogUI::reject()
{
    QDialog::reject();
}

// This slot and those below are the fallbacks for a class that does not override them; they change
// nothing in the dialog.
void PrintPreviewDialogUI::pushButtonPrint_clicked()
{
    notImplemented("pushButtonPrint_clicked()");
}

void PrintPreviewDialogUI::pushButtonPrintFormat_clicked()
{
    notImplemented("pushButtonPrintFormat_clicked()");
}

// Gets the percentage in the field, whether it was typed, stepped or set by code.
void PrintPreviewDialogUI::scale_valueChanged(int)
{
    notImplemented("scale_valueChanged(int)");
}

void PrintPreviewDialogUI::AdjustToPaperCheckBox_clicked()
{
    notImplemented("AdjustToPaperCheckBox_clicked()");
}

// The state is a Qt::CheckState value, in which 0 means unchecked.
void PrintPreviewDialogUI::AdjustToPaperCheckBox_stateChanged(int)
{
    notImplemented("AdjustToPaperCheckBox_stateChanged(int)");
}

// Gets the position of the chosen entry; what an entry means is up to the derived class that fills
// the combo box.
void PrintPreviewDialogUI::comboBoxPrintWhat_activated(int)
{
    notImplemented("comboBoxPrintWhat_activated(int)");
}

void PrintPreviewDialogUI::comboPrintQuality_activated(int)
{
    notImplemented("comboPrintQuality_activated(int)");
}

// Covers only the fixed texts. The entries of the two combo boxes belong to whoever fills them.
void PrintPreviewDialogUI::languageChange()
{
    setWindowTitle(tr("print_preview_string"));
    // Setting a text clears a label's pixmap, so a picture has to be set after this call to be
    // seen.
    PreviewArea->setText(tr("tsd_no_preview_available"));
    textLabel1_3->setText(tr("print_what_string"));
    textLabel1_2_2_2->setText(tr("settings_print_quality_string"));
    textLabel1->setText(tr("print_scale_string"));
    // The percent sign is the same in all languages and is not looked up.
    textLabel1_2->setText(QStringLiteral("%"));
    AdjustToPaperCheckBox->setText(tr("print_adjust_to_paper_string"));
    pushButtonPrintFormat->setText(tr("print_format_button_string"));
    pushButtonPrint->setText(tr("print_button_string"));
    buttonCancel->setText(tr("cancel_button_string"));
}

// Qt sends this event when a translator is installed or removed. The base class still gets every
// event, since it handles other kinds of change.
void PrintPreviewDialogUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
