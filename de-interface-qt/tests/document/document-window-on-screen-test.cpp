// Real windows on a virtual display with Mesa's OpenGL: pointer gestures become input events,
// the pick pass keeps off the view's edges, the caption shows the document's name.
#include "document-fixture.h"

#include "x-input.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <thread>

namespace deqt::test {
namespace {

using xinput::moveTo;
using xinput::press;
using xinput::release;

struct GestureCase {
    const char* name;
    // Given the pressed point on the screen.
    std::function<void(QPoint)> gesture;
    std::vector<int> kinds;
};

class GestureTest : public DocumentTest {
protected:
    // The pointer come to rest at the screen point from beside it, long enough after any press
    // that the next one is no double click, with nothing received yet.
    void restAt(QPoint global)
    {
        moveTo(global + QPoint(1, 0));
        moveTo(global);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        events.clear();
    }
};

TEST_F(GestureTest, PressesBecomeClicksOrHeldPressesAsTheyMoveAndLast)
{
    const GestureCase cases[] = {
        {"held still for the delay",
         [](QPoint) {
             press();
             QTest::qWait(DocumentRenderingArea::kDragDelayMs + 300);
         },
         {4}},
        {"moved 32 pixels across", [](QPoint p) { press(), moveTo(p + QPoint(32, 0)); }, {4}},
        {"moved 32 pixels down", [](QPoint p) { press(), moveTo(p + QPoint(0, 32)); }, {4}},
        {"moved 31 pixels both ways", [](QPoint p) { press(), moveTo(p + QPoint(31, 31)); }, {}},
        {"released at once", [](QPoint) { press(), release(); }, {1, 3}},
        {"dragged and released",
         [](QPoint p) { press(), moveTo(p + QPoint(40, 0)), moveTo(p + QPoint(50, 0)), release(); },
         {4, 5, 6, 3}},
    };
    showActive();
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint pressed = area->mapToGlobal(viewPoint(100, 80));
        moveTo(pressed);
        // The toolkit makes a double click of two presses that follow closely.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        events.clear();
        c.gesture(pressed);
        EXPECT_EQ(kinds(), c.kinds);
        if (c.kinds.size() == 1) {
            // Nothing more arrives later from the held press.
            QTest::qWait(DocumentRenderingArea::kDragDelayMs + 100);
            EXPECT_EQ(kinds(), c.kinds);
        }
        release();
    }
}

TEST_F(GestureTest, APressAfterTheKeyboardArrivedIsDroppedUntilThePointerMoves)
{
    showActive();
    const QPoint at = area->mapToGlobal(viewPoint(100, 80));
    moveTo(at);
    events.clear();
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(area, &tabbedIn);
    press(), release();
    EXPECT_EQ(kinds(), std::vector<int>{});
    QApplication::sendEvent(area, &tabbedIn);
    moveTo(at + QPoint(2, 0));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    events.clear();
    press(), release();
    EXPECT_EQ(kinds(), (std::vector<int>{1, 3}));
}

TEST_F(GestureTest, ThePickPassKeepsFiveClearPixelsFromEveryEdgeOfTheView)
{
    showActive();
    struct Case {
        int x, y;
        bool picked;
    };
    const int right = kView.width() - 1;
    const int bottom = kView.height() - 1;
    const Case cases[] = {
        {5, 50, true},          {4, 50, false},          {50, 5, true},           {50, 4, false},
        {right - 5, 50, true},  {right - 4, 50, false},  {50, bottom - 5, true},  {50, bottom - 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        events.clear();
        renders.clear();
        moveTo(area->mapToGlobal(viewPoint(c.x, c.y)));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, 3);
        EXPECT_EQ(events.back().picked, c.picked);
        const int pickRenders = int(std::count_if(renders.begin(), renders.end(), [](auto& r) { return r.pick; }));
        EXPECT_EQ(pickRenders, c.picked ? 1 : 0);
        if (c.picked && !renders.empty()) {
            const ReceivedRender& r = renders.back();
            EXPECT_EQ(QRect(r.clipX, r.clipY, r.clipWidth, r.clipHeight),
                      QRect(kView.x() + c.x - 2, kView.y() + c.y - 2, 5, 5));
        }
    }
}

TEST_F(GestureTest, TheAreaDrawsTheWorkspaceAndScrollsOverIt)
{
    showActive();
    area->update();
    QTest::qWait(50);
    EXPECT_TRUE(std::any_of(renders.begin(), renders.end(), [](auto& r) { return !r.pick; }));
    // A page taller than the window: the vertical bar scrolls, the horizontal one too.
    EXPECT_TRUE(window->verticalBar()->isEnabled());
    window->verticalBar()->setValue(100);
    EXPECT_EQ(area->yOffset(), 100);
    events.clear();
    moveTo(area->mapToGlobal(QPoint(200, 150)));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().y, 250);
}

