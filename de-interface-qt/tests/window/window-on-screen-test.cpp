// On a display of 1280 × 854 pixels with no window manager, so that frames are the windows.
#include "interface-qt-fixture.h"

#include "window/window.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Found by argument lookup, beside the record.
inline bool operator==(const DEWindowInfo& a, const DEWindowInfo& b)
{
    // The comparison is exact and includes dockinfo, so a test must state the whole record it
    // expects.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.state == b.state
           && a.hidden == b.hidden && a.dockinfo == b.dockinfo;
}

// GoogleTest calls this when a comparison fails; the fields come in initialiser order, so the
// output can be read against the expected braces.
inline void PrintTo(const DEWindowInfo& i, std::ostream* out)
{
    *out << "{" << i.x << ", " << i.y << ", " << i.width << ", " << i.height << ", " << i.state << ", " << i.hidden
         << ", " << i.dockinfo << "}";
}

namespace deqt::test {
namespace {

// Fixture for window objects backed by real widgets: tests send them messages and compare the
// widget or the record that comes back.
class WindowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The expected rectangles are worked out for this exact area; on another display the fatal
        // failure here keeps the test body from running.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 854));
        ASSERT_TRUE(registerScripted<kTestWindowClass>(id::window));
    }

    // A window object whose top widget is widget, named key in the settings.
    sDEObject* windowOf(QWidget* widget, const wchar_t* key = L"test_window")
    {
        // The key becomes a part of the settings path: my_window is stored under
        // app_settings/my_window/.
        sDEObject* object = DECreateObject(kTestWindowClass, application, widget);
        DEAssignSpecificID(object, DEGetStringIndex(key, 1));
        return object;
    }

