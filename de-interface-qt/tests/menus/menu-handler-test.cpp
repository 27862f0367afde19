/*
 * Builds menu objects into a QMenuBar or a popup QMenu through MenuHandler and checks the
 * resulting actions, their refresh on opening and the reports to the target. The tests put states
 * in menuValues, which the fixture's target reads out when a menu opens, and find the highlights
 * and choices in received. In a state, 1 grays an item, 2 checks it, 4 makes it a separator and 8
 * hides it. A refresh needs the menu to be opened, while a choice can be triggered on the action
 * directly.
 */
#include "menus/menu-fixture.h"

#include <QEventLoop>
#include <QTimer>

namespace deqt::test {
namespace {

TEST_F(MenuTest, AnonymousMenusFlattenIntoTheirParentAndSeparatorsStaySeparators)
{
    sDEObject* open = menu(L"Open");
    sDEObject* save = menu(L"Save", {}, 0, L"Ctrl+S");
    // The group has no text and lies inside File, so its three children follow Open in the same
    // menu. The state 4 turns the nameless child into a separator instead of a group to flatten.
    sDEObject* group = menu(nullptr, {save, menu(nullptr, {}, 4), menu(L"Quit")});
    sDEObject* file = menu(L"&File", {open, group});
    sDEObject* root = menu(nullptr, {file, menu(L"Edit", {menu(L"Undo")})});

    QMenuBar bar;
    MenuHandler* handler = MenuHandler::createMenuBarHandler(target, root, &bar);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->parent(), &bar);
    EXPECT_EQ(handler->objectName(), QStringLiteral("menuBarHandler"));
    // A bar's handler has no popup of its own; the handler for a context menu has one.
    EXPECT_EQ(handler->popup(), nullptr);
    EXPECT_EQ(texts(&bar), (QStringList{QStringLiteral("&File"), QStringLiteral("Edit")}));
    QMenu* fileMenu = bar.actions()[0]->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(texts(fileMenu), (QStringList{QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("|"), QStringLiteral("Quit")}));

