/*
 * Arranges the sub-windows of an MDI area in full-width rows and keeps their system menus in the
 * current language. A language change event reaches changeEvent(), which renames the menu items
 * before the base class handles the event. The new texts are asked in the QMdiSubWindow context,
 * where KX3Translator files its window menu strings.
 */
#include "application/workspace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>

namespace deqt {

namespace {

// The texts of a sub-window's menu, in the order the toolkit makes its items (separators apart).
constexpr const char* kWindowMenuTexts[] = {"&Restore", "&Move", "&Size", "Mi&nimize",
                                            "Ma&ximize", "Stay on &Top", "&Close"};

} // namespace

Kx3Workspace::Kx3Workspace(QWidget* parent)
    : QMdiArea(parent)
{
}

Kx3Workspace::~Kx3Workspace() = default;

void Kx3Workspace::tileHorizontal()
{
    const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    const QSize area = viewport()->size();
    // With a height of 600 and four windows the share is 150. A window that needs 200 gets 200 and
    // pushes the later ones down, so the stack may end below the visible area. The early return
    // above keeps the divisor from being zero.
    const unsigned share = unsigned(area.height()) / unsigned(windows.size());
    int y = 0;
    for (QMdiSubWindow* frame : windows) {
        // A minimized or maximized window is restored first, so that the geometry set below
        // applies to its normal state.
        if (frame->isMinimized() || frame->isMaximized())
            frame->showNormal();
        const int minimum = frame->widget() ? frame->widget()->minimumHeight() : frame->minimumHeight();
        const int need = minimum + frame->baseSize().height();
        const int height = int(share) > need ? int(share) : need;
        frame->setGeometry(0, y, area.width(), height);
        y += height;
    }
}

void Kx3Workspace::languageChange()
{
    for (QMdiSubWindow* window : subWindowList()) {
        QMenu* menu = window->systemMenu();
        if (!menu)
            continue;
        QList<QAction*> items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items.append(action);
        // A menu that someone changed is left as it is.
        if (items.size() != qsizetype(std::size(kWindowMenuTexts)))
            continue;
        // Items are matched to texts by position, not by their present label, which may already be
        // in another language.
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i]->setText(QCoreApplication::translate("QMdiSubWindow", kWindowMenuTexts[i]));
    }
}

void Kx3Workspace::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QMdiArea::changeEvent(event);
}

} // namespace deqt