// The document lays its workspace out again while the user drags in a view (a page does so each
// time a turn changes its view): the drag goes on in that view to its release, and the workspace
// stays scrolled where it was.
TEST_F(GestureTest, ADragGoesOnInItsViewWhileTheDocumentLaysItselfOutAgain)
{
    showActive();
    window->verticalBar()->setValue(30);
    ASSERT_EQ(area->yOffset(), 30);
    const QPoint pressed = area->mapToGlobal(viewPoint(100, 80));
    moveTo(pressed);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    events.clear();
    press(3);
    for (int step = 1; step <= 4; ++step) {
        moveTo(pressed + QPoint(16 * step, 0));
        DEWorkspaceUpdate update{true, false, 0, 0};
        EXPECT_EQ(DEProcessMessage(windowObject, id::update_workspace_layout, &update), 0);
        EXPECT_EQ(area->yOffset(), 30);
    }
    release(3);
    EXPECT_EQ(kinds(), (std::vector<int>{4, 5, 5, 6, 3}));
    for (const ReceivedEvent& e : events) {
        SCOPED_TRACE(testing::Message() << "kind " << e.kind << " at " << e.x);
        EXPECT_EQ(e.box, view);
    }
    ASSERT_FALSE(events.empty());
    // The release ends the drag where the pointer let go.
    EXPECT_EQ(events.back().x, kView.x() + 100 + 64);
}