    // Every item carries a negative id of its own.
    QSet<int> ids;
    for (QAction* a : fileMenu->actions())
        if (!a->isSeparator()) {
            EXPECT_LT(a->data().toInt(), 0);
            ids.insert(a->data().toInt());
        }
    // Open, Save and Quit are the three items counted. The set drops duplicates, so a shared id
    // would make it smaller.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(find(&bar, QStringLiteral("Save"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // With this context the shortcut also works while another window of the application has the
    // focus.
    EXPECT_EQ(find(&bar, QStringLiteral("Save"))->shortcutContext(), Qt::ApplicationShortcut);
    // The bar is the handler's parent and would delete it at the end. Deleting it early shows that
    // it takes its actions off a bar that lives on.
    delete handler;
    EXPECT_TRUE(bar.actions().isEmpty());
}

TEST_F(MenuTest, TheBuiltStateAndTheTwoShortcutsOfABar)
{
    sDEObject* redo = menu(L"Redo", {}, 2, L"Ctrl+Shift+Z|Ctrl+Y");
    // 1 | 8 is 9: the first bit disables the action and the second hides it.
    sDEObject* gray = menu(L"Gray", {}, 1 | 8);
    sDEObject* root = menu(nullptr, {menu(L"Edit", {redo, gray})});
    QMenuBar bar;
    // Declared after the bar, so it is destroyed first. The bar would otherwise delete its child
    // handler, and the unique_ptr would delete it a second time.
    std::unique_ptr<MenuHandler> handler(MenuHandler::createMenuBarHandler(target, root, &bar));
    ASSERT_TRUE(handler);
    QAction* redoAction = find(&bar, QStringLiteral("Redo"));
    EXPECT_EQ(redoAction->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_TRUE(redoAction->isChecked());
    QAction* grayAction = find(&bar, QStringLiteral("Gray"));
    EXPECT_FALSE(grayAction->isEnabled());
    EXPECT_FALSE(grayAction->isVisible());

    // A context menu takes the first shortcut only.
    QWidget parent;
    std::unique_ptr<MenuHandler> popup(MenuHandler::createPopupMenuHandler(target, menu(nullptr, {menu(L"Redo", {}, 0, L"Ctrl+Shift+Z|Ctrl+Y")}), &parent));
    ASSERT_TRUE(popup);
    ASSERT_NE(popup->popup(), nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("popupMenuHandler"));
    EXPECT_EQ(find(popup->popup(), QStringLiteral("Redo"))->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

TEST_F(MenuTest, AMenuThatFailsToBuildLeavesNoHandler)
{
    // This object is made without the menu helper and so has no entry in menus. The fixture
    // answers -1 to get_menu_info for it, which fails the check status >= 0.
    sDEObject* broken = DECreateObject(id::menu, application, nullptr);
    sDEObject* root = menu(nullptr, {menu(L"File", {menu(L"Open"), broken})});
    QMenuBar bar;
    // The broken item lies two levels down, after Open was already built, and still the whole
    // build answers null.
    EXPECT_EQ(MenuHandler::createMenuBarHandler(target, root, &bar), nullptr);
    EXPECT_TRUE(console.reported(L"src/menu-handler", L"status >= 0"));
    EXPECT_TRUE(console.reported(L"src/menu-handler", L"ok"));
    // The handler is made as a child of the bar, so a half-built one left behind would be found
    // here.
    EXPECT_EQ(bar.findChildren<MenuHandler*>().size(), 0);
    EXPECT_EQ(MenuHandler::createMenuBarHandler(target, nullptr, &bar), nullptr);
}

// The popup holds nine actions: separators at the even places 0 to 8, and First, Second, Third and
// Fourth at 1, 3, 5 and 7. Fourth is built gray, which tells a kept state from a refreshed one.
class RefreshTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        first = menu(L"First");
        second = menu(L"Second");
        third = menu(L"Third");
        fourth = menu(L"Fourth", {}, 1);
        root = menu(nullptr, {menu(nullptr, {}, 4), first, menu(nullptr, {}, 4), second, menu(nullptr, {}, 4), third,
                              menu(nullptr, {}, 4), fourth, menu(nullptr, {}, 4)});
        handler.reset(MenuHandler::createPopupMenuHandler(target, root, &parent));
        ASSERT_TRUE(handler);
    }

    // Opens and closes the popup, as a user would.
    void openAndClose()
    {
        QMenu* popup = handler->popup();
        // popup() returns at once, unlike exec(), and the refresh has been done by then. Closing
        // the menu leaves the visibility that the refresh set.
        popup->popup(QPoint(10, 10));
        popup->close();
    }

    QWidget parent;
    sDEObject* first = nullptr;
    sDEObject* second = nullptr;
    sDEObject* third = nullptr;
    sDEObject* fourth = nullptr;
    sDEObject* root = nullptr;
    // Members are destroyed in reverse order, so the handler goes before the parent widget it was
    // given.
    std::unique_ptr<MenuHandler> handler;
};

TEST_F(RefreshTest, SeparatorsShowOnlyAfterAVisibleItem)
{
    // second and third hidden: the separators around them collapse to one.
    menuValues[second] = {1, 8};
    menuValues[third] = {1, 8};
    menuValues[first] = {1, 0};
    openAndClose();
    const QList<QAction*> items = handler->popup()->actions();
    ASSERT_EQ(items.size(), 9);
    // The separator at 0 has nothing before it. The one at 2 follows First and shows. Those at 4
    // and 6 have had no visible item since then and hide. The one at 8 follows Fourth and shows
    // although it is the last, because the rule looks only backwards.
    const bool visible[] = {false, true, true, false, false, false, false, true, true};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(items[i]->isVisible(), visible[i]) << i;
}

TEST_F(RefreshTest, UnansweredItemsKeepTheirStateAndAnsweredOnesStartGrayed)
{
    // First is answered with 1 but no state is written, so it keeps the gray that the query starts
    // with. Second writes 2, which has no gray bit. Third's answer of 0 leaves its built state in
    // place, as does the missing entry for Fourth.
    menuValues[first] = {1, -1};
    menuValues[second] = {1, 2};
    menuValues[third] = {0, 0};
    QMenu* popup = handler->popup();
    popup->popup(QPoint(10, 10));
    QAction* firstAction = find(popup, QStringLiteral("First"));
    EXPECT_FALSE(firstAction->isEnabled());
    EXPECT_TRUE(find(popup, QStringLiteral("Second"))->isEnabled());
    EXPECT_TRUE(find(popup, QStringLiteral("Second"))->isChecked());
    EXPECT_TRUE(find(popup, QStringLiteral("Third"))->isEnabled());
    EXPECT_FALSE(find(popup, QStringLiteral("Fourth"))->isEnabled());
    popup->close();
}

TEST_F(RefreshTest, HighlightsAreReportedOnceAndEndWithTheMenu)
{
    QMenu* popup = handler->popup();
    popup->popup(QPoint(10, 10));
    QAction* firstAction = find(popup, QStringLiteral("First"));
    QAction* secondAction = find(popup, QStringLiteral("Second"));
    popup->setActiveAction(firstAction);
    // Making the same action active again and emitting hovered by hand must not add a second
    // report.
    popup->setActiveAction(firstAction);
    emit firstAction->hovered();
    popup->setActiveAction(secondAction);
    popup->close();
    // The old item's end comes before the new item's start, and closing the menu ends the last
    // highlight.
    const std::vector<Received> expected = {
        {id::notify_menu_highlighted, first, nullptr},
        {id::notify_menu_dehighlighted, first, nullptr},
        {id::notify_menu_highlighted, second, nullptr},
        {id::notify_menu_dehighlighted, second, nullptr},
    };
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received[i].message, expected[i].message) << i;
        EXPECT_EQ(received[i].menu, expected[i].menu) << i;
    }
}

