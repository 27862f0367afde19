/*
 * Builds the form in code and keeps all visible text in languageChange(), which the constructor
 * calls once the widgets exist and changeEvent() calls again on a language switch. OK and Cancel
 * lead straight to accept() and reject(), while filling the list and showing pictures is left to
 * the derived dialog. Because languageChange() also empties the list, a derived class that filled
 * it has to fill it again afterwards.
 */
#include "dialogs/template-selection-dialog-ui.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr QSize kSmallest(500, 400);

} // namespace

TemplateSelectionDialogUI::TemplateSelectionDialogUI(QWidget* parent, const QString& name, bool modal,
                                                     Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("TemplateSelectionDialogUI") : name);
    setMinimumSize(200, 200);
    setSizeGripEnabled(false);
    setModal(modal);

    TemplateSelectionDialogUILayout = new QVBoxLayout(this);
    TemplateSelectionDialogUILayout->setContentsMargins(11, 11, 11, 11);
    TemplateSelectionDialogUILayout->setSpacing(6);
    // Holds the dialog at the layout's size hint, so the user cannot resize it and its size
    // follows from the minimum sizes and texts of the widgets inside.
    TemplateSelectionDialogUILayout->setSizeConstraint(QLayout::SetFixedSize);

    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    TemplateSelectionDialogUILayout->addWidget(textLabel1);

    layout3 = new QHBoxLayout;
    layout3->setSpacing(6);
    listTemplates = new QListWidget(this);
    listTemplates->setObjectName(QStringLiteral("listTemplates"));
    listTemplates->setMinimumSize(300, 250);
    layout3->addWidget(listTemplates);

    buttonGroup1 = new QGroupBox(this);
    buttonGroup1->setObjectName(QStringLiteral("buttonGroup1"));
    buttonGroup1Layout = new QVBoxLayout(buttonGroup1);
    buttonGroup1Layout->setContentsMargins(11, 11, 11, 11);
    buttonGroup1Layout->setSpacing(6);
    auto* preview = new QVBoxLayout;
    preview->setAlignment(Qt::AlignTop);
    preview->addItem(new QSpacerItem(130, 30, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pixmapLabel = new QLabel(buttonGroup1);
    pixmapLabel->setObjectName(QStringLiteral("pixmapLabel"));
    // With a fixed policy the label takes exactly its size hint, but never less than the 128 by
    // 140 minimum. Contents are not scaled, so a larger picture makes the label ask for more room
    // instead of being shrunk.
    pixmapLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pixmapLabel->setMinimumSize(128, 140);
    pixmapLabel->setScaledContents(false);
    pixmapLabel->setAlignment(Qt::AlignCenter);
    pixmapLabel->setWordWrap(true);
    preview->addWidget(pixmapLabel);
    preview->addItem(new QSpacerItem(130, 30, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonGroup1Layout->addLayout(preview);
    layout3->addWidget(buttonGroup1);
    TemplateSelectionDialogUILayout->addLayout(layout3);

    layoutDialogButtons = new QHBoxLayout;
    layoutDialogButtons->setObjectName(QStringLiteral("layoutDialogButtons"));
    layoutDialogButtons->setSpacing(6);
    // The expanding spacer takes up the spare width and so pushes both buttons to the right edge.
    layoutDialogButtons->addItem(new QSpacerItem(192, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    layoutDialogButtons->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    // Cancel takes the Return key while it has the focus; otherwise OK stays the default button.
    buttonCancel->setAutoDefault(true);
    layoutDialogButtons->addWidget(buttonCancel);
    TemplateSelectionDialogUILayout->addLayout(layoutDialogButtons);

    // A virtual call made during construction runs this class's version, not an override, so no
    // member of a derived class is touched before it exists.
    languageChange();
    // Takes the larger value in each dimension: a hint of 480 by 520 gives 500 by 520. The fixed
    // layout still imposes its own size once it is activated.
    resize(minimumSizeHint().expandedTo(kSmallest));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TemplateSelectionDialogUI::~TemplateSelectionDialogUI() = default;

void TemplateSelectionDialogUI::languageChange()
{
    setWindowTitle(tr("tsd_caption_string"));
    textLabel1->setText(tr("tsd_list_caption_string"));
    listTemplates->clear();
    // A placeholder row, which stays until a derived class puts real entries in its place.
    listTemplates->addItem(tr("New Item"));
    buttonGroup1->setTitle(tr("tsd_preview_string"));
    pixmapLabel->setText(tr("tsd_no_preview_available"));
    buttonOk->setText(tr("ok_button_string"));
    buttonCancel->setText(tr("cancel_button_string"));
}

void TemplateSelectionDialogUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
