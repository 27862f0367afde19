// The colour picker as a submenu of the application's menu bar and on its own, used with the
// pointer of a real X server.
#include "colors/palette-fixture.h"

#include "application/application-window.h"
#include "colors/color-box.h"
#include "colors/color-picker.h"
#include "utils/widgets.h"

#include "x-input.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace deqt::test {
namespace {

// Builds a window whose bar holds Style, with the item Colour in it, whose submenu is the picker.
// Notifications sent to the application are recorded, so a test can compare the reported menu and
// colour with colorItem and colors.
class ColorMenuTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        // One handler serves three messages; each copy captures its own message number by value,
        // so that receivedOf can tell the records apart.
        for (int message : {int(id::notify_menu_activated), int(id::notify_menu_highlighted), int(id::notify_menu_dehighlighted)})
            answer(id::application, message, [this, message](sDEObject*, void* data) {
                auto* item = static_cast<DEMenuActivated*>(data);
                received.push_back({message, item->menu, item->value});
                return 1;
            });
        makeColors(10);
        int creation = 0;
        windowObject = DECreateObject(id::application_window, application, &creation);
        ASSERT_NE(windowObject, nullptr);
        window = static_cast<ApplicationWindow*>(mainWidget());
        colorPopup = menu(nullptr, {}, 0, nullptr, L"color_popup_menu");
        // This palette belongs to the popup and carries the name default_palette. The pickColor
        // test passes the popup as first argument and gets a picker, while the same call with the
        // application shows nothing.
        sDEObject* own = DECreateObject(id::palette, colorPopup, nullptr);
        DEAssignSpecificID(own, DEGetStringIndex(L"default_palette", 1));
        colorItem = menu(L"Colour", {colorPopup});
        // The item's value is the colour the picker starts with, and the one it must return to
        // after a hover.
        menus[colorItem].value = colors[2];
        sDEObject* root = menu(nullptr, {menu(L"Style", {colorItem})});
        ASSERT_EQ(DEProcessMessage(windowObject, id::set_window_menu, root), 0);
        window->setGeometry(50, 50, 400, 300);
        window->show();
        // The pointer of the X server acts on what is really on the screen, so the tests may not
        // start before the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // The window goes first, while the application and the palette fixture it was built on
        // still exist.
        DEDestroyObject(windowObject);
        PaletteTest::TearDown();
    }

    // The picker opened from the bar by the pointer.
    ColorPicker* openPicker()
    {
        QMenuBar* bar = window->menuBarOfApplication();
        QAction* style = bar->actions()[0];
        // Positions are turned into screen coordinates because the server's pointer knows nothing
        // of widgets. The click opens Style, and merely moving onto Colour opens its submenu.
        // Either wait may time out, which gives null, so callers check the result before using it.
        xinput::click(bar->mapToGlobal(bar->actionGeometry(style).center()));
        QMenu* menu = style->menu();
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return nullptr;
        QAction* colour = menu->actions()[0];
        xinput::moveTo(menu->mapToGlobal(menu->actionGeometry(colour).center()));
        auto* picker = qobject_cast<ColorPicker*>(colour->menu());
        if (!picker || !QTest::qWaitFor([picker] { return picker->isVisible(); }))
            return nullptr;
        return picker;
    }

    std::vector<Received> highlightedColors() const
    {
        std::vector<Received> found;
        // Passing over other items is recorded as well, so only the records of the colour item are
        // kept.
        for (const Received& r : receivedOf(id::notify_menu_highlighted))
            if (r.menu == colorItem)
                found.push_back(r);
        return found;
    }

    sDEObject* windowObject = nullptr;
    ApplicationWindow* window = nullptr;
    sDEObject* colorPopup = nullptr;
    sDEObject* colorItem = nullptr;
};

TEST_F(ColorMenuTest, HoveringAndReleasingOnCellsReportTheirColoursToTheTarget)
{
    ColorPicker* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ColorBox* box = picker->box();
    // Ten colours stand in four columns and three rows of 6-pixel cells, one pixel apart: 4 * 7 +
    // 1 = 29 and 3 * 7 + 1 = 22.
    EXPECT_EQ(box->minimumSize(), QSize(29, 22));
    // Opening the picker has already caused notifications; they are dropped so that what follows
    // comes from the hover.
    received.clear();
    xinput::moveTo(box->mapToGlobal(QPoint(11, 11)));
    QTest::qWait(100);
    const auto hovered = highlightedColors();
    ASSERT_FALSE(hovered.empty());
    // Point (11, 11) is in column 1 of row 1, so the index is 1 * 4 + 1 = 5. The last record
    // counts, as the move may report more than one.
    EXPECT_EQ(hovered.back().value, colors[5]);
    // Outside the hover the selection is the item's colour again.
    EXPECT_EQ(picker->selectedColor(), colors[2]);

    received.clear();
    // Column 3 of row 1 is index 7.
    xinput::click(box->mapToGlobal(QPoint(24, 11)));
    QTest::qWait(100);
    const auto activated = receivedOf(id::notify_menu_activated);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0].menu, colorItem);
    EXPECT_EQ(activated[0].value, colors[7]);
    EXPECT_TRUE(QTest::qWaitFor([picker] { return !picker->isVisible(); }));
}

TEST_F(ColorMenuTest, PickColorIgnoresTheReleaseOfTheOpeningClickAndAnswersTheColourPicked)
{
    sDEObject* owner = colorPopup;
    sDEObject* chosen = nullptr;
    bool openAfterEarlyRelease = false;
    // pickColor returns only when the picker is done, so the pointer's part is queued beforehand
    // and runs from the event loop inside the call. The locals captured by reference are still
    // alive then.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<ColorPicker*>(QApplication::activePopupWidget());
        ASSERT_NE(picker, nullptr);
        // Within 100 ms of construction: the end of the click that opened it.
        QTest::mouseRelease(picker->box(), Qt::LeftButton, {}, QPoint(4, 4));
        openAfterEarlyRelease = picker->isVisible();
        // Just past the opening time a click counts. It lands in cell 1, while the early release
        // was over cell 0, so the answer also shows which of the two was taken.
        QTimer::singleShot(ColorPicker::kOpeningMs + 50, [picker] {
            QTest::mouseClick(picker->box(), Qt::LeftButton, {}, QPoint(11, 4));
        });
    });
    const QPoint at(200, 200);
    chosen = ColorPicker::pickColor(owner, colors[0], nullptr, &at);
    EXPECT_TRUE(openAfterEarlyRelease);
    EXPECT_EQ(chosen, colors[1]);

    // Without a palette nothing is shown.
    EXPECT_EQ(ColorPicker::pickColor(application, nullptr, nullptr, &at), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
} // namespace deqt::test