TEST_F(RefreshTest, ChoosingAnItemReportsItToTheTarget)
{
    // The popup was not opened, so the report does not depend on a refresh or a highlight before
    // it.
    find(handler->popup(), QStringLiteral("Third"))->trigger();
    const auto activated = receivedOf(id::notify_menu_activated);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].menu, third);
    EXPECT_EQ(activated[0].value, nullptr);
}

TEST_F(MenuTest, TheBarEnablesEveryItemOfAMenuThatCloses)
{
    sDEObject* undo = menu(L"Undo", {}, 0, L"Ctrl+Z", L"edit_undo_menu");
    sDEObject* root = menu(nullptr, {menu(L"Edit", {undo})});
    QMenuBar bar;
    std::unique_ptr<MenuHandler> handler(MenuHandler::createMenuBarHandler(target, root, &bar));
    ASSERT_TRUE(handler);
    menuValues[undo] = {1, 1};
    QMenu* edit = bar.actions()[0]->menu();
    edit->popup(QPoint(0, 0));
    EXPECT_FALSE(find(&bar, QStringLiteral("Undo"))->isEnabled());
    edit->close();
    EXPECT_TRUE(find(&bar, QStringLiteral("Undo"))->isEnabled());

    // Undo runs under the wait cursor.
    Qt::CursorShape during = Qt::ArrowCursor;
    // This replaces the fixture's recording answer for the message, so received stays empty. The
    // cursor is read while the target is handling the command.
    answer(kTargetClass, id::notify_menu_activated, [&during](sDEObject*, void*) {
        during = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        return 1;
    });
    find(&bar, QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(during, Qt::WaitCursor);
    // The override is popped again once the target has answered; one left on the stack would keep
    // the wait cursor for the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MenuTest, ClosingADocumentIsIgnoredInsideANestedLoop)
{
    sDEObject* close = menu(L"Close", {}, 0, nullptr, L"file_close_menu");
    QWidget parent;
    std::unique_ptr<MenuHandler> handler(MenuHandler::createPopupMenuHandler(target, menu(nullptr, {close}), &parent));
    ASSERT_TRUE(handler);
    QAction* item = find(handler->popup(), QStringLiteral("Close"));
    // No event loop runs here.
    item->trigger();
    EXPECT_TRUE(receivedOf(id::notify_menu_activated).empty());
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        item->trigger();
        loop.quit();
    });
    loop.exec();
    ASSERT_EQ(receivedOf(id::notify_menu_activated).size(), 1u);
    EXPECT_EQ(receivedOf(id::notify_menu_activated)[0].menu, close);
}

} // namespace
} // namespace deqt::test