    static DEWindowInfo infoOf(sDEObject* object)
    {
        // Filled with nines so that a field the message leaves unwritten shows up instead of
        // passing as zero.
        DEWindowInfo info{9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(DEProcessMessage(object, id::get_window_info, &info), 1);
        return info;
    }
};

TEST_F(WindowTest, AWindowNeverPlacedGetsTheDefaultPlaceAndSize)
{
    QWidget widget;
    widget.resize(300, 200);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // The negative x is what makes the window count as unplaced: the answer below is the default
    // record, not (-40, 30) with the widget's 300 by 200.
    widget.move(-40, 30);
    // Gives the event loop time to handle the move before the geometry is read.
    QTest::qWait(20);
    sDEObject* window = windowOf(&widget);
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    // The reported size is one less than the pixel count each way: 1280 gives 1279 and 854 gives
    // 853.
    EXPECT_EQ(width, 1279);
    EXPECT_EQ(height, 853);
    EXPECT_EQ(infoOf(window), (DEWindowInfo{0, 0, 800, 666, 1, 0, 0}));

    widget.move(50, 60);
    QTest::qWait(20);
    // Once the position is on the screen, the widget's own place and size are reported.
    EXPECT_EQ(infoOf(window), (DEWindowInfo{50, 60, 300, 200, 1, 0, 0}));
    widget.hide();
    EXPECT_EQ(infoOf(window).hidden, 1);
    EXPECT_EQ(DEProcessMessage(window, id::is_window_shown, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(window, id::show_window, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(window, id::is_window_shown, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(window, id::hide_window, nullptr), 1);
    EXPECT_FALSE(widget.isVisible());
}

TEST_F(WindowTest, AppliedGeometryStaysOnTheAvailableArea)
{
    QWidget widget;
    sDEObject* window = windowOf(&widget);
    struct Case {
        DEWindowInfo info;
        QRect expected;
    };
    // A window that fits is left as asked. One past the right and bottom edges is shifted back
    // with its size kept: 1280 - 400 = 880 and 854 - 300 = 554. Negative positions become 0, and a
    // size beyond the area is cut to the area.
    const Case cases[] = {
        {{100, 120, 400, 300, 1, 0, 0}, QRect(100, 120, 400, 300)},
        {{1100, 700, 400, 300, 1, 0, 0}, QRect(880, 554, 400, 300)},
        {{-30, -10, 400, 300, 1, 0, 0}, QRect(0, 0, 400, 300)},
        {{100, 100, 5000, 5000, 1, 0, 0}, QRect(0, 0, 1280, 854)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DEProcessMessage(window, id::set_window_info, const_cast<DEWindowInfo*>(&c.info)), 1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // The window system applies geometry asynchronously, so the comparison is retried until it
        // holds or times out.
        QTRY_COMPARE(widget.frameGeometry(), c.expected);
    }
    // The hidden field alone decides this case: the widget is visible from the cases above and
    // must disappear.
    const DEWindowInfo hide{10, 10, 200, 100, 1, 1, 0};
    DEProcessMessage(window, id::set_window_info, const_cast<DEWindowInfo*>(&hide));
    EXPECT_FALSE(widget.isVisible());
    // A null record is refused with -1 and the failed condition is reported on the console.
    EXPECT_EQ(DEProcessMessage(window, id::set_window_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/window", L"wi != 0"));
}

TEST_F(WindowTest, GeometrySavedAndLoadedThroughTheSettingsNeverRestoresAState)
{
    QWidget widget;
    sDEObject* window = windowOf(&widget, L"my_window");
    const DEWindowInfo placed{200, 150, 320, 240, 1, 0, 0};
    DEProcessMessage(window, id::set_window_info, const_cast<DEWindowInfo*>(&placed));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Saving has to wait for this, or it could record the geometry from before the move.
    QTRY_COMPARE(widget.frameGeometry(), QRect(200, 150, 320, 240));

    ASSERT_EQ(DEProcessMessage(window, id::save_window_info, application), 1);
    EXPECT_EQ(settings[L"app_settings/my_window/x"], 200);
    EXPECT_EQ(settings[L"app_settings/my_window/height"], 240);
    EXPECT_EQ(settings[L"app_settings/my_window/state"], 1);
    EXPECT_EQ(settings[L"app_settings/my_window/hidden"], 0);
    // A dockinfo of 0 is not written.
    EXPECT_EQ(settings.count(L"app_settings/my_window/dockinfo"), 0u);

    // Two stored values are changed behind the window's back: the new x must be taken up, while
    // state 2, the maximised one, must not.
    settings[L"app_settings/my_window/x"] = 40;
    settings[L"app_settings/my_window/state"] = 2;
    ASSERT_EQ(DEProcessMessage(window, id::load_window_info, application), 1);
    // Only x differs from what was saved; y, width and height come back as stored.
    QTRY_COMPARE(widget.frameGeometry(), QRect(40, 150, 320, 240));
    EXPECT_FALSE(widget.isMaximized());

    DEWindowInfo loaded{};
    EXPECT_EQ(WindowLoadInfo(&loaded, L"app_settings/my_window", application), 1);
    // The stored 2 already reads back as 1 here, before any widget is involved.
    EXPECT_EQ(loaded.state, 1);
    // The missing dockinfo entry reads as 0, which is why saving can leave it out.
    EXPECT_EQ(loaded.dockinfo, 0);
    EXPECT_EQ(DEProcessMessage(window, id::load_window_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/window", L"settings != 0"));
}

TEST_F(WindowTest, WithoutAStoredStateAWindowGetsItsClassDefault)
{
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    sDEObject* window = windowOf(&widget, L"other_window");
    // All four geometry values are stored but no state, so the 300s must have no effect on the
    // result.
    for (const wchar_t* suffix : {L"/x", L"/y", L"/width", L"/height"})
        settings[std::wstring(L"app_settings/other_window") + suffix] = 300;
    ASSERT_EQ(DEProcessMessage(window, id::load_window_info, application), 1);
    // Any other class: at (20, 20), hidden, keeping its size.
    EXPECT_FALSE(widget.isVisible());
    // Neither the stored position of 300 nor the stored size is applied.
    EXPECT_EQ(widget.pos(), QPoint(20, 20));
    EXPECT_EQ(widget.size(), QSize(200, 100));

    // A document window with nothing stored is left alone: not shown by the settings.
    sDEObject* document = DECreateObject(id::document_window, application, nullptr);
    // Loading still answers 1 when there is nothing to load.
    EXPECT_EQ(DEProcessMessage(document, id::load_window_info, application), 1);
    EXPECT_EQ(DEProcessMessage(document, id::is_window_shown, nullptr), 0);
    DEDestroyObject(document);
}

TEST_F(WindowTest, ADialogTakesItsGeometryButNotAState)
{
    QDialog dialog;
    sDEObject* window = windowOf(&dialog, L"a_dialog");
    // The record asks for a visible, maximised window: state 2 with hidden 0.
    const DEWindowInfo maximised{30, 40, 300, 200, 2, 0, 0};
    DEProcessMessage(window, id::set_window_info, const_cast<DEWindowInfo*>(&maximised));
    // For a dialog only the geometry is taken: it is neither shown nor maximised, yet it moves to
    // (30, 40).
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isMaximized());
    EXPECT_EQ(dialog.pos(), QPoint(30, 40));
}

} // namespace
} // namespace deqt::test