// A move that shows no button held while a drag is under way: the release happened where the
// area could not see it, before the pointer jumped here. The drag ends where it was last seen, and
// the move is then reported where it is.
TEST_F(GestureTest, ADragWhoseReleaseWasNotSeenEndsWhereThePointerWasLastSeen)
{
    showActive();
    const QPoint pressed = area->mapToGlobal(viewPoint(100, 80));
    moveTo(pressed);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    events.clear();
    press(3);
    moveTo(pressed + QPoint(40, 0));
    moveTo(pressed + QPoint(56, 0));
    const QPoint far = viewPoint(250, 150);
    QMouseEvent jumped(QEvent::MouseMove, far, area->mapToGlobal(QPointF(far)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(area, &jumped);
    // The real release comes after the area ended the press: it is not one more.
    release(3);
    ASSERT_EQ(kinds(), (std::vector<int>{4, 5, 6, 3, 3}));
    const int lastSeenX = kView.x() + 100 + 56;
    EXPECT_EQ(events[1].x, lastSeenX);
    EXPECT_EQ(events[2].x, lastSeenX);
    EXPECT_EQ(events[4].x, kView.x() + 250);
    EXPECT_EQ(events[4].y, kView.y() + 150);
}

// The toolkit kept busy as a long paint keeps it, so that it reads what came meanwhile only after
// the press timer ran out.
void busy(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A release made before the press was held, but read after the press timer ran out behind a long
// paint, ends a click; one made after it ends a held press.
TEST_F(GestureTest, AClickOrAHeldPressIsWhatTheHandMadeHoweverLateTheAreaReadsIt)
{
    struct Case {
        const char* what;
        int releasedAfterMs, busyMs;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"released after 100 ms, read after 900 ms", 100, 900, {1, 3}},
        {"released after 750 ms, read after 1100 ms", 750, 1100, {4, 6, 3}},
    };
    showActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint pressed = area->mapToGlobal(viewPoint(100, 80));
        restAt(pressed);
        press();
        xinput::releaseLater(c.releasedAfterMs);
        busy(c.busyMs);
        xinput::settle();
        EXPECT_EQ(kinds(), c.kinds);
    }
}

// A flick: a drag whose last moves come fast, let go while moving, the release read late behind a
// long paint. The release carries the speed of the moves it ended, not that of a pointer at rest.
TEST_F(GestureTest, AFlickReadLateEndsWithTheSpeedOfItsLastMoves)
{
    showActive();
    const QPoint pressed = area->mapToGlobal(viewPoint(20, 100));
    restAt(pressed);
    press(3);
    for (int step = 1; step <= 3; ++step)
        moveTo(pressed + QPoint(100 * step, 0));
    xinput::releaseLater(1, 3);
    busy(700);
    xinput::settle();
    ASSERT_EQ(kinds(), (std::vector<int>{4, 5, 5, 6, 3}));
    // Rightwards, above the speed from which the crystal ball takes a release for a flick.
    EXPECT_GT(events[3].speedX, 3.0);
}

// The Option bit (8) comes from Alt or Super alike, in a click and when the key goes down or up
// during a drag; Control keeps the secondary action (2) of the press and is no part of a key's
// change. There is no window manager here to take Alt with a click.
TEST_F(GestureTest, AltOrSuperGiveTheOptionBitInAClickAndWhenHeldDuringADrag)
{
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        // The bits of the click with the keys held, and of the drag once they went down.
        int click, drag;
    };
    const Case cases[] = {
        {"Alt", {"Alt_L"}, 8, 8},
        {"Super", {"Super_L"}, 8, 8},
        {"Alt and Super", {"Alt_L", "Super_L"}, 8, 8},
        {"Shift and Super", {"Shift_L", "Super_L"}, 12, 12},
        {"Control and Super", {"Control_L", "Super_L"}, 10, 8},
        {"Shift and Control", {"Shift_L", "Control_L"}, 6, 4},
    };
    constexpr int kKeyBits = 2 | 4 | 8;
    showActive();
    area->setFocus();
    ASSERT_TRUE(xinput::waitForKeyboardFocus(window));
    const auto last = [this](int kind) {
        const auto found = std::find_if(events.rbegin(), events.rend(), [kind](auto& e) { return e.kind == kind; });
        return found == events.rend() ? -1 : found->modifiers & kKeyBits;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint pressed = area->mapToGlobal(viewPoint(100, 80));
        restAt(pressed);
        for (const char* key : c.keys)
            xinput::keyDown(key);
        press(), release();
        for (const char* key : c.keys)
            xinput::keyUp(key);
        EXPECT_EQ(last(1), c.click);

        moveTo(pressed + QPoint(1, 0));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        events.clear();
        press();
        moveTo(pressed + QPoint(40, 0));
        moveTo(pressed + QPoint(44, 0));
        ASSERT_EQ(last(5), 0) << "the drag under way before any key";
        for (const char* key : c.keys)
            xinput::keyDown(key);
        EXPECT_EQ(last(5), c.drag) << "the drag sent again as the keys went down";
        for (const char* key : c.keys)
            xinput::keyUp(key);
        EXPECT_EQ(last(5), 0) << "the drag sent again as the keys came up";
        moveTo(pressed + QPoint(48, 0));
        release();
    }
}

struct TitleCase {
    const wchar_t* title;
    bool modified;
    const char* caption;
};

