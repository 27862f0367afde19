// A view's deletion and a page's removal on a new document: what goes with a view, what stays
// because something else still uses it, and a file whose view lost its layer opened drawn.
#include "new-document-fixture.h"

#include <string>
#include <vector>

namespace ui::test {
namespace {

class ViewDeletionTest : public NewDocumentTest {
protected:
    std::size_t count(int classId) const { return membersOf(classId).size(); }

    // The objects that turn and show a 3D view: balls, their transformations and lenses.
    struct Counts {
        std::size_t balls, transformations, lenses, points, histories;
        friend bool operator==(const Counts&, const Counts&) = default;
    };
    Counts counts() const
    {
        return {count(geometry::free_crystal_ball3), count(geometry::transfo3), count(geometry::lens), count(geometry::point3),
                count(id::history)};
    }
};

// Each kind of view, deleted from a page whose other view shows the page's default layer: it takes
// what it alone used and leaves the layer, which the other view still shows; Undo brings it back
// whole and Redo takes it again.
TEST_F(ViewDeletionTest, AViewGoesWithWhatItAloneUsedAndLeavesThePagesLayer)
{
    const struct {
        const char* kind;
        bool history;
        bool centred;
    } cases[] = {{"construction history", true, false}, {"3D view", false, false}, {"centred 3D view", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        sDEObject* layer = defaultLayer(page);
        ASSERT_NE(layer, nullptr);
        const Counts before = counts();
        sDEObject* added = insertedView(c.history ? historyTemplate : viewTemplate);
        ASSERT_NE(added, nullptr);
        if (c.centred) {
            DESetAttribute(documentObject, id::active_view, 1, &added);
            centreOn(membersOf(geometry::plane3).at(0));
            ASSERT_EQ(DEGetOwner(centreOf(added)), documentObject) << "centring moves the centre into the document";
        }
        ASSERT_TRUE(isWhole());
        const Counts with = counts();

        selectView(added);
        ASSERT_EQ(activate(L"edit_delete_menu"), 1);
        EXPECT_EQ(defaultLayer(page), layer) << "the page keeps its layer";
        EXPECT_EQ(layersOf(view), std::vector<sDEObject*>{layer}) << "and its other view shows it";
        EXPECT_EQ(counts(), before) << "what the view alone used goes with it";
        EXPECT_TRUE(isWhole());

        ASSERT_EQ(stack(1, 1), 1);
        EXPECT_EQ(counts(), with) << "Undo brings the view back whole";
        EXPECT_TRUE(isWhole());
        ASSERT_EQ(stack(2, 1), 1);
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(layersOf(view), std::vector<sDEObject*>{layer});
        EXPECT_TRUE(isWhole());
        DESetAttribute(documentObject, id::active_view, 1, &view);
    }
}

// Select All takes every object a view shows; the centre that centring moved out of the crystal
// ball is none the user made: it stays out of the selection, and Delete or Cut leave the view its
// ball, the transformation the ball drives and its centre.
TEST_F(ViewDeletionTest, SelectAllThenDeleteOrCutAfterCentringLeaveTheViewTurningAboutItsCentre)
{
    freePoint(1, 2, 0);
    ASSERT_EQ(document->markRecoveryState(true), 1);
    for (const wchar_t* command : {L"edit_delete_menu", L"edit_cut_menu"}) {
        SCOPED_TRACE(std::wstring(command));
        sDEObject* plane = membersOf(geometry::plane3).at(0);
        sDEObject* point = DEGetAttributeElement(membersOf(geometry::free_point_in_space3).at(0), geometry::out_point, 0);
        centreOn(point);
        sDEObject* centre = centreOf(view);
        ASSERT_EQ(DEGetOwner(centre), documentObject);
        EXPECT_TRUE(isAt(centre, {1, 2, 0}));

        ASSERT_EQ(activate(L"select_all_menu"), 1);
        const std::vector<sDEObject*> selected = set(1);
        EXPECT_NE(std::ranges::find(selected, plane), selected.end()) << "Select All takes what the view shows";
        EXPECT_EQ(std::ranges::find(selected, centre), selected.end()) << "but not the view's centre";
        ASSERT_EQ(activate(command), 1);
        EXPECT_TRUE(membersOf(geometry::free_point_in_space3).empty()) << "the selection goes";
        EXPECT_EQ(centreOf(view), centre);
        EXPECT_TRUE(isWhole());
        sDEObject* projection = DEGetAttributeElement(view, id::projection, 0);
        ASSERT_NE(projection, nullptr);
        EXPECT_TRUE(DEGetObjectStateBits(projection, DE_STATE_DEFINED)) << "the ball drives the view's projection";
        ASSERT_EQ(stack(1, 1), 1);
        ASSERT_EQ(membersOf(geometry::free_point_in_space3).size(), 1u) << "Undo brings the point back";
    }
}

// A view dragged over from another page shows that page's layer: removing its own page takes the
// view, not the layer that the other page's view shows and its objects are drawn on.
TEST_F(ViewDeletionTest, RemovingAPageLeavesTheLayerOfAnotherPageThatItsViewShowed)
{
    sDEObject* layer = defaultLayer(page);
    sDEObject* other = DECreateObject(id::page, documentObject, nullptr);
    read(other, "<layer><object_id>default_layer</object_id><value>3</value></layer>");
    DEPageInfo size{21.0, 29.7, 2, nullptr, nullptr};
    DEProcessMessage(other, id::set_page_info, &size);
    sDEObject* moved = insertedView(viewTemplate);
    ASSERT_EQ(layersOf(moved), std::vector<sDEObject*>{layer});
    DESetAttribute(page, id::views, 1, &view);
    DESetAttribute(other, id::views, 1, &moved);
    DESetAttribute(documentObject, id::active_page, 1, &other);
    ASSERT_EQ(document->markRecoveryState(true), 1);
    const std::size_t balls = count(geometry::free_crystal_ball3);

    ASSERT_EQ(activate(L"document_remove_page_menu"), 1);
    EXPECT_EQ(membersOf(id::page), std::vector<sDEObject*>{page});
    EXPECT_EQ(defaultLayer(page), layer);
    EXPECT_EQ(layersOf(view), std::vector<sDEObject*>{layer});
    EXPECT_EQ(count(geometry::free_crystal_ball3), balls - 1);
    EXPECT_TRUE(isWhole());
    for (int which : {1, 2}) {
        ASSERT_EQ(stack(which, 1), 1);
        EXPECT_EQ(defaultLayer(page), layer) << which;
        EXPECT_EQ(layersOf(view), std::vector<sDEObject*>{layer}) << which;
        EXPECT_TRUE(isWhole()) << which;
    }
}

// Files saved while the deletion of a view took its page's layer hold a 3D view that shows no
// layer: opened, it shows its page's default layer again, made anew when the page lost it.
TEST_F(ViewDeletionTest, AViewThatLostItsLayerShowsThePagesDefaultLayerWhenTheFileIsRead)
{
    const struct {
        const char* file;
        bool pageKeepsItsLayer;
    } cases[] = {{"the page lost its layer", false}, {"only the view lost it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.pageKeepsItsLayer)
            DEClearAttribute(view, id::layers);
        else
            DEDestroyObject(defaultLayer(page));
        ASSERT_TRUE(layersOf(view).empty());
        DEProcessMessage(documentObject, id::queue_document_tasks, nullptr);
        DEProcessTasks(0);
        sDEObject* layer = defaultLayer(page);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layersOf(view), std::vector<sDEObject*>{layer});
        int number = 0;
        ASSERT_EQ(DEProcessMessage(layer, de::id::get_int_value, &number), 1);
        sDEObject* hidden = DEGetMemberByID(page, DEGetStringIndex(L"hidden_layer", 0));
        int hiddenNumber = 0;
        ASSERT_EQ(DEProcessMessage(hidden, de::id::get_int_value, &hiddenNumber), 1);
        EXPECT_NE(number, hiddenNumber) << "a number of its own";
    }
}

} // namespace
} // namespace ui::test
