/*
 * Builds the fixed form of the progress dialog in code and fills in its texts. The constructor
 * lays out a group with page line and bar on the left and a button column on the right, then calls
 * languageChange(), which holds all visible texts so that changeEvent() can set them again when
 * the language changes. Cancel is wired here; Suspend and Resume are left for a subclass to
 * connect.
 */
#include "printing/print-progress-dialog-ui.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr QSize kFirstSize(469, 114);

QPushButton* button(QWidget* parent, const char* name, QBoxLayout* column)
{
    auto* made = new QPushButton(parent);
    made->setObjectName(QLatin1String(name));
    // With auto-default on, a focused button would take over as the dialog's default; off, Suspend
    // keeps that role.
    made->setAutoDefault(false);
    column->addWidget(made);
    return made;
}

} // namespace

PrintProgressDialogUI::PrintProgressDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("PrintProgressDialogUI") : name);
    setModal(modal);
    auto* mainLayout = new QHBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("PrintProgressDialogUILayout"));
    mainLayout->setContentsMargins(11, 11, 11, 11);
    mainLayout->setSpacing(6);
    // The layout holds the dialog at its size hint, so the user cannot resize it and longer
    // translated texts still fit.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);

    buttonGroup1 = new QGroupBox(this);
    buttonGroup1->setObjectName(QStringLiteral("buttonGroup1"));
    auto* groupLayout = new QVBoxLayout(buttonGroup1);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    groupLayout->setSpacing(6);
    textLabeltPageStatus = new QLabel(buttonGroup1);
    textLabeltPageStatus->setObjectName(QStringLiteral("textLabeltPageStatus"));
    groupLayout->addWidget(textLabeltPageStatus);
    progressBar = new QProgressBar(buttonGroup1);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMinimumWidth(300);
    groupLayout->addWidget(progressBar);
    mainLayout->addWidget(buttonGroup1);

    auto* layout2 = new QVBoxLayout;
    layout2->setObjectName(QStringLiteral("layout2"));
    layout2->setSpacing(6);
    buttonSuspend = button(this, "buttonSuspend", layout2);
    buttonSuspend->setDefault(true);
    buttonResume = button(this, "buttonResume", layout2);
    buttonCancel = button(this, "buttonCancel", layout2);
    layout2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    mainLayout->addLayout(layout2);

    languageChange();
    // The larger of each side is taken: a hint of 400 by 130 gives 469 by 130.
    resize(minimumSizeHint().expandedTo(kFirstSize));
    // reject() is virtual, so Cancel reaches the override of a subclass.
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PrintProgressDialogUI::~PrintProgressDialogUI() = default;

void PrintProgressDialogUI::languageChange()
{
    setWindowTitle(tr("print_dialog_title_string"));
    buttonGroup1->setTitle(tr("print_status_string"));
    textLabeltPageStatus->setText(tr("print_page_status_string"));
    buttonSuspend->setText(tr("suspend_button_string"));
    buttonResume->setText(tr("resume_button_string"));
    buttonCancel->setText(tr("cancel_button_string"));
}

void PrintProgressDialogUI::changeEvent(QEvent* event)
{
    // The base class still gets the event afterwards.
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