TEST_F(DocumentTest, TheCaptionIsTheNameAfterTheLastSlashWithTheModifiedMark)
{
    const TitleCase cases[] = {
        {L"a/b/cube", true, "cube"},
        {L"cube", false, "cube"},
        {L"/folder/", false, ""},
        {L"a/b[*]c", true, "b[*]c"},
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const TitleCase& c : cases) {
        DEWindowTitleInfo info{c.title, c.modified};
        EXPECT_EQ(DEProcessMessage(windowObject, id::set_window_title, &info), 0);
        EXPECT_EQ(window->isWindowModified(), c.modified);
        // What the window manager is told: the placeholder replaced by the mark or by nothing.
        QString shown = window->windowHandle()->title();
        EXPECT_EQ(shown, QString::fromUtf8(c.caption) + (c.modified ? QStringLiteral("*") : QString()))
            << QString::fromWCharArray(c.title).toStdString();
    }
    EXPECT_EQ(DEProcessMessage(windowObject, id::set_window_title, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/document-window", L"windowTitle != 0"));
}

// Closes the window from inside levels nested event loops, as a user's close arrives from the
// main loop (one level) or while a dialog runs its own (two).
bool closeInsideLoops(QWidget* window, int levels)
{
    bool closed = false;
    std::function<void(int)> enter = [&](int level) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (level == levels)
                closed = window->close();
            else
                enter(level + 1);
            loop.quit();
        });
        loop.exec();
    };
    enter(1);
    return closed;
}

TEST_F(DocumentTest, ClosingTheWindowAsksTheApplicationToCloseTheDocument)
{
    std::vector<sDEObject*> asked;
    answer(id::application, id::close_document, [&](sDEObject*, void* data) {
        asked.push_back(static_cast<sDEObject*>(data));
        // The application closes the document, and with it this window, inside the window's
        // own close.
        DEDestroyObject(static_cast<sDEObject*>(data));
        return 0;
    });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QPointer<DocumentWindow> watched = window;
    sDEObject* closing = document;
    document = nullptr;
    EXPECT_TRUE(closeInsideLoops(window, 1));
    EXPECT_EQ(asked, std::vector<sDEObject*>{closing});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(DocumentTest, AWindowKeepsItsDocumentWhenTheCloseIsRefusedOrADialogRuns)
{
    int asked = 0;
    answer(id::application, id::close_document, [&](sDEObject*, void*) {
        ++asked;
        return 8;
    });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(closeInsideLoops(window, 1));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(closeInsideLoops(window, 2));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DocumentTest, TheWindowAnswersWithItsAreaAndMapsWorkspacePoints)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    DEWindowCreationData screen{};
    EXPECT_EQ(DEProcessMessage(windowObject, id::get_screen_window, &screen), 1);
    EXPECT_EQ(screen.parent, static_cast<void*>(area));
    DEWindowCreationData child{};
    EXPECT_EQ(DEProcessMessage(windowObject, id::get_child_window_creation_data, &child), 0);
    EXPECT_EQ(child.parent, static_cast<void*>(window));
    area->setXOffset(30);
    DEWindowPoint point{100, 50};
    EXPECT_EQ(DEProcessMessage(windowObject, id::map_picked_coord_in_window, &point), 1);
    EXPECT_EQ(point.x, 70);
    EXPECT_EQ(point.y, 50 - area->yOffset());
    DEWindowPoint screenPoint{100, 50};
    EXPECT_EQ(DEProcessMessage(windowObject, id::get_screen_coordinates, &screenPoint), 1);
    EXPECT_EQ(QPoint(screenPoint.x, screenPoint.y), area->mapToGlobal(QPoint(70, 50 - area->yOffset())));
    DEObjectLayoutInfo none{application, 9, 9, 9, 9, 0.0, 0.0};
    EXPECT_EQ(DEProcessMessage(windowObject, id::get_object_layout_in_window, &none), 1);
    EXPECT_EQ(QRect(none.x, none.y, none.width, none.height), QRect(0, 0, 0, 0));
}

} // namespace
} // namespace deqt::test
