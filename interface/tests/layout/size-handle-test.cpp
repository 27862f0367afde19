// Size handles: where they place their squares, the cursors they show, and how a drag moves the
// view's edges within the page, never below 0.5 cm, snapped to the layout grid.
#include "interface-fixture.h"
#include "layout/view.h"

namespace ui::test {
namespace {

class SizeHandleTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        page = make(id::page);
        view = make(id::view, page);
        setView(2, 2, 4, 3);
        // Page, view and handle boxes at 10 px per cm on a 21 x 29.7 cm page.
        pageBox = DEBoxHierarchy{0, 0, 210, 297, page, nullptr, nullptr, nullptr};
        viewBox = DEBoxHierarchy{20, 20, 40, 30, view, nullptr, nullptr, &pageBox};
        handleBox = DEBoxHierarchy{0, 0, 4, 4, nullptr, nullptr, nullptr, &viewBox};
        event.viewBox = &handleBox;
        event.scale = 0.1;
        input = DEProcessManipulatorInput{&event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
    }

    void setView(double x, double y, double width, double height)
    {
        DEViewValues values{width, height, x, y, false};
        ASSERT_EQ(DEProcessMessage(view, id::set_view_values, &values), 1);
    }

    DEViewValues viewValues()
    {
        DEViewValues values{};
        DEProcessMessage(view, id::get_view_values, &values);
        return values;
    }

    sDEObject* handle(int index, sDEObject* of = nullptr)
    {
        SizeHandleCreation creation{of ? of : view, index};
        return make(id::size_handle, of ? of : view, &creation);
    }

    // The square a handle places in a box of the size.
    static DEViewValues placed(sDEObject* h, double width, double height)
    {
        DEViewValues box{width, height, 7, 7, false};
        EXPECT_EQ(DEProcessMessage(h, id::set_view_values, &box), 1);
        DEViewValues square{};
        EXPECT_EQ(DEProcessMessage(h, id::get_view_values, &square), 1);
        return square;
    }

    // Drags the handle so that the pointer is at (x, y) cm on the page.
    int dragTo(sDEObject* h, double x, double y, int modifiers = 0)
    {
        event.kind = 5;
        event.modifiers = modifiers;
        event.localX = static_cast<int>(x * 10) - viewBox.x;
        event.localY = static_cast<int>(y * 10) - viewBox.y;
        return DEProcessMessage(h, de::id::process_manipulator_input, &input);
    }

    void setGrid(double size)
    {
        DESettingsDoubleData grid{L"app_settings/layout_grid_size", size};
        ASSERT_EQ(DEProcessMessage(application, id::set_settings_double_value, &grid), 1);
    }

    sDEObject* page = nullptr;
    sDEObject* view = nullptr;
    DEBoxHierarchy pageBox{}, viewBox{}, handleBox{};
    DEInputEvent event{};
    DEProcessManipulatorInput input{};
};

TEST_F(SizeHandleTest, SquaresSitOnTheFrameAndTakeTheAnchorSize)
{
    const double expected[8][2] = {{0, 0}, {48, 0}, {96, 0}, {96, 28}, {96, 56}, {48, 56}, {0, 56}, {0, 28}};
    for (int index = 0; index < 8; ++index) {
        const DEViewValues s = placed(handle(index), 100, 60);
        EXPECT_EQ(s.x, expected[index][0]) << index;
        EXPECT_EQ(s.y, expected[index][1]) << index;
        EXPECT_EQ(s.width, 4);
        EXPECT_EQ(s.height, 4);
    }
    DESettingsIntData anchor{L"app_settings/layout_anchor_size", 6};
    ASSERT_EQ(DEProcessMessage(application, id::set_settings_int_value, &anchor), 1);
    const DEViewValues s = placed(handle(3), 100, 60);
    EXPECT_EQ(s.x, 94);
    EXPECT_EQ(s.y, 27);
    EXPECT_EQ(s.width, 6);

    // A handle is defined and never written; a copy has a zero square until its next layout.
    sDEObject* h = handle(4);
    EXPECT_EQ(stateBits(h, DE_STATE_DEFINED | 512), DE_STATE_DEFINED | 512);
    placed(h, 100, 60);
    sDEObject* copy = make(id::size_handle, view);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, h), 1);
    DEViewValues square{1, 1, 1, 1, false};
    EXPECT_EQ(DEProcessMessage(copy, id::get_view_values, &square), 1);
    EXPECT_EQ(square.width, 0);
    EXPECT_EQ(square.x, 0);
    EXPECT_EQ(placed(copy, 100, 60).x, 94);
    // Without creation data there is no record to answer from.
    sDEObject* bare = make(id::size_handle, view);
    EXPECT_EQ(DEProcessMessage(bare, id::get_view_values, &square), -1);
    EXPECT_TRUE(console.reported(L"src/size-handle", L"rep->sizeHandle != 0"));
}

