/*
 * Builds Qt menus from a tree of engine menu objects and turns Qt's menu signals back into
 * messages to the target object. createMenu walks the tree and gives each real item an id, kept
 * both in the action's data and in mItems, and the slots use that id to find the engine item
 * again. When a menu opens, the target is asked for the current state of its items; hovering sends
 * highlight messages and triggering sends an activation. A handler serves either a menu bar or a
 * single popup, and mMenuBar tells the two cases apart.
 */
#include "interface-qt/menu-handler.h"

#include "colors/color-picker.h"
#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

namespace deqt {

namespace {

// Bits of the state word in DEMenuInfo and DEMenuValue, so they combine: 3 is an item both
// disabled and checked.
enum ItemState : unsigned { grayed = 1, checked = 2, separator = 4, hidden = 8 };

constexpr int kSwatchSize = 12;

// An index of 0 counts as an unknown key and gives null without asking the owner.
sDEObject* member(sDEObject* owner, const wchar_t* key)
{
    int id = DEGetStringIndex(key, 0);
    return id != 0 ? DEGetMemberByID(owner, id) : nullptr;
}

// Without the test for 0, an unknown key would match a menu whose own id is 0.
bool isItem(sDEObject* menu, const wchar_t* key)
{
    int id = DEGetStringIndex(key, 0);
    return id != 0 && DEGetID(menu) == id;
}

void applyState(QAction* action, unsigned state)
{
    action->setEnabled((state & grayed) == 0);
    // Only a checked item shows a check mark; a checkable one would show an empty box.
    action->setCheckable((state & checked) != 0);
    action->setChecked((state & checked) != 0);
    action->setVisible((state & hidden) == 0);
}

// 0 stands for an action that was given no id, such as a separator.
int itemId(const QAction* action)
{
    bool ok = false;
    int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

} // namespace

MenuHandler::MenuHandler(sDEObject* target, QObject* parent, const char* name)
    : QObject(parent)
    , mTarget(target)
    , mUpdateTimer(new QTimer(this))
{
    setObjectName(QString::fromLatin1(name));
    connect(mUpdateTimer, &QTimer::timeout, this, &MenuHandler::updateTimerTimeout);
}

MenuHandler::~MenuHandler()
{
    // Emptied first, so that a signal arriving before the delayed deletions finds no engine item
    // to act on.
    mItems.clear();
    if (mMenuBar)
        mMenuBar->clear();
    // Later, as the handler may go while one of its items is still delivering its signal.
    for (const QPointer<QAction>& action : mActions)
        if (action)
            action->deleteLater();
    // Qt may already have destroyed a popup together with its parent; the guarded pointer is then
    // null and is passed over.
    for (const QPointer<QMenu>& popup : mPopups)
        if (popup)
            popup->deleteLater();
}

// The handler is a child of the bar and goes with it. When the build fails, deleting the handler
// also discards the items made so far, and the caller gets null.
MenuHandler* MenuHandler::createMenuBarHandler(sDEObject* target, sDEObject* menu, QMenuBar* bar)
{
    auto* handler = new MenuHandler(target, bar, "menuBarHandler");
    handler->mRootWidget = bar;
    handler->mMenuBar = bar;
    connect(bar, &QMenuBar::hovered, handler, [handler](QAction* action) { handler->menuHighlighted(itemId(action)); });
    if (handler->createMenu(menu, bar) == 0) {
        delete handler;
        return nullptr;
    }
    return handler;
}

MenuHandler* MenuHandler::createPopupMenuHandler(sDEObject* target, sDEObject* menu, QWidget* parent)
{
    auto* handler = new MenuHandler(target, parent, "popupMenuHandler");
    QMenu* popup = new QMenu(parent);
    // Recorded before the build, so that the destructor discards the root popup if createMenu
    // fails.
    handler->mPopups.emplace_back(popup);
    handler->mRootWidget = popup;
    handler->mPopup = popup;
    handler->watchMenu(popup);
    if (handler->createMenu(menu, popup) == 0) {
        delete handler;
        return nullptr;
    }
    return handler;
}

QPixmap MenuHandler::getColorPixmap(sDEObject* color, int size)
{
    return makePixmapFromColor(color, size, size);
}

QMenu* MenuHandler::newPopup()
{
    return new QMenu(mRootWidget);
}

// The widget must be a QMenu, as the cast does not check it.
void MenuHandler::watchMenu(QWidget* menu)
{
    auto* popup = static_cast<QMenu*>(menu);
    connect(popup, &QMenu::aboutToShow, this, &MenuHandler::menuAboutToShow);
    connect(popup, &QMenu::aboutToHide, this, &MenuHandler::menuAboutToHide);
    connect(popup, &QMenu::hovered, this, [this](QAction* action) { menuHighlighted(itemId(action)); });
}

sDEObject* MenuHandler::engineItem(const QAction* action) const
{
    auto found = mItems.find(itemId(action));
    return found == mItems.end() ? nullptr : found->second;
}

// Adds one engine menu, with its children by recursion, to the given widget; 1 on success, 0 on
// failure. A menu with neither text nor picture gets no action of its own and its children go
// straight into the same widget: a nameless root with three named children puts three entries on
// the bar.
int MenuHandler::createMenu(sDEObject* menu, QWidget* into)
{
    if (!menu || !into)
        return 0;
    DEMenuInfo info{};
    int status = DEProcessMessage(menu, id::get_menu_info, &info);
    if (DQ_FAILS(status >= 0, "status >= 0"))
        return 0;
    if (info.state & separator) {
        // A separator gets no id and no entry in mItems, which is how menuAboutToShow tells it
        // from an item.
        auto* line = new QAction(mRootWidget);
        line->setSeparator(true);
        mActions.emplace_back(line);
        into->addAction(line);
        return 1;
    }
    QPixmap picture = info.bitmap ? convertDEBitmapToPixmap(info.bitmap) : QPixmap();
    QString text;
    setTo(text, info.text);
    QString accelerator;
    setTo(accelerator, info.accelerator);
    const bool anonymous = text.isEmpty() && picture.isNull();

    QMenu* popup = nullptr;
    ColorPicker* picker = nullptr;
    const int nChildren = DEGetAttributeSize(menu, id::submenus);
    // Made before the children, which are added to it, but not yet in mPopups: until then an early
    // return has to delete it here.
    if (nChildren > 0 && !anonymous)
        popup = newPopup();
    QWidget* childDestination = popup ? static_cast<QWidget*>(popup) : into;
    for (int i = 0; i < nChildren; ++i) {
        sDEObject* child = DELookupAttributeElement(menu, id::submenus, i, 0, id::menu);
        if (!child)
            continue;
        if (isItem(child, L"color_popup_menu")) {
            // The colour picker takes the place of the popup.
            delete popup;
            // Cleared because the choice of action below depends on which of popup and picker is
            // set.
            popup = nullptr;
            sDEObject* palette = member(child, L"default_palette");
            if (DQ_FAILS(palette != nullptr, "palette!=0"))
                return 0;
            picker = new ColorPicker(palette, info.value, mRootWidget);
            picture = getColorPixmap(info.value, kSwatchSize);
            break;
        }
        bool ok = createMenu(child, childDestination) != 0;
        if (DQ_FAILS(ok, "ok")) {
            delete popup;
            return 0;
        }
    }
    if (anonymous)
        return 1;

    QAction* action = nullptr;
    if (popup) {
        // The menu owns its menuAction, so the menu is recorded and the action is not; only
        // free-standing actions go into mActions.
        mPopups.emplace_back(popup);
        watchMenu(popup);
        action = popup->menuAction();
    } else if (picker) {
        mPopups.emplace_back(picker);
        action = picker->menuAction();
    } else {
        action = new QAction(mRootWidget);
        mActions.emplace_back(action);
    }
    const int id = nextItemId();
    action->setText(text);
    if (!picture.isNull())
        action->setIcon(QIcon(picture));
    action->setData(id);
    into->addAction(action);
    // The connections hold the id and not the engine pointer, so once mItems is emptied a late
    // signal has no effect.
    mItems[id] = menu;
    if (picker)
        watchPicker(picker, id);
    else if (!popup)
        connect(action, &QAction::triggered, this, [this, id] { menuActivated(id); });

    if (!accelerator.isEmpty()) {
        QList<QKeySequence> shortcuts;
        // A vertical bar parts two shortcuts, and the second is used only in a menu bar.
        // "Ctrl+Z|Alt+Backspace" gives both there and just Ctrl+Z in a popup.
        const qsizetype bar = accelerator.indexOf(QLatin1Char('|'));
        shortcuts.append(QKeySequence(bar < 0 ? accelerator : accelerator.left(bar)));
        if (bar >= 0 && mMenuBar)
            shortcuts.append(QKeySequence(accelerator.mid(bar + 1)));
        action->setShortcuts(shortcuts);
        // The bar lives in the application window, while the user works in document windows.
        if (mMenuBar)
            action->setShortcutContext(Qt::ApplicationShortcut);
    }
    applyState(action, info.state);
    return 1;
}

// Clearing the record means a highlight is ended at most once. The callers have already checked
// mTarget.
void MenuHandler::forgetHighlight()
{
    if (mHighlighted.menu)
        DEProcessMessage(mTarget, id::notify_menu_dehighlighted, &mHighlighted);
    mHighlighted = {};
}

void MenuHandler::watchPicker(ColorPicker* picker, int id)
{
    // The picker's one item stands for every colour: the colour goes with the item's id.
    connect(picker, &QMenu::aboutToShow, this, [this, picker, id] {
        if (!mTarget)
            return;
        // Counted before the lookup can fail, because menuAboutToHide lowers the count whether or
        // not the item was found.
        ++mOpenCount;
        auto found = mItems.find(id);
        if (found == mItems.end())
            return;
        DEMenuValue value{found->second, nullptr, grayed};
        if (DEProcessMessage(mTarget, id::get_menu_value, &value) > 0)
            picker->setSelectedColor(value.value);
    });
    connect(picker, &QMenu::aboutToHide, this, &MenuHandler::menuAboutToHide);
    connect(picker, &QMenu::hovered, this, [this, picker, id] { menuHighlighted(id, picker->selectedColor()); });
    connect(picker, &QMenu::triggered, this, [this, picker, id] { menuActivated(id, picker->selectedColor()); });
}

void MenuHandler::menuActivated(int id, sDEObject* color)
{
    if (!mTarget)
        return;
    // The target hears that the highlight has ended before it hears of the activation.
    forgetHighlight();
    auto found = mItems.find(id);
    if (found == mItems.end())
        return;
    DEMenuActivated chosen{found->second, color};
    if (isItem(chosen.menu, L"file_exit_menu")) {
        // Closing waits for the event loop, so that the menu's signal has returned by then. The
        // main widget is looked up at that moment and may be gone. The target is not notified of
        // this item.
        QTimer::singleShot(0, qApp, [] {
            if (QWidget* widget = mainWidget())
                widget->close();
        });
        return;
    }
    // Inside a nested event loop, such as a modal dialog's, the level is 2 or more and the close
    // is dropped.
    if (isItem(chosen.menu, L"file_close_menu") && QThread::currentThread()->loopLevel() != 1)
        return;
    // Override cursors form a stack, so the same flag guards both the push and the pop.
    const bool busy = isItem(chosen.menu, L"edit_undo_menu") || isItem(chosen.menu, L"edit_redo_menu");
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    DEProcessMessage(mTarget, id::notify_menu_activated, &chosen);
    if (busy)
        QApplication::restoreOverrideCursor();
}

void MenuHandler::menuHighlighted(int id, sDEObject* color)
{
    if (!mTarget)
        return;
    auto found = mItems.find(id);
    DEMenuActivated item{found == mItems.end() ? nullptr : found->second, color};
    // The colour is compared as well as the item: within a picker the item stays the same while
    // the colour changes, and each new colour is a new highlight. An unknown id gives a null item,
    // which ends the old highlight and starts none.
    if (item.menu == mHighlighted.menu && item.value == mHighlighted.value)
        return;
    forgetHighlight();
    if (item.menu) {
        mHighlighted = item;
        DEProcessMessage(mTarget, id::notify_menu_highlighted, &mHighlighted);
    }
}

void MenuHandler::menuAboutToShow()
{
    if (!mTarget)
        return;
    ++mOpenCount;
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    // A separator shows only if a visible item came since the previous one. For a hidden item,
    // separator, visible item, separator, separator, just the second separator is shown.
    bool visibleSinceSeparator = false;
    for (QAction* action : menu->actions()) {
        sDEObject* item = engineItem(action);
        if (!item) {
            action->setVisible(visibleSinceSeparator);
            visibleSinceSeparator = false;
            continue;
        }
        // An item the target answers for without touching the state shows disabled.
        DEMenuValue value{item, nullptr, grayed};
        // Without a positive answer the action keeps the state it had.
        if (DEProcessMessage(mTarget, id::get_menu_value, &value) > 0) {
            applyState(action, value.state);
            if (value.value)
                action->setIcon(QIcon(getColorPixmap(value.value, kSwatchSize)));
        }
        if (action->isVisible())
            visibleSinceSeparator = true;
    }
}

void MenuHandler::menuAboutToHide()
{
    if (!mTarget)
        return;
    // Closing a menu brings no hovered signal, so the last highlight is ended here.
    forgetHighlight();
    if (!mMenuBar)
        return;
    // Pairs with the increment made on opening; updateTimerTimeout does nothing until the count is
    // back to 0.
    --mOpenCount;
    // Closed menus keep every item enabled, so that its shortcut works; the target still decides
    // what an activation does.
    if (auto* menu = qobject_cast<QMenu*>(sender()))
        for (QAction* action : menu->actions())
            action->setEnabled(true);
}

// Re-enables the entries of the menus directly under the bar, without descending into submenus. It
// holds off while a menu is open, so that the states the target gave stay on show.
void MenuHandler::updateTimerTimeout()
{
    if (mOpenCount != 0 || !mMenuBar)
        return;
    for (QAction* top : mMenuBar->actions())
        if (QMenu* menu = top->menu())
            for (QAction* action : menu->actions())
                if (engineItem(action))
                    action->setEnabled(true);
}

} // namespace deqt
