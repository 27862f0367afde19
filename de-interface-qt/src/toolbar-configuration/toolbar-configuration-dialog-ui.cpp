/*
 * Builds the form in its constructor: a help line, a scrolled editing area and a row of buttons,
 * stacked in one vertical layout. The texts come from languageChange, which the constructor calls
 * before it chooses the first size and changeEvent calls again when the language changes. OK and
 * Cancel are connected here to the dialog's accept and reject; Reset and Restore get no action
 * here, so a derived dialog has to connect them.
 */
#include "toolbar-configuration/toolbar-configuration-dialog-ui.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The size to open with, used in each direction where the layout doesn't need more.
constexpr QSize kFirstSize(600, 500);

// The button's height is fixed at 26, while its width may run from 10 to 300. Adding it to the row
// places it after what the row already holds, so the order of calls is the order on screen.
QPushButton* rowButton(QWidget* parent, const char* name, QBoxLayout* row)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(10, 26);
    button->setMaximumSize(300, 26);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    row->addWidget(button);
    return button;
}

} // namespace

ToolbarConfigurationDialogUI::ToolbarConfigurationDialogUI(QWidget* parent, const QString& name, bool modal,
                                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("ToolbarConfigurationDialogUI") : name);
    // No minimum of the dialog's own: its layout sets it, so that the window grows with the editing
    // area, whose minimum the edited toolbar raises (never below 300 x 300, the area's own).
    setSizeGripEnabled(true);
    setModal(modal);

    ToolbarConfigurationDialogUILayout = new QVBoxLayout(this);
    ToolbarConfigurationDialogUILayout->setObjectName(QStringLiteral("ToolbarConfigurationDialogUILayout"));
    ToolbarConfigurationDialogUILayout->setContentsMargins(11, 11, 11, 11);
    ToolbarConfigurationDialogUILayout->setSpacing(6);

    layout0 = new QHBoxLayout;
    layout0->setObjectName(QStringLiteral("layout0"));
    layout0->setSpacing(6);
    helpText = new QLabel(this);
    helpText->setObjectName(QStringLiteral("helpText"));
    helpText->setMinimumSize(100, 50);
    helpText->setMaximumSize(65534, 50);
    helpText->setAlignment(Qt::AlignTop);
    helpText->setWordWrap(true);
    layout0->addWidget(helpText);
    ToolbarConfigurationDialogUILayout->addLayout(layout0);

    layout1 = new QHBoxLayout;
    layout1->setObjectName(QStringLiteral("layout1"));
    layout1->setSpacing(6);
    drawingScroll = new QScrollArea(this);
    drawingScroll->setObjectName(QStringLiteral("drawingScroll"));
    drawingScroll->setFrameShape(QFrame::NoFrame);
    // The area is stretched to fill a larger view; in a smaller one its minimum size holds, and
    // the scroll bars reach the rest.
    drawingScroll->setWidgetResizable(true);
    drawingScroll->setMinimumSize(300, 300);
    drawingScroll->setFocusPolicy(Qt::NoFocus);
    // Made without a parent, because setWidget below takes ownership of it.
    drawingArea = new QWidget;
    drawingArea->setObjectName(QStringLiteral("drawingArea"));
    drawingArea->setMinimumSize(300, 300);
    drawingArea->setFocusPolicy(Qt::NoFocus);
    drawingScroll->setWidget(drawingArea);
    layout1->addWidget(drawingScroll);
    ToolbarConfigurationDialogUILayout->addLayout(layout1);

    layoutDialogButtons = new QHBoxLayout;
    layoutDialogButtons->setObjectName(QStringLiteral("layoutDialogButtons"));
    layoutDialogButtons->setSpacing(6);
    buttonReset = rowButton(this, "buttonReset", layoutDialogButtons);
    buttonRestore = rowButton(this, "buttonRestore", layoutDialogButtons);
    // This spacer takes the spare width, keeping Reset and Restore at the left and OK and Cancel
    // at the right.
    layoutDialogButtons->addItem(new QSpacerItem(103, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = rowButton(this, "buttonOk", layoutDialogButtons);
    buttonCancel = rowButton(this, "buttonCancel", layoutDialogButtons);
    ToolbarConfigurationDialogUILayout->addLayout(layoutDialogButtons);

    // The texts must be in place before the size hint is read below. During construction this call
    // reaches this class's version, not an override.
    languageChange();
    // A hint of 650 x 420, for example, opens the window at 650 x 500.
    resize(minimumSizeHint().expandedTo(kFirstSize));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ToolbarConfigurationDialogUI::~ToolbarConfigurationDialogUI() = default;

void ToolbarConfigurationDialogUI::languageChange()
{
    setWindowTitle(tr("toolbar_configuration_dialog_title_string"));
    helpText->setText(tr("toolbar_configuration_dialog_help_string"));
    buttonReset->setText(tr("toolbar_configuration_dialog_reset_button_string"));
    buttonRestore->setText(tr("toolbar_configuration_dialog_restore_button_string"));
    buttonOk->setText(tr("ok_button_string"));
    buttonCancel->setText(tr("cancel_button_string"));
}

void ToolbarConfigurationDialogUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