TEST_F(SizeHandleTest, DraggedEdgesKeepHalfACentimetreAndSnapOutwards)
{
    setGrid(1.0);
    sDEObject* topLeft = handle(0);
    EXPECT_EQ(dragTo(topLeft, 10, 6), 1);
    DEViewValues v = viewValues();
    // Past the bottom-right corner: 0.5 cm clamped, snapped onto the corner, then one line out.
    EXPECT_EQ(v.x, 5);
    EXPECT_EQ(v.y, 4);
    EXPECT_EQ(v.width, 1);
    EXPECT_EQ(v.height, 1);
    EXPECT_EQ(event.cursor, 8);

    setView(2, 2, 4, 3);
    EXPECT_EQ(dragTo(topLeft, 10, 6, 8), 1);
    v = viewValues();
    EXPECT_EQ(v.x, 5.5);
    EXPECT_EQ(v.y, 4.5);
    EXPECT_EQ(v.width, 0.5);
    EXPECT_EQ(v.height, 0.5);

    // The right edge stops at the page's width.
    setView(15, 2, 3, 3);
    EXPECT_EQ(dragTo(handle(3), 25, 3), 1);
    v = viewValues();
    EXPECT_EQ(v.x, 15);
    EXPECT_EQ(v.width, 6);
    EXPECT_EQ(event.cursor, 6);

    // Bottom edge onto the nearest whole centimetre.
    setView(2, 2, 4, 3);
    EXPECT_EQ(dragTo(handle(5), 4, 7.3), 1);
    EXPECT_EQ(viewValues().height, 5);
}

TEST_F(SizeHandleTest, CursorsReleaseAndNetViews)
{
    sDEObject* h = handle(2);
    EXPECT_EQ(DEProcessMessage(h, de::id::get_manipulation_flags, nullptr), 3);
    event.kind = 3;
    EXPECT_EQ(DEProcessMessage(h, de::id::process_manipulator_input, &input), 1);
    EXPECT_EQ(event.cursor, 7);
    event.kind = 6;
    int state = 0;
    input.state = &state;
    EXPECT_EQ(DEProcessMessage(h, de::id::process_manipulator_input, &input), 2);
    EXPECT_EQ(input.state, nullptr);
    event.kind = 1;
    EXPECT_EQ(DEProcessMessage(h, de::id::process_manipulator_input, &input), 0);

    // Without the page's box nothing happens.
    viewBox.parent = nullptr;
    event.kind = 5;
    EXPECT_EQ(DEProcessMessage(h, de::id::process_manipulator_input, &input), 0);
    viewBox.parent = &pageBox;

    sDEObject* net = make(id::gnetview3, page);
    sDEObject* netHandle = handle(0, net);
    event.cursor = 0;
    EXPECT_EQ(dragTo(netHandle, 10, 10), 0);
    EXPECT_EQ(event.cursor, 14);

    // Moved to another view, the handle drags that view.
    sDEObject* other = make(id::view, page);
    DEViewValues values{4, 3, 2, 2, false};
    DEProcessMessage(other, id::set_view_values, &values);
    DESetOwner(h, other);
    setView(0, 0, 1, 1);
    EXPECT_EQ(dragTo(h, 8, 1), 1);
    DEProcessMessage(other, id::get_view_values, &values);
    EXPECT_NEAR(values.width, 6, 1e-12);
}

} // namespace
} // namespace ui::test
