// The workspace layout: pages in a column, a row or two columns ordered by their numbers, the fit
// of the display scale, the view shown alone, the centring origin; and the removal of pages and
// views.
#include "interface-fixture.h"

#include <memory>

namespace ui::test {
namespace {

// One box of a laid-out workspace, reduced to the values the tests compare. The defaulted equality
// lets a whole vector of boxes be checked at once, so order, count, object and rectangle must all
// match.
struct Placed {
    sDEObject* object;
    int x, y, width, height;
    bool operator==(const Placed&) const = default;
};

class WorkspaceLayoutTest : public InterfaceTest {
protected:
    // The box hierarchy is released before the base fixture tears down, while the objects its
    // boxes point to have not yet been through that teardown.
    void TearDown() override
    {
        if (layout.boxes)
            DEDestroyBoxHierarchy(layout.boxes);
        InterfaceTest::TearDown();
    }

    // Makes a page of the given size and number through the same message a client would send. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    sDEObject* page(double width, double height, int number)
    {
        sDEObject* p = make(id::page);
        DEPageInfo info{width, height, number, nullptr, nullptr};
        EXPECT_GE(DEProcessMessage(p, id::set_page_info, &info), 0);
        return p;
    }

    // Runs one layout and returns the message's result. Width and height go in as the window size
    // and come back as the workspace size, so they are set anew on each call; page, view, zoom,
    // margin and resolution keep what the test or an earlier call left there.
    int lay(int flags, int width = 1000, int height = 1000)
    {
        if (layout.boxes)
            DEDestroyBoxHierarchy(layout.boxes);
        layout.flags = flags;
        layout.width = width;
        layout.height = height;
        // Cleared after the release, so that a layout that fails and sets no boxes does not leave
        // a stale pointer for the next call or TearDown to destroy again.
        layout.boxes = nullptr;
        return DEProcessMessage(documentObject, id::get_document_workspace_layout, &layout);
    }

    // Lists the direct children of the root box in sibling order; boxes nested deeper are not
    // visited. Without a hierarchy the list is empty.
    std::vector<Placed> children() const
    {
        std::vector<Placed> found;
        for (DEBoxHierarchy* b = layout.boxes ? layout.boxes->child : nullptr; b; b = b->next)
            found.push_back({b->object, b->x, b->y, b->width, b->height});
        return found;
    }

