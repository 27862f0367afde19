// The application's menu bar in a shown application window, used from another window as a user
// works in a document window.
#include "menus/menu-fixture.h"

#include "application/application-window.h"
#include "utils/widgets.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace deqt::test {
namespace {

// The menus hang on the application object here, so the reports that the base fixture records from
// its target class are recorded from the application class instead. Each test drives the real
// window with key and mouse events and then reads received, closeQuestions or the window's
// visibility.
class MenuBarTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // These answers push into the same received list as the base's, so receivedOf works
        // unchanged for menus that report to the application.
        for (int message : {int(id::notify_menu_activated), int(id::notify_menu_highlighted), int(id::notify_menu_dehighlighted)})
            answer(id::application, message, [this, message](sDEObject*, void* data) {
                auto* item = static_cast<DEMenuActivated*>(data);
                received.push_back({message, item->menu, item->value});
                return 1;
            });
        // The question is counted and answered with 0. The quitting test shows that the window
        // closes on this answer, and the refusal test that it is not even asked when the loop
        // level is wrong.
        answer(id::application, id::close_application, [this](sDEObject*, void*) {
            ++closeQuestions;
            return 0;
        });
        int creation = 0;
        windowObject = DECreateObject(id::application_window, application, &creation);
        ASSERT_NE(windowObject, nullptr);
        // Creating the window object sets the main widget. A static_cast passes null through, so
        // the assertion below catches a window that was not made.
        window = static_cast<ApplicationWindow*>(mainWidget());
        ASSERT_NE(window, nullptr);

        undo = menu(L"Undo", {}, 0, L"Ctrl+Z", L"edit_undo_menu");
        redo = menu(L"Redo", {}, 0, L"Ctrl+Shift+Z|Ctrl+Y", L"edit_redo_menu");
        exitItem = menu(L"Quit", {}, 0, L"Ctrl+Q", L"file_exit_menu");
        // The root has no text, so File and Edit become the bar's own entries, File at index 0 and
        // Edit at index 1.
        sDEObject* root = menu(nullptr, {menu(L"File", {exitItem}), menu(L"Edit", {undo, redo})});
        ASSERT_EQ(DEProcessMessage(windowObject, id::set_window_menu, root), 0);

        // The host shows the application window; the protocol leaves it alone.
        EXPECT_EQ(DEProcessMessage(windowObject, id::show_window, nullptr), 0);
        EXPECT_FALSE(window->isVisible());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // The window object was created under the application, so it goes first, while the
        // application that the base destroys still exists.
        DEDestroyObject(windowObject);
        MenuTest::TearDown();
    }

    // A document window in front, with the focus.
    void focusDocument()
    {
        document.resize(300, 200);
        document.move(400, 300);
        document.show();
        document.activateWindow();
        // Activation is up to the window system and comes later than the call. Keys sent before it
        // would not prove that the shortcuts work from another window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&document));
    }

    sDEObject* windowObject = nullptr;
    ApplicationWindow* window = nullptr;
    sDEObject* undo = nullptr;
    sDEObject* redo = nullptr;
    sDEObject* exitItem = nullptr;
    QWidget document;
    int closeQuestions = 0;
};

TEST_F(MenuBarTest, EveryShortcutWorksWhileADocumentWindowHasTheFocus)
{
    focusDocument();
    // Ctrl+Z reaches undo. Ctrl+Shift+Z and Ctrl+Y are the two halves of redo's accelerator, so
    // three key presses give one undo and two redo reports, in that order.
    QTest::keyClick(&document, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&document, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&document, Qt::Key_Y, Qt::ControlModifier);
    const auto activated = receivedOf(id::notify_menu_activated);
    ASSERT_EQ(activated.size(), 3u);
    EXPECT_EQ(activated[0].menu, undo);
    EXPECT_EQ(activated[1].menu, redo);
    EXPECT_EQ(activated[2].menu, redo);
    EXPECT_EQ(globalMenuBar, window->menuBarOfApplication());
    EXPECT_TRUE(globalMenuBar->isVisible());
}

TEST_F(MenuBarTest, AMenuOpenedByTheUserIsRefreshedAndEnabledAgainWhenItCloses)
{
    // The answer 1 says that a state was given, and the state 1 grays the item.
    menuValues[undo] = {1, 1};
    // The target answers on the application object, which owns the menus.
    answer(id::application, id::get_menu_value, [this](sDEObject*, void* data) {
        auto* value = static_cast<DEMenuValue*>(data);
        auto found = menuValues.find(value->menu);
        if (found == menuValues.end())
            return 0;
        // Unlike the base's answer, this one has no check for -1, so an entry used here needs a
        // real state.
        value->state = unsigned(found->second.second);
        return found->second.first;
    });
    QMenuBar* bar = window->menuBarOfApplication();
    QAction* edit = bar->actions()[1];
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(edit).center());
    QMenu* menu = edit->menu();
    // The popup may appear only after more events have run, so the check retries while the loop
    // turns.
    QTRY_VERIFY(menu->isVisible());
    EXPECT_FALSE(find(bar, QStringLiteral("Undo"))->isEnabled());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // menuValues still says gray, so it is the closing that enables the item. A disabled action
    // does not answer its shortcut, and Ctrl+Z has to work while the menu is closed.
    EXPECT_TRUE(find(bar, QStringLiteral("Undo"))->isEnabled());
}

TEST_F(MenuBarTest, QuittingClosesTheMainWidgetOnTheNextPassOfTheLoop)
{
    focusDocument();
    QEventLoop loop;
    bool visibleRightAfter = false;
    // The zero timer fires inside loop.exec(), so the key arrives at loop level 1, the level at
    // which the window agrees to close.
    QTimer::singleShot(0, &loop, [&] {
        QTest::keyClick(&document, Qt::Key_Q, Qt::ControlModifier);
        visibleRightAfter = window->isVisible();
    });
    // This ends the loop after 200 ms whether or not the window closed, which leaves time for the
    // delayed close and keeps a failure from hanging the test.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(visibleRightAfter);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closeQuestions, 1);
    // The exit item is not reported to the target.
    EXPECT_TRUE(receivedOf(id::notify_menu_activated).empty());
}

TEST_F(MenuBarTest, TheApplicationWindowRefusesToCloseOutsideTheTopLevelLoop)
{
    // No loop runs: the level is 0.
    window->close();
    EXPECT_TRUE(window->isVisible());
    // Inside a nested loop, as under a modal dialog.
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop inner;
        QTimer::singleShot(0, &inner, [&] {
            // Two loops are running here, so the level is 2. Together with the quitting test this
            // shows that only level 1 lets the window close.
            window->close();
            inner.quit();
        });
        inner.exec();
        outer.quit();
    });
    outer.exec();
    EXPECT_TRUE(window->isVisible());
    // Both refusals come before the application is asked.
    EXPECT_EQ(closeQuestions, 0);
}

} // namespace
} // namespace deqt::test
