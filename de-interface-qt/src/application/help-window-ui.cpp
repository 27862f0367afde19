/*
 * Builds the help form in code: a grid with a single text browser that fills it, within fixed
 * bounds on the width. The caption is set apart from the construction so that a language change
 * can set it again.
 */
#include "application/help-window-ui.h"

#include "utils/picture-text-browser.h"

#include <QEvent>
#include <QGridLayout>

namespace {

constexpr QSize kSmallest(270, 375);

} // namespace

HelpWindowUI::HelpWindowUI(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("HelpWindowUI") : name);
    setEnabled(true);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    setMinimumSize(270, 200);
    // The height is practically unbounded, while 450 also limits the dock, which copies this
    // maximum.
    setMaximumSize(450, 32767);
    setBaseSize(270, 150);

    HelpWindowUILayout = new QGridLayout(this);
    HelpWindowUILayout->setContentsMargins(1, 1, 1, 1);
    HelpWindowUILayout->setSpacing(0);
    HelpWindowUILayout->setSizeConstraint(QLayout::SetNoConstraint);

    textBrowser1 = new deqt::PictureTextBrowser(this);
    textBrowser1->setObjectName(QStringLiteral("textBrowser1"));
    textBrowser1->setFocusPolicy(Qt::NoFocus);
    textBrowser1->setFrameShape(QFrame::Box);
    textBrowser1->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    textBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBrowser1->setLineWrapMode(QTextEdit::WidgetWidth);
    textBrowser1->setAutoFormatting(QTextEdit::AutoNone);
    HelpWindowUILayout->addWidget(textBrowser1, 0, 0);

    // Inside the constructor this runs the version of this class, even for a derived object;
    // HelpWindow therefore calls its own from create.
    languageChange();
    // Each axis takes the larger value: a hint of 100 by 400 gives 270 by 400.
    resize(minimumSizeHint().expandedTo(kSmallest));
}

HelpWindowUI::~HelpWindowUI() = default;

void HelpWindowUI::languageChange()
{
    setWindowTitle(tr("help_window_title_string"));
}

void HelpWindowUI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}
