/*
 * Builds the form of the HTML message box in code: a text view above two buttons, held in the
 * middle by equal stretching spacers. The form leaves the button labels empty for a derived dialog
 * to fill, and a language change goes through the virtual languageChange so that both levels take
 * part. The dialog owns the widgets as their Qt parent.
 */
#include "dialogs/html-msg-box-dialog-ui.h"

#include "dialogs/about-dialog-text.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

namespace {

constexpr QSize kSmallest(406, 253);

} // namespace

HtmlMsgBoxDialogUI::HtmlMsgBoxDialogUI(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("HtmlMsgBoxDialogUI") : name);
    setFocusPolicy(Qt::NoFocus);
    setSizeGripEnabled(false);
    setModal(modal);

    HtmlMsgBoxDialogUILayout = new QVBoxLayout(this);
    HtmlMsgBoxDialogUILayout->setContentsMargins(11, 11, 11, 11);
    HtmlMsgBoxDialogUILayout->setSpacing(6);
    // Ties the dialog to its size hint, so it follows the content and cannot be resized by the
    // user.
    HtmlMsgBoxDialogUILayout->setSizeConstraint(QLayout::SetFixedSize);

    textBox = new deqt::AboutDialogText(this, QStringLiteral("textBox"));
    HtmlMsgBoxDialogUILayout->addWidget(textBox);

    layoutDialogButtons = new QHBoxLayout;
    layoutDialogButtons->setObjectName(QStringLiteral("layoutDialogButtons"));
    layoutDialogButtons->setSpacing(6);
    layoutDialogButtons->addItem(new QSpacerItem(90, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    button1 = new QPushButton(this);
    button1->setObjectName(QStringLiteral("button1"));
    button1->setDefault(true);
    layoutDialogButtons->addWidget(button1);
    button2 = new QPushButton(this);
    button2->setObjectName(QStringLiteral("button2"));
    button2->setAutoDefault(true);
    layoutDialogButtons->addWidget(button2);
    layoutDialogButtons->addItem(new QSpacerItem(90, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    HtmlMsgBoxDialogUILayout->addLayout(layoutDialogButtons);

    // During construction this runs the form's own version, as the derived part does not exist
    // yet.
    languageChange();
    resize(minimumSizeHint().expandedTo(kSmallest));
}

HtmlMsgBoxDialogUI::~HtmlMsgBoxDialogUI() = default;

void HtmlMsgBoxDialogUI::languageChange()
{
    setWindowTitle(tr("application_name"));
    // Clears the labels, so an override has to call this first and set its own afterwards.
    button1->setText(QString());
    button2->setText(QString());
}

void HtmlMsgBoxDialogUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