    // At 10 pixels a unit, zoom 1 and margin 1, a 20 by 10 page becomes 200 by 100 pixels and each
    // margin 10 pixels.
    DEDocumentWorkspaceLayout layout{0, 10, 10, 0, 0, 0, 0, 1.0, 1.0, nullptr, nullptr, nullptr};
};

TEST_F(WorkspaceLayoutTest, PagesStandInTheOrderOfTheirNumbers)
{
    EXPECT_EQ(lay(0), -1) << "a document without pages has no layout";
    sDEObject* three = page(20, 10, 3);
    sDEObject* one = page(20, 10, 1);
    sDEObject* two = page(10, 10, 2);

    // One column: 1, 2, 3 from the top, the narrow page centred in the column's width.
    ASSERT_EQ(lay(0), 0);
    // The narrow page starts at 10 + (200 - 100) / 2 = 60, and each page starts one margin below
    // the last: 10 + 100 + 10 = 120, then 230.
    EXPECT_EQ(children(), (std::vector<Placed>{{one, 10, 10, 200, 100}, {two, 60, 120, 100, 100},
                                               {three, 10, 230, 200, 100}}));
    EXPECT_EQ(layout.width, 220);
    EXPECT_EQ(layout.height, 340);

    // Two columns: two rows, page 3 alone in the second.
    ASSERT_EQ(lay(0x10), 0);
    EXPECT_EQ(children(), (std::vector<Placed>{{one, 10, 10, 200, 100}, {two, 220, 10, 100, 100},
                                               {three, 10, 120, 200, 100}}));
    // The widest page of each column, 20 and 10, plus three margins: left, between and right.
    EXPECT_EQ(layout.width, 10 * (20 + 10 + 3));
    EXPECT_EQ(layout.height, 10 * (10 + 10 + 3));

    // One row.
    ASSERT_EQ(lay(0x8), 0);
    ASSERT_EQ(children().size(), 3u);
    EXPECT_EQ(children()[2].object, three);
    EXPECT_EQ(children()[2].y, 10);
    EXPECT_EQ(layout.height, 120);
}

TEST_F(WorkspaceLayoutTest, PagesWithEqualNumbersKeepTheirOrder)
{
    std::vector<sDEObject*> pages = {page(10, 10, 4), page(10, 10, 4), page(10, 10, 4)};
    // The expected order is read from the document rather than taken from the order of creation:
    // equal numbers must leave the document's own order alone.
    std::vector<sDEObject*> engineOrder = members(documentObject, id::page);
    ASSERT_EQ(lay(0), 0);
    std::vector<sDEObject*> placed;
    for (const Placed& p : children())
        placed.push_back(p.object);
    EXPECT_EQ(placed, engineOrder);
}

TEST_F(WorkspaceLayoutTest, FittingTheWidthSetsTheScaleAndANarrowWorkspaceIsCentred)
{
    sDEObject* p = page(19, 10, 1);
    layout.xResolution = layout.yResolution = 40;
    layout.margin = 0.5;
    // A starting zoom that differs from the expected one, so the check below fails if the fit
    // leaves it untouched.
    layout.zoom = 3;
    layout.page = p;
    ASSERT_EQ(lay(0x1, 800, 2000), 0);
    EXPECT_DOUBLE_EQ(layout.zoom, 1.0) << "(800 / 40 - 1) / 19";
    // The page's box starts one margin (20 pixels) in; the shown page, narrower and lower than the
    // window, is centred in it.
    EXPECT_EQ(layout.xOffset, 20 - (800 - 760) / 2);
    EXPECT_EQ(layout.yOffset, 20 - (2000 - 400) / 2);
}

TEST_F(WorkspaceLayoutTest, AViewShownAloneHasTheOnlyBox)
{
    page(20, 20, 1);
    sDEObject* view = make(id::view);
    DEViewValues values{12, 8, 3, 4, false};
    DEProcessMessage(view, id::set_view_values, &values);
    layout.view = view;
    layout.margin = 1;
    ASSERT_EQ(lay(0x4), 0);
    // The page gets no box, and the view's own position, 3 and 4, is ignored: its box starts one
    // margin in, at 10, 10.
    EXPECT_EQ(children(), (std::vector<Placed>{{view, 10, 10, 120, 80}}));
    EXPECT_EQ(layout.width, 140);
}

TEST_F(WorkspaceLayoutTest, ViewsOfNoPageStandAtTheLeftEdge)
{
    sDEObject* p = page(20, 20, 1);
    sDEObject* listed = make(id::view);
    // Being listed in a page's views is what keeps this view out of the layout below.
    DESetAttribute(p, id::views, 1, &listed);
    sDEObject* orphan = make(id::view);
    DEViewValues values{40, 10, 5, 2, false};
    DEProcessMessage(orphan, id::set_view_values, &values);
    sDEObject* leftOut = make(id::view);
    DESetObjectStateBits(leftOut, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);

    layout.boxes = DECreateBoxHierarchy(0, 0, 100, 100, documentObject, nullptr);
    DEElementsLayout elements{layout.boxes, 10, 10};
    EXPECT_TRUE(layoutOrphelinViews(documentObject, &elements));
    // The view's vertical position counts, 2 * 10 = 20, but its horizontal position of 5 does not:
    // the box stands at 0.
    EXPECT_EQ(children(), (std::vector<Placed>{{orphan, 0, 20, 400, 100}}));
    EXPECT_EQ(layout.boxes->width, 400) << "the parent takes the widest view's width";

    // With the last eligible view left out too, nothing remains to place and the result turns
    // false.
    DESetObjectStateBits(orphan, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    DEBoxHierarchy* second = DECreateBoxHierarchy(0, 0, 100, 100, documentObject, nullptr);
    DEElementsLayout none{second, 10, 10};
    EXPECT_FALSE(layoutOrphelinViews(documentObject, &none));
    // This hierarchy was never stored in the layout, so TearDown would not release it.
    DEDestroyBoxHierarchy(second);
}

using PagesAndViewsTest = InterfaceTest;

TEST_F(PagesAndViewsTest, RemovingThePageRemovesItsViewsAndTheActivePage)
{
    sDEObject* p = make(id::page);
    sDEObject* view = make(id::view);
    DESetAttribute(p, id::views, 1, &view);
    ASSERT_EQ(document->getActivePage(), p);
    ASSERT_EQ(document->getActiveView(), view);
    document->removePage(p);
    EXPECT_TRUE(members(documentObject, id::page).empty());
    EXPECT_TRUE(members(documentObject, id::view).empty());
    // Reads the attribute itself, to show that no reference to the removed page stays behind.
    EXPECT_EQ(DELookupAttributeElement(documentObject, id::active_page, 0, 1, id::page), nullptr);
}

TEST_F(PagesAndViewsTest, AnEventMakesThePageAndViewUnderThePointerActive)
{
    sDEObject* first = make(id::page);
    sDEObject* firstView = make(id::view);
    DESetAttribute(first, id::views, 1, &firstView);
    sDEObject* second = make(id::page);
    sDEObject* secondView = make(id::view);
    DESetAttribute(second, id::views, 1, &secondView);
    ASSERT_EQ(document->getActiveView(), firstView);
    // Drops the messages recorded during the setup, so that the count at the end covers just the
    // two input events.
    forgetReceived();

    DEBoxHierarchy pageBox{0, 0, 100, 100, second, nullptr, nullptr, nullptr};
    // The view's box links to the page's box. Both live on the stack and are not passed to
    // DEDestroyBoxHierarchy.
    DEBoxHierarchy viewBox{10, 10, 50, 50, secondView, nullptr, nullptr, &pageBox};
    DEInputEvent move{};
    move.kind = 3;
    move.viewBox = &viewBox;
    DEProcessMessage(documentObject, id::process_input_event, &move);
    EXPECT_EQ(document->getActiveView(), firstView) << "a pointer move changes nothing";

    DEInputEvent click = move;
    click.kind = 1;
    DEProcessMessage(documentObject, id::process_input_event, &click);
    EXPECT_EQ(document->getActiveView(), secondView);
    EXPECT_EQ(document->getActivePage(), second);
    // One notification in total: the move sends none, and the click sends a single one although
    // both page and view change.
    EXPECT_EQ(receivedBy(application, id::notify_layout_active_changed).size(), 1u);
}

} // namespace
} // namespace ui::test
