// Undo and redo by delta trees on a document of free points, and the modified flag that follows
// the undo depth at which the document was last saved.
#include "geometry-document-fixture.h"
#include "new-document-fixture.h"

#include "events/event-target.h"

#include "de-test/scripted-classes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ui::test {
namespace {

// A window of the tests that records the views the page lists each time it is asked to lay the
// document out again.
constexpr int layoutWindow = 7140;

class UndoTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        point = freePoint(0, 0, 0);
        DEProcessTasks(0);
        ASSERT_EQ(document->markRecoveryState(true), 1) << "the baseline";
    }

    // Moves the point and records the change.
    void moveTo(double x)
    {
        double xyz[3] = {x, 0, 0};
        ASSERT_EQ(DEProcessMessage(DEGetControllingRelation(point), geometry::set_affine_double_coordinates, xyz), 1);
        DEProcessTasks(0);
        ASSERT_EQ(DEProcessMessage(documentObject, id::mark_document_recovery_state, nullptr), 1);
    }

    int stack(int message, int which, int count = 0)
    {
        DEUndoRedoData data{which, count};
        int answer = DEProcessMessage(documentObject, message, &data);
        DEProcessTasks(0);
        return answer;
    }

    double x() { return position(point)[0]; }

    double scale() { return document->mDocumentValues.displayScale; }

    // As the scale commands do: the values set, the document marked modified, no step recorded.
    void zoom(double scale)
    {
        DEDocumentValues values = document->mDocumentValues;
        values.displayScale = scale;
        ASSERT_EQ(DEProcessMessage(documentObject, id::set_document_values, &values), 1);
        DEProcessMessage(documentObject, id::set_document_dirty, reinterpret_cast<void*>(1));
    }

    void save() { DEProcessMessage(documentObject, id::set_document_dirty, nullptr); }

    static std::wstring xmlOf(sDETreeRep* tree)
    {
        std::wstring xml;
        DEOutStreamToString toXml(xml);
        sDEOutStream stream = toXml.stream();
        EXPECT_EQ(DESerializeTreeRep(tree, &stream), 1);
        return xml;
    }

    // The document's text as Save writes it.
    std::wstring savedText()
    {
        OwnedTree tree(DESerializeObject(documentObject));
        return xmlOf(tree.get());
    }

    void expectEachIdNamesOneMember()
    {
        for (sDEObject* member : membersOf(0)) {
            if (const int memberId = DEGetID(member)) {
                EXPECT_EQ(DEGetMemberByID(documentObject, memberId), member) << "the id " << memberId << " names two";
            }
        }
    }

    // Each free point's relation makes a point of its own.
    void expectFreePointsMakeTheirPoints()
    {
        for (sDEObject* relation : membersOf(geometry::free_point_in_space3)) {
            sDEObject* out = DEGetAttributeElement(relation, geometry::out_point, 0);
            ASSERT_NE(out, nullptr);
            EXPECT_TRUE(DEIsA(out, geometry::point3) > 0) << "a free point makes a " << DEGetString(DEGetClass(out));
            EXPECT_EQ(DEGetControllingRelation(out), relation);
        }
    }

    sDEObject* point = nullptr;
};

TEST_F(UndoTest, ARecordingWithoutChangeIsNoStep)
{
    EXPECT_EQ(document->markRecoveryState(true), 0);
    EXPECT_EQ(document->getUndoStackSize(), 0);
    EXPECT_FALSE(document->mDirty);
    moveTo(1);
    EXPECT_EQ(document->getUndoStackSize(), 1);
    EXPECT_TRUE(document->mDirty);
    EXPECT_EQ(document->markRecoveryState(true), 0);
    EXPECT_EQ(document->getUndoStackSize(), 1);
}

TEST_F(UndoTest, UndoAndRedoMoveStepsBetweenTheStacks)
{
    moveTo(1);
    moveTo(2);
    EXPECT_EQ(stack(id::operate_document_stack, 1, 3), 2) << "three asked, two done";
    EXPECT_NEAR(x(), 0, 1e-9);
    EXPECT_EQ(stack(id::get_document_stack_size, 2), 2);
    EXPECT_EQ(stack(id::operate_document_stack, 2, 1), 1);
    EXPECT_NEAR(x(), 1, 1e-9);
    EXPECT_EQ(stack(id::operate_document_stack, 1, 0), 0) << "none done, the state recorded afresh";
    EXPECT_EQ(document->markRecoveryState(true), 0);

    // A new step drops what could be redone.
    moveTo(5);
    EXPECT_EQ(stack(id::get_document_stack_size, 2), 0);
    EXPECT_EQ(stack(id::get_document_stack_size, 1), 2);
    EXPECT_EQ(stack(id::clear_document_stack, 1), 1);
    EXPECT_EQ(document->getUndoStackSize(), 0);

    EXPECT_EQ(stack(id::operate_document_stack, 3, 1), -1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::operate_document_stack, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"urd != 0"));
}

TEST_F(UndoTest, TheDocumentIsCleanAtTheSavedDepthUntilThatStateIsLost)
{
    moveTo(1);
    save();
    EXPECT_FALSE(document->mDirty);
    EXPECT_EQ(document->mSavedIndex, 1);
    moveTo(2);
    EXPECT_TRUE(document->mDirty);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_FALSE(document->mDirty) << "back at the saved depth";
    stack(id::operate_document_stack, 2, 1);
    EXPECT_TRUE(document->mDirty);

    // Saved at depth 2, undone to depth 1, then changed: the saved state cannot come back.
    save();
    EXPECT_EQ(document->mSavedIndex, 2);
    stack(id::operate_document_stack, 1, 1);
    moveTo(7);
    EXPECT_EQ(document->mSavedIndex, -1);
    for (int which : {1, 2, 1}) {
        stack(id::operate_document_stack, which, 1);
        EXPECT_TRUE(document->mDirty);
    }
}

TEST_F(UndoTest, SavingACleanDocumentKeepsTheSavedDepth)
{
    moveTo(1);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_FALSE(document->mDirty);
    EXPECT_EQ(document->mSavedIndex, 0);
    save();
    EXPECT_EQ(document->mSavedIndex, 0) << "nothing happens when the flag is already clear";
}

TEST_F(UndoTest, ADragIsRecordedWithoutMarkingTheDocumentModified)
{
    Event begin = over(dragBeginEvent, {point}, 0, 0);
    ASSERT_EQ(send(begin), 1);
    Event step = over(dragStepEvent, {}, 3, 0);
    ASSERT_EQ(send(step), 1);
    DEProcessTasks(0);
    Event end = over(dragEndEvent, {}, 3, 0);
    EXPECT_EQ(send(end), 4);
    EXPECT_EQ(document->getUndoStackSize(), 1);
    EXPECT_FALSE(document->mDirty);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_NEAR(x(), 0, 1e-9);
}

TEST_F(UndoTest, ADeltaThatCannotBeBuiltIsReportedAndChangesNothing)
{
    moveTo(1);
    document->mLastState.reset(DECreateTreeRep(7999, nullptr));
    EXPECT_EQ(document->markRecoveryState(true), -1);
    EXPECT_EQ(document->getUndoStackSize(), 1);
    bool warned = false;
    for (const std::wstring& m : console.messages)
        warned = warned || m == L"<2>An error occured during undo/redo operation.";
    EXPECT_TRUE(warned);
    EXPECT_EQ(document->recoverLastState(), -1);
}

TEST_F(UndoTest, RecoveringTakesTheDocumentBackWithoutTouchingTheStacks)
{
    moveTo(1);
    double xyz[3] = {4, 0, 0};
    DEProcessMessage(DEGetControllingRelation(point), geometry::set_affine_double_coordinates, xyz);
    DEProcessTasks(0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::recover_last_document_state, nullptr), 1);
    DEProcessTasks(0);
    EXPECT_NEAR(x(), 1, 1e-9);
    EXPECT_EQ(document->getUndoStackSize(), 1);
    EXPECT_EQ(document->recoverLastState(), 0) << "nothing left to take back";
}

// A point a tool made and kept for its next step (a label typed while picking, say) is not in the
// last state: taking a preview back ends the step instead of destroying the point under the tool,
// whose next event would read it.
TEST_F(UndoTest, RecoveringEndsAToolsUnfinishedStepBeforeTakingItsObjectsAway)
{
    sDEObject* made = freePoint(2, 0, 0);
    for (sDEObject* object : {DEGetControllingRelation(made), made}) {
        DESetObjectStateBits(object, DE_STATE_LEFT_OUT | notCommittedBit, DE_STATE_LEFT_OUT | notCommittedBit);
        document->mTemporaryObjects.push_back(object);
    }
    document->pushToolState(false);
    DEProcessTasks(0);
    EXPECT_EQ(document->recoverLastState(), 0) << "the tool's point went with its step";
    EXPECT_TRUE(document->mTemporaryObjects.empty());
    EXPECT_TRUE(document->mToolStates.empty());
    document->applyToolState();
    EXPECT_NEAR(x(), 0, 1e-9);
}

// The view's crystal ball, turned between recordings, is no step of its own and no undo turns it
// back.
TEST_F(UndoTest, TheCrystalBallsTurnStaysOutOfTheRecordedSteps)
{
    sDEObject* ball = DECreateObject(geometry::free_crystal_ball3, documentObject, nullptr);
    sDEObject* projection = DECreateObject(geometry::transfo3, documentObject, nullptr);
    sDEObject* centre = DECreateObject(geometry::point3, ball, nullptr);
    DEAssignID(projection);
    DESetAttribute(ball, geometry::out_transfo, 1, &projection);
    DESetAttribute(ball, geometry::in_center, 1, &centre);
    DEProcessMessage(ball, de::id::link_attributes, nullptr);
    const double origin[4] = {0, 0, 0, 1};
    sMKPoint3* handle = nullptr;
    DEProcessMessage(centre, de::id::get_kernel_handle, &handle);
    DEGetMathKernelInstance()->SetPointDoubleCoordinates3(origin, handle);
    DEScheduleOperate(ball);
    DEProcessTasks(0);
    ASSERT_EQ(document->markRecoveryState(true), 1) << "a new ball comes with its output as a step";

    auto turnTo = [&](const wchar_t* degrees) {
        DEElement element{geometry::azimuth, degrees};
        ASSERT_EQ(DEProcessMessage(ball, de::id::parse_element, &element), 1);
        DEScheduleOperate(ball);
        DEProcessTasks(0);
    };
    auto matrix = [&] {
        sMKTransfo3* t = nullptr;
        DEProcessMessage(projection, de::id::get_kernel_handle, &t);
        std::array<double, 16> m{};
        DEGetMathKernelInstance()->GetTransfoDoubleMatrix3(t, m.data());
        return m;
    };
    turnTo(L"100");
    EXPECT_EQ(document->markRecoveryState(true), 0) << "a turn alone is no step";
    const auto turned = matrix();
    moveTo(1);
    turnTo(L"200");
    const auto turnedAgain = matrix();
    ASSERT_NE(turned, turnedAgain);
    EXPECT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    EXPECT_NEAR(x(), 0, 1e-9);
    EXPECT_EQ(matrix(), turnedAgain) << "Undo keeps the turn";
}

// A document whose 3D view turns by a crystal ball about a point the ball holds, as a new
// document's does, with the contextual menu's items; the application holds a template of the view
// for Insert View.
class ViewUndoTest : public UndoTest {
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        read(documentObject, viewText("document"));
        view3 = DEGetMemberByID(documentObject, DEGetStringIndex(L"document_view", 0));
        ASSERT_NE(view3, nullptr);
        DESetAttribute(page, id::views, 1, &view3);
        DESetAttribute(documentObject, id::active_page, 1, &page);
        DESetAttribute(documentObject, id::active_view, 1, &view3);
        ball = membersOf(geometry::free_crystal_ball3).at(0);
        read(documentObject, "<menu><object_id>document_context_menu</object_id></menu>"
                             "<menu><object_id>context_lock_menu</object_id></menu>"
                             "<menu><object_id>context_unlock_menu</object_id></menu>"
                             "<menu><object_id>style_render_hidden_parts_menu</object_id></menu>"
                             "<menu><object_id>context_center_current_view_on_selection_menu</object_id></menu>");
        // View templates are members of a plain object of the application, as Insert View finds them.
        sDEObject* templates = DECreateObject(de::id::object, application, nullptr);
        read(templates, viewText("template"));
        viewTemplate = DEGetMemberByID(templates, DEGetStringIndex(L"template_view", 0));
        ASSERT_NE(viewTemplate, nullptr);
        DEProcessTasks(0);
        ASSERT_EQ(document->markRecoveryState(true), 1) << "the view comes as a step";
        ASSERT_EQ(stack(id::clear_document_stack, 1), 1);
    }

    static std::string viewText(const std::string& name)
    {
        return "<transfo3><object_id>" + name + "_projection</object_id></transfo3>"
             + "<gview3><object_id>" + name + "_view</object_id><width>19</width><height>15</height>"
             + "<object_attributes><projection>" + name + "_projection</projection></object_attributes></gview3>"
             + "<free_crystal_ball3><azimuth>30</azimuth><elevation>20</elevation>"
             + "<point3><object_id>#1</object_id><value>(0,0,0,1)</value></point3>"
             + "<real><object_id>no_auto_rotate</object_id><value>0</value></real>"
             + "<real><object_id>normal_auto_rotate</object_id><value>2</value></real>"
             + "<object_attributes><out_transfo>" + name + "_projection</out_transfo><in_center>#1</in_center>"
             + "</object_attributes></free_crystal_ball3>";
    }

    // A point made and recorded as a step, with ids handed out to its point before its relation
    // when pointFirst is set.
    sDEObject* madePoint(double x, double y, bool pointFirst = false)
    {
        sDEObject* made = freePoint(x, y, 0);
        if (pointFirst) {
            sDEObject* relation = DEGetControllingRelation(made);
            const int relationId = DEGetID(relation);
            DEAssignSpecificID(relation, DEGetID(made));
            DEAssignSpecificID(made, relationId);
        }
        DEProcessTasks(0);
        EXPECT_EQ(document->markRecoveryState(true), 1);
        return made;
    }

    std::vector<std::array<double, 3>> freePointPlaces()
    {
        std::vector<std::array<double, 3>> places;
        for (sDEObject* relation : membersOf(geometry::free_point_in_space3))
            places.push_back(position(DEGetAttributeElement(relation, geometry::out_point, 0)));
        std::ranges::sort(places);
        return places;
    }

    int activate(const wchar_t* key)
    {
        DEMenuActivated info{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), nullptr};
        return DEProcessMessage(documentObject, id::notify_menu_activated, &info);
    }

    // A press of the secondary button on the object, as the rendering area hands it to the
    // document, which opens the contextual menu.
    void rightPress(sDEObject* object)
    {
        Event e = over(clickEvent, {object}, 0, 0, 0x2);
        e.pv.n = e.pv.nMax = 1;
        e.pv.entries = e.entries.data();
        e.event.pickVector = &e.pv;
        DEProcessManipulatorInput input{&e.event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
        ASSERT_EQ(DEProcessMessage(documentObject, de::id::process_manipulator_input, &input), 1);
    }

    void centreOn(sDEObject* object)
    {
        document->clearDocumentSet(1);
        document->insertInDocumentSet(1, object);
        ASSERT_EQ(activate(L"context_center_current_view_on_selection_menu"), 1);
        DEProcessTasks(0);
    }

    sDEObject* view3 = nullptr;
    sDEObject* ball = nullptr;
    sDEObject* viewTemplate = nullptr;
};

// Insert View brings a view with its crystal ball and the transformation the ball drives, with ids
// the document never gave, not those of points deleted before. Undo takes the three away, and the
// Undo of the deletion makes the points again with their ids, each naming one object; Redo brings
// the view back with its ball.
TEST_F(ViewUndoTest, UndoOfInsertViewTakesItsBallAwayAndTheDeletedPointsComeBackWithTheirIds)
{
    std::vector<sDEObject*> points;
    std::vector<int> deletedIds;
    for (double x : {1.0, 2.0, 3.0, 4.0})
        points.push_back(madePoint(x, 0));
    const std::vector<std::array<double, 3>> places = freePointPlaces();
    const std::size_t balls = membersOf(geometry::free_crystal_ball3).size();
    const std::size_t transformations = membersOf(geometry::transfo3).size();
    for (sDEObject* made : points)
        for (sDEObject* object : {DEGetControllingRelation(made), made}) {
            deletedIds.push_back(DEGetID(object));
            DEDestroyObject(object);
        }
    ASSERT_EQ(document->markRecoveryState(true), 1);

    const std::vector<sDEObject*> before = membersOf(0);
    ASSERT_EQ(document->insertView(viewTemplate), 1);
    DEProcessTasks(0);
    ASSERT_EQ(membersOf(geometry::free_crystal_ball3).size(), balls + 1);
    bool reused = false;
    for (sDEObject* member : membersOf(0))
        reused = reused || (std::ranges::find(before, member) == before.end()
                            && std::ranges::find(deletedIds, DEGetID(member)) != deletedIds.end());
    EXPECT_FALSE(reused) << "the inserted view's objects take the deleted points' ids";

    ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    EXPECT_EQ(membersOf(geometry::free_crystal_ball3).size(), balls) << "Undo of Insert View leaves its ball";
    EXPECT_EQ(membersOf(geometry::transfo3).size(), transformations) << "Undo of Insert View leaves a transformation";
    ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    expectEachIdNamesOneMember();
    expectFreePointsMakeTheirPoints();
    EXPECT_EQ(freePointPlaces(), places);

    ASSERT_EQ(stack(id::operate_document_stack, 2, 2), 2);
    const std::vector<sDEObject*> balled = membersOf(geometry::free_crystal_ball3);
    ASSERT_EQ(balled.size(), balls + 1);
    for (sDEObject* each : balled) {
        sDEObject* output = DEGetAttributeElement(each, geometry::out_transfo, 0);
        ASSERT_NE(output, nullptr) << "Redo of Insert View brings back a ball without its transformation";
        EXPECT_EQ(DEGetControllingRelation(output), each);
    }
    for (sDEObject* shown : membersOf(id::gview3)) {
        sDEObject* projection = DEGetAttributeElement(shown, id::projection, 0);
        ASSERT_NE(projection, nullptr) << "a view without its projection";
        EXPECT_TRUE(DEIsA(DEGetControllingRelation(projection), geometry::free_crystal_ball3) > 0);
    }
    expectEachIdNamesOneMember();
}

// Centring the view moves its centre out of the crystal ball into the document with an id of its
// own, not one that the point an Undo took away had: Redo makes that point again with its ids, the
// point is back, and the view keeps its centre.
class CentreAfterUndoTest : public ViewUndoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CentreAfterUndoTest, RedoMakesThePointAgainAndTheViewKeepsItsCentre)
{
    sDEObject* a = madePoint(1, 2);
    sDEObject* b = madePoint(3, 4, GetParam());
    const int bIds[] = {DEGetID(DEGetControllingRelation(b)), DEGetID(b)};
    const std::vector<std::array<double, 3>> places = freePointPlaces();
    ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    centreOn(a);
    sDEObject* centre = DEGetAttributeElement(ball, geometry::in_center, 0);
    ASSERT_EQ(DEGetOwner(centre), documentObject);
    EXPECT_EQ(std::ranges::find(bIds, DEGetID(centre)), std::end(bIds)) << "the centre takes an id of B's";
    EXPECT_EQ(stack(id::get_document_stack_size, 2), 1) << "centring is no step";

    ASSERT_EQ(stack(id::operate_document_stack, 2, 1), 1);
    expectEachIdNamesOneMember();
    expectFreePointsMakeTheirPoints();
    EXPECT_EQ(freePointPlaces(), places);
    EXPECT_EQ(DEGetAttributeElement(ball, geometry::in_center, 0), centre) << "the view keeps its centre";
    EXPECT_EQ(DEGetControllingRelation(centre), nullptr);
    EXPECT_TRUE(isAt(centre, {1, 2, 0}));
}

INSTANTIATE_TEST_SUITE_P(IdOfBsPointOrRelation, CentreAfterUndoTest, ::testing::Bool());

// The contextual menu sets its items' states from the selection when a right press opens it: that
// changes nothing of the document, and Center View on Selection chosen from it, no step either,
// leaves what Redo gives.
TEST_F(ViewUndoTest, ARightPressRecordsNothingAndLeavesRedo)
{
    sDEObject* a = madePoint(1, 2);
    madePoint(3, 4);
    const std::vector<std::array<double, 3>> places = freePointPlaces();
    ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    rightPress(a);
    EXPECT_EQ(document->markRecoveryState(true), 0) << "a right press is no step";
    rightPress(a);
    centreOn(a);
    EXPECT_EQ(stack(id::get_document_stack_size, 2), 1) << "Redo stays";
    ASSERT_EQ(stack(id::operate_document_stack, 2, 1), 1);
    EXPECT_EQ(freePointPlaces(), places);
}

// Show Hidden Parts and a label font are written only while they are set: Undo takes either back,
// so that the document saves as it did before the command and is no longer modified.
TEST_F(ViewUndoTest, UndoTakesBackShowHiddenPartsAndALabelFont)
{
    // The application applies a style record to its active document as one step.
    const ScopedAnswer styles(id::application, de::id::engine_message_2136, [this](sDEObject*, void* data) {
        DEProcessMessage(documentObject, de::id::engine_message_2136, data);
        return DEProcessMessage(documentObject, id::mark_document_recovery_state, nullptr);
    });
    sDEObject* a = madePoint(1, 2);
    DEGraphicAttributesInfo font{};
    font.labelFont = DEFontInfo{L"Times", 14, 2};
    const struct {
        const char* what;
        std::function<int()> command;
    } cases[] = {
        {"Show Hidden Parts", [this] { return activate(L"style_render_hidden_parts_menu"); }},
        {"a label font", [this, &font] { return DEProcessMessage(application, de::id::engine_message_2136, &font); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        save();
        const std::wstring saved = savedText();
        document->clearDocumentSet(1);
        document->insertInDocumentSet(1, a);
        ASSERT_EQ(c.command(), 1);
        const std::wstring changed = savedText();
        ASSERT_NE(changed, saved);
        ASSERT_TRUE(document->mDirty);

        ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
        EXPECT_EQ(savedText(), saved);
        EXPECT_FALSE(document->mDirty);
        ASSERT_EQ(stack(id::operate_document_stack, 2, 1), 1);
        EXPECT_EQ(savedText(), changed);
        ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    }
}

// A document may hold the lowest ids there are. Points made afterwards still get ids that no
// object held, after the object of the lowest is deleted too, and Center View on Selection gives
// the centre it moves into the document an id of its own.
class LowestIdsTest : public ViewUndoTest, public ::testing::WithParamInterface<int> {};

TEST_P(LowestIdsTest, PointsMadeAfterwardsGetIdsAndTheViewCentresOnThem)
{
    read(documentObject, "<point3><object_id>" + std::to_string(GetParam()) + "</object_id><value>(0,0,0,1)</value></point3>");
    sDEObject* lowest = DEGetMemberByID(documentObject, GetParam());
    ASSERT_NE(lowest, nullptr);
    ASSERT_EQ(document->markRecoveryState(true), 1);
    std::vector<int> held{GetParam()};
    sDEObject* made = nullptr;
    for (int n = 0; n < 4; ++n) {
        if (n == 2) {
            DEDestroyObject(lowest);
            ASSERT_EQ(document->markRecoveryState(true), 1);
        }
        made = madePoint(n, 1);
        for (sDEObject* object : {made, DEGetControllingRelation(made)}) {
            ASSERT_NE(DEGetID(object), 0) << n;
            EXPECT_EQ(std::ranges::find(held, DEGetID(object)), held.end()) << n << ": an id held before";
            held.push_back(DEGetID(object));
        }
    }
    expectEachIdNamesOneMember();
    console.messages.clear();
    centreOn(made);
    EXPECT_EQ(console.errors(), std::vector<std::wstring>{});
    sDEObject* centre = DEGetAttributeElement(ball, geometry::in_center, 0);
    ASSERT_EQ(DEGetOwner(centre), documentObject);
    EXPECT_EQ(std::ranges::find(held, DEGetID(centre)), held.end());
    EXPECT_TRUE(isAt(centre, {3, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(LowestAndNextToLowest, LowestIdsTest, ::testing::Values(INT_MIN, INT_MIN + 1));

// Only undo's steps name members without ids by their place. A file whose object_id looks like
// one, at the end of the places there are, leaves its object without an id, reads as partial and
// moves no count of places: the next step with new members without ids and its Undo work.
TEST_F(ViewUndoTest, AFilesPlaceLikeIdLeavesTheNextStepsWithoutIdsWorking)
{
    const std::string file = "<object><point3><object_id>~2147483646." + std::to_string(geometry::point3)
                           + "</object_id><value>(1,2,3,1)</value></point3></object>";
    sDETreeRep* tree = DEParseTreeRepFromString(file.data(), file.size());
    ASSERT_NE(tree, nullptr);
    int status = DE_PARSE_COMPLETE;
    sDEObject* read = DEParseObjectChecked(tree->child, documentObject, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(status, DE_PARSE_PARTIAL);
    EXPECT_EQ(DEGetID(read), 0);
    ASSERT_EQ(document->markRecoveryState(true), 1);

    const std::size_t points = membersOf(geometry::point3).size();
    for (int n = 0; n < 3; ++n)
        ASSERT_NE(DECreateObject(geometry::point3, documentObject, nullptr), nullptr);
    ASSERT_EQ(document->markRecoveryState(true), 1) << "the step of the members without ids";
    ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    EXPECT_EQ(membersOf(geometry::point3).size(), points);
    ASSERT_EQ(stack(id::operate_document_stack, 2, 1), 1);
    EXPECT_EQ(membersOf(geometry::point3).size(), points + 3);
}

// A flick sets the view spinning and the replay palette cycles through the construction: neither
// is a step of its own, and neither stops when the next step is undone or redone.
TEST_F(ViewUndoTest, TheSpinAndTheReplaysCyclingStayOutOfTheNextStep)
{
    sDEObject* speed = DEGetMemberByID(ball, DEGetStringIndex(L"normal_auto_rotate", 0));
    ASSERT_NE(speed, nullptr);
    DEViewAttributes spinning{};
    spinning.autoRotation = speed;
    ASSERT_EQ(DEProcessMessage(view3, id::set_view_attributes, &spinning), 1);
    document->mReplayConstructionData.cycling = true;
    EXPECT_EQ(document->markRecoveryState(true), 0) << "a spin and the cycling are no step";
    moveTo(1);
    for (int which : {1, 2}) {
        ASSERT_EQ(stack(id::operate_document_stack, which, 1), 1);
        EXPECT_NEAR(x(), which == 1 ? 0 : 1, 1e-9);
        EXPECT_EQ(DEGetAttributeElement(view3, id::auto_rotate, 0), speed) << which;
        EXPECT_TRUE(document->mReplayConstructionData.cycling) << which;
    }
}

// The history pane makes the document's construction history, with the reference it finds it by,
// when it first shows the document: the next step does not carry them, so that its Undo leaves
// them under the pane.
TEST_F(UndoTest, TheHistoryThePaneMakesStaysThroughTheUndoOfTheNextStep)
{
    sDEObject* history = DECreateObject(id::history, documentObject, nullptr);
    DEAssignID(history);
    sDEObject* reference = DECreateObject(de::id::reference, documentObject, nullptr);
    DEAssignSpecificID(reference, DEGetStringIndex(L"history_data", 1));
    DESetAttribute(reference, de::id::reference_target, 1, &history);
    moveTo(1);
    for (int which : {1, 2}) {
        ASSERT_EQ(stack(id::operate_document_stack, which, 1), 1);
        EXPECT_NEAR(x(), which == 1 ? 0 : 1, 1e-9);
        ASSERT_EQ(membersOf(id::history), std::vector<sDEObject*>{history}) << which;
        ASSERT_EQ(membersOf(de::id::reference), std::vector<sDEObject*>{reference}) << which;
        EXPECT_EQ(DEDereference(reference), history);
    }
}

// A view taken away or brought back by a step is laid out from the page as the whole step left it,
// before any task runs: while the step removes the view its page still lists it, and a layout kept
// from then would hold the view after it is gone, under the pointer's next move.
TEST_F(UndoTest, TheLayoutFollowsAViewThatAStepTakesAwayOrBringsBack)
{
    ASSERT_TRUE(registerScripted<layoutWindow>(de::id::object));
    sDEObject* window = DECreateObject(layoutWindow, nullptr, nullptr);
    document->mDocumentWindow = window;
    std::vector<int> listed;
    const ScopedAnswer recording(layoutWindow, id::update_workspace_layout, [&](sDEObject*, void*) {
        listed.push_back(DEGetAttributeSize(page, id::views));
        return 0;
    });
    sDEObject* second = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* views[] = {view, second};
    DESetAttribute(page, id::views, 2, views);
    ASSERT_EQ(document->markRecoveryState(true), 1);

    const struct {
        int which, views;
    } steps[] = {{1, 1}, {2, 2}, {1, 1}};
    for (const auto& step : steps) {
        listed.clear();
        DEUndoRedoData data{step.which, 1};
        ASSERT_EQ(DEProcessMessage(documentObject, id::operate_document_stack, &data), 1);
        ASSERT_FALSE(listed.empty()) << step.which;
        EXPECT_EQ(listed.back(), step.views) << step.which;
        DEProcessTasks(0);
    }
    document->mDocumentWindow = nullptr;
    DEDestroyObject(window);
}

// The zoom is a way of looking at the document, which the scale and fit commands change without an
// undo step: a step made after one is undone and redone without it, and a preview taken back leaves
// it. The file holds it still.
TEST_F(UndoTest, TheDisplayScaleIsNoPartOfAStepButIsSaved)
{
    zoom(2.0);
    EXPECT_EQ(document->markRecoveryState(true), 0) << "a zoom alone is no step";
    EXPECT_EQ(DEProcessMessage(documentObject, id::recover_last_document_state, nullptr), 0);
    EXPECT_EQ(scale(), 2.0);
    moveTo(1);
    EXPECT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    EXPECT_NEAR(x(), 0, 1e-9);
    EXPECT_EQ(scale(), 2.0) << "Undo keeps the zoom";
    EXPECT_EQ(stack(id::operate_document_stack, 2, 1), 1);
    EXPECT_NEAR(x(), 1, 1e-9);
    EXPECT_EQ(scale(), 2.0) << "Redo keeps the zoom";

    OwnedTree saved(DESerializeObject(documentObject));
    ASSERT_NE(saved, nullptr);
    const auto elements = childrenOf(saved.get());
    EXPECT_NE(std::ranges::find(elements, std::pair<std::wstring, std::wstring>{L"display_scale", L"2.000"}),
              elements.end());
}

// The file holds the zoom that no step takes back: back at the saved depth, the document is clean
// only at the saved zoom, the one a save or the file read gave.
TEST_F(UndoTest, AZoomSinceTheSaveKeepsTheDocumentModifiedAtTheSavedDepth)
{
    moveTo(1);
    save();
    zoom(2.0);
    moveTo(2);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_TRUE(document->mDirty) << "at the saved depth with another zoom";
    zoom(1.0);
    stack(id::operate_document_stack, 2, 1);
    EXPECT_TRUE(document->mDirty);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_FALSE(document->mDirty) << "at the saved depth and zoom";

    zoom(2.0);
    save();
    stack(id::operate_document_stack, 1, 0);
    EXPECT_FALSE(document->mDirty) << "saved with its zoom";
    ASSERT_EQ(parseElement(documentObject, id::display_scale, L"3.000"), 1);
    stack(id::operate_document_stack, 1, 0);
    EXPECT_FALSE(document->mDirty) << "the zoom read from the file is the saved one";
}

// The root's child whose object_id is the name.
const sDETreeRep* elementNamed(const sDETreeRep* root, const std::wstring& name)
{
    for (const sDETreeRep* child = root->child; child; child = child->next)
        for (const auto& [key, text] : childrenOf(child))
            if (key == L"object_id" && text == name)
                return child;
    return nullptr;
}

// The text of an attribute of the root's child of that name.
std::wstring attributeOf(const sDETreeRep* root, const std::wstring& name, int attribute)
{
    const sDETreeRep* element = elementNamed(root, name);
    for (const sDETreeRep* child = element ? element->child : nullptr; child; child = child->next)
        if (child->id == de::id::object_attributes)
            for (const sDETreeRep* a = child->child; a; a = a->next)
                if (a->id == attribute)
                    return a->text ? a->text : L"";
    return L"(none)";
}

// A document whose toolbar reference names the application's full toolbar, saved so.
class ToolbarUndoTest : public UndoTest {
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        sDEObject* full = DECreateObject(id::toolbar, application, nullptr);
        fullReference = DECreateObject(de::id::reference, application, nullptr);
        DESetAttribute(fullReference, de::id::reference_target, 1, &full);
        DEAssignSpecificID(fullReference, DEGetStringIndex(L"default_document_toolbar", 1));
        reference = DECreateObject(de::id::reference, documentObject, nullptr);
        DEAssignSpecificID(reference, DEGetStringIndex(L"document_toolbar", 1));
        DESetAttribute(reference, de::id::reference_target, 1, &fullReference);
        ASSERT_EQ(DEProcessMessage(documentObject, id::set_document_toolbar, nullptr), 1);
        save();
    }

    // As OK in the toolbar dialog does: the document's toolbars and toolsets replaced by a toolbar of
    // its own, of toolsets with new ids, which the reference names and the document shows.
    void customize(int toolsetCount = 1)
    {
        for (int kind : {id::toolbar, id::toolset})
            for (sDEObject* old : membersOf(kind))
                DEDestroyObject(old);
        std::vector<sDEObject*> toolsets;
        for (int i = 0; i < toolsetCount; ++i) {
            sDEObject* toolset = DECreateObject(id::toolset, documentObject, nullptr);
            DEAssignID(toolset);
            DESetAttribute(toolset, id::tools, 1, &arrowTool);
            toolsets.push_back(toolset);
        }
        sDEObject* own = DECreateObject(id::toolbar, documentObject, nullptr);
        DEAssignSpecificID(own, DEGetStringIndex(L"embedded_toolbar", 1));
        DESetAttribute(own, id::toolsets, toolsetCount, toolsets.data());
        show(own);
    }

    // As Full Toolbar and Custom Toolbar do.
    void show(sDEObject* toolbar)
    {
        DESetAttribute(reference, de::id::reference_target, 1, &toolbar);
        DEProcessMessage(documentObject, id::reload_document_toolbar, nullptr);
        DEProcessMessage(documentObject, id::set_document_dirty, reinterpret_cast<void*>(1));
    }

    sDEObject* own() { return DEGetMemberByID(documentObject, DEGetStringIndex(L"embedded_toolbar", 0)); }

    // The toolbar the reference names, and whether the document shows a clone of it.
    sDEObject* named()
    {
        sDEObject* toolbar = DEDereference(reference);
        sDEObject* shown = document->mToolbar;
        const bool clone = shown && shown != toolbar && DEGetObjectStateBits(shown, DE_STATE_LEFT_OUT) != 0
                        && DEGetAttributeSize(shown, id::toolsets) == DEGetAttributeSize(toolbar, id::toolsets);
        return clone ? toolbar : nullptr;
    }

    sDEObject* fullReference = nullptr;
    sDEObject* reference = nullptr;
};

// The document's own toolbar is changed by the toolbar commands without an undo step: a step made
// after one is undone and redone without it, as is a preview taken back, and neither leaves the
// reference without its toolbar. The file holds the toolbar and the reference still.
TEST_F(ToolbarUndoTest, TheToolbarIsNoPartOfAStepButIsSaved)
{
    customize();
    sDEObject* toolset = DEGetAttributeElement(own(), id::toolsets, 0);
    EXPECT_EQ(document->markRecoveryState(true), 0) << "a toolbar alone is no step";
    EXPECT_EQ(DEProcessMessage(documentObject, id::recover_last_document_state, nullptr), 0);
    EXPECT_EQ(named(), own());
    moveTo(1);
    for (int which : {1, 2}) {
        EXPECT_EQ(stack(id::operate_document_stack, which, 1), 1);
        EXPECT_NEAR(x(), which == 1 ? 0 : 1, 1e-9);
        ASSERT_NE(own(), nullptr);
        EXPECT_EQ(named(), own()) << "the toolbar shown is the one named";
        EXPECT_EQ(DEGetAttributeElement(own(), id::toolsets, 0), toolset);
        EXPECT_EQ(DEGetAttributeElement(toolset, id::tools, 0), arrowTool);
    }

    show(fullReference);
    moveTo(2);
    EXPECT_EQ(stack(id::operate_document_stack, 1, 1), 1);
    EXPECT_EQ(named(), DEDereference(fullReference));
    ASSERT_NE(own(), nullptr) << "the document keeps its own toolbar";
    // The file names the full toolbar and holds the document's own one with its toolset.
    OwnedTree saved(DESerializeObject(documentObject));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(attributeOf(saved.get(), L"document_toolbar", de::id::reference_target), L"../default_document_toolbar");
    const sDETreeRep* written = elementNamed(saved.get(), attributeOf(saved.get(), L"embedded_toolbar", id::toolsets));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->id, id::toolset);
}

// The file holds the toolbar that no step takes back: back at the saved depth, the document is
// clean only with the toolbar it was saved with.
TEST_F(ToolbarUndoTest, AToolbarSinceTheSaveKeepsTheDocumentModifiedAtTheSavedDepth)
{
    moveTo(1);
    save();
    customize();
    moveTo(2);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_TRUE(document->mDirty) << "at the saved depth with a toolbar of its own";

    save();
    show(fullReference);
    stack(id::operate_document_stack, 2, 1);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_TRUE(document->mDirty) << "at the saved depth with the full toolbar";
    show(own());
    stack(id::operate_document_stack, 2, 1);
    EXPECT_TRUE(document->mDirty);
    stack(id::operate_document_stack, 1, 1);
    EXPECT_FALSE(document->mDirty) << "at the saved depth with the saved toolbar";
}

// What the modified flag compares of the toolbar is what the document's serialisation holds of
// it, in member order: the toolbars, the toolsets, one named by its place among them, and the
// reference that names the toolbar shown; not the copy the document shows, which is never written.
TEST_F(ToolbarUndoTest, TheToolbarComparedIsWhatTheSerialisationHoldsOfIt)
{
    customize(2);
    DECreateObject(id::toolset, documentObject, nullptr);
    OwnedTree whole(DESerializeObjectForUndo(documentObject));
    ASSERT_NE(whole, nullptr);
    for (sDETreeRep** link = &whole->child; *link;) {
        sDETreeRep* child = *link;
        const auto elements = childrenOf(child);
        const bool named = !elements.empty()
                        && elements.front() == std::pair<std::wstring, std::wstring>{L"object_id", L"document_toolbar"};
        if (child->id == id::toolbar || child->id == id::toolset || (child->id == de::id::reference && named)) {
            link = &child->next;
            continue;
        }
        *link = child->next;
        child->next = nullptr;
        DEDestroyTreeRep(child);
    }
    const OwnedTree compared = document->toolbarState();
    ASSERT_NE(compared, nullptr);
    EXPECT_EQ(xmlOf(compared.get()), xmlOf(whole.get()));
    EXPECT_NE(xmlOf(whole.get()).find(L"~"), std::wstring::npos) << "a toolset is named by its place";
}

// New toolsets take the lowest ids that no member holds, which may be the ids of objects that an
// undone step took away or a step made them lose: made again by Redo or Undo, those objects get
// their own ids back and keep their links, and the toolsets keep theirs apart.
TEST_F(ToolbarUndoTest, ObjectsMadeAgainAfterCustomizingGetTheirIdsBackFromTheToolsets)
{
    auto freePoints = [&] { return membersOf(geometry::free_point_in_space3).size(); };
    const struct {
        const char* sequence;
        bool deleted;
        int which;
    } cases[] = {{"point, Undo, Customize, Redo", false, 2}, {"point, deletion, Customize, Undo", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        sDEObject* made = freePoint(3, 0, 0);
        DEProcessTasks(0);
        ASSERT_EQ(document->markRecoveryState(true), 1);
        const std::size_t withIt = freePoints();
        if (c.deleted) {
            DEDestroyObject(DEGetControllingRelation(made));
            DEDestroyObject(made);
            ASSERT_EQ(document->markRecoveryState(true), 1);
        } else {
            ASSERT_EQ(stack(id::operate_document_stack, 1, 1), 1);
        }
        customize(3);
        ASSERT_EQ(stack(id::operate_document_stack, c.which, 1), 1);
        ASSERT_EQ(freePoints(), withIt);

        expectEachIdNamesOneMember();
        expectFreePointsMakeTheirPoints();
        ASSERT_NE(own(), nullptr);
        ASSERT_EQ(DEGetAttributeSize(own(), id::toolsets), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(DEIsA(DEGetAttributeElement(own(), id::toolsets, i), id::toolset) > 0);
    }
}


// A running animation moves on by itself, from starting to running: the next step does not carry
// that state, or its Undo would set the animation back to starting, whose clocks start again.
TEST_F(UndoTest, TheAnimationsStateStaysOutOfTheSteps)
{
    auto setAnimation = [&](int state) {
        ASSERT_EQ(DEProcessMessage(documentObject, id::set_document_animation_data, &state), 1);
    };
    auto animation = [&] {
        int state = -1;
        DEProcessMessage(documentObject, id::get_document_animation_data, &state);
        return state;
    };
    setAnimation(1);
    EXPECT_EQ(document->markRecoveryState(true), 0) << "Start is no step";
    setAnimation(2);
    moveTo(1);
    for (int which : {1, 2}) {
        ASSERT_EQ(stack(id::operate_document_stack, which, 1), 1);
        EXPECT_NEAR(x(), which == 1 ? 0 : 1, 1e-9);
        EXPECT_EQ(animation(), 2) << which;
    }
}

class ViewDeletionUndoTest : public NewDocumentTest {
protected:
    sDEObject* pointMadeAt(double x, double y)
    {
        sDEObject* made = freePoint(x, y, 0);
        DEProcessTasks(0);
        EXPECT_EQ(document->markRecoveryState(true), 1);
        return made;
    }

    void deleteObject(sDEObject* object)
    {
        document->clearDocumentSet(3);
        document->clearDocumentSet(1);
        document->insertInDocumentSet(1, object);
        ASSERT_EQ(activate(L"edit_delete_menu"), 1);
    }

    void deleteView(sDEObject* shown)
    {
        selectView(shown);
        ASSERT_EQ(activate(L"edit_delete_menu"), 1);
    }

    std::array<double, 16> matrixOf(sDEObject* shown)
    {
        sMKTransfo3* t = nullptr;
        DEProcessMessage(DEGetAttributeElement(shown, id::projection, 0), de::id::get_kernel_handle, &t);
        std::array<double, 16> m{};
        mk->GetTransfoDoubleMatrix3(t, m.data());
        return m;
    }
};

// A centre moved out of the ball after a deletion, a point made, the view deleted, then Undo and
// Redo back and forth across all of it: the view comes back with a ball that has its centre, and no
// id names two objects.
TEST_F(ViewDeletionUndoTest, UndoAndRedoAcrossACentringBringTheViewBackWithItsCentre)
{
    sDEObject* a = pointMadeAt(1, 2);
    sDEObject* b = pointMadeAt(3, 4);
    deleteObject(b);
    centreOn(a);
    pointMadeAt(5, 6);
    deleteView(view);
    ASSERT_TRUE(membersOf(id::gview3).empty());
    ASSERT_EQ(stack(1, 3), 3);
    ASSERT_TRUE(isWhole());
    ASSERT_EQ(stack(2, 3), 3);
    ASSERT_TRUE(isWhole());
    ASSERT_EQ(stack(1, 1), 1);
    ASSERT_EQ(membersOf(id::gview3).size(), 1u);
    EXPECT_TRUE(isWhole());
    sDEObject* centre = centreOf(membersOf(id::gview3).at(0));
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(isAt(centre, {1, 2, 0}));
}

// Two views whose balls carry no id, as files written elsewhere have them: deleting the first and
// undoing leaves each ball its own view, transformation and centre.
TEST_F(ViewDeletionUndoTest, BallsWithoutIdsArePairedWithTheirOwnViews)
{
    sDEObject* second = insertedView(viewTemplate);
    for (sDEObject* shown : {view, second}) {
        OwnedObjectSet inputs = newObjectSet();
        DEInsertObjectInSet(inputs.get(), shown);
        DEExtendSetToInputs(inputs.get(), 1, documentObject);
        for (sDEObject* object : objectsIn(inputs.get()))
            if (DEGetOwner(object) == documentObject && !isA(object, de::id::layer))
                DEAssignSpecificID(object, 0);
    }
    ASSERT_EQ(DEGetID(ballOf(view)), 0);
    ASSERT_EQ(DEGetID(ballOf(second)), 0);
    DESetAttribute(documentObject, id::active_view, 1, &second);
    centreOn(membersOf(geometry::plane3).at(0));
    ASSERT_EQ(document->markRecoveryState(true), 0);
    const auto secondMatrix = matrixOf(second);

    deleteView(view);
    ASSERT_EQ(membersOf(id::gview3), std::vector<sDEObject*>{second});
    EXPECT_TRUE(isWhole());
    for (int which : {1, 2, 1}) {
        ASSERT_EQ(stack(which, 1), 1);
        EXPECT_TRUE(isWhole()) << which;
        EXPECT_EQ(matrixOf(second), secondMatrix) << which;
        EXPECT_EQ(membersOf(id::gview3).size(), which == 1 ? 2u : 1u);
    }
}

// A view turned or centred, with or without a recording, and then deleted comes back with Undo as
// it was when it was deleted, not as the last step before found it.
TEST_F(ViewDeletionUndoTest, UndoOfADeletionBringsTheViewBackTurnedAndCentredAsItWas)
{
    const struct {
        const char* change;
        bool recorded;
        bool centred;
    } cases[] = {{"a drag's turn, recorded", true, false}, {"a spin's turn", false, false}, {"a centring", true, true}};
    sDEObject* plane = membersOf(geometry::plane3).at(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        sDEObject* shown = insertedView(viewTemplate);
        DESetAttribute(documentObject, id::active_view, 1, &shown);
        pointMadeAt(1, 1);
        if (c.centred) {
            centreOn(membersOf(geometry::point3).back());
        } else {
            DEElement turn{geometry::azimuth, L"123"};
            ASSERT_EQ(DEProcessMessage(ballOf(shown), de::id::parse_element, &turn), 1);
            DEScheduleOperate(ballOf(shown));
            DEProcessTasks(0);
        }
        if (c.recorded) {
            ASSERT_EQ(document->markRecoveryState(true), 0) << "a way of looking is no step";
        }
        const auto turned = matrixOf(shown);
        deleteView(shown);
        ASSERT_EQ(stack(1, 1), 1);
        const std::vector<sDEObject*> views = membersOf(id::gview3);
        ASSERT_EQ(views.size(), 2u);
        EXPECT_EQ(matrixOf(views.back()), turned);
        EXPECT_TRUE(isWhole());
        DESetAttribute(documentObject, id::active_view, 1, &view);
        deleteView(views.back());
        ASSERT_TRUE(membersOf(geometry::plane3) == std::vector<sDEObject*>{plane});
    }
}

// Seeded runs of what a user does to points and views, with runs of Undo and Redo back and forth:
// after each action the document is whole.
class SeededViewUndoTest : public ViewDeletionUndoTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SeededViewUndoTest, RunsOfCommandsUndoAndRedoLeaveTheDocumentWhole)
{
    std::mt19937 random(GetParam());
    auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        const std::vector<sDEObject*> views = membersOf(id::gview3);
        const std::vector<sDEObject*> points = membersOf(geometry::free_point_in_space3);
        const std::size_t action = pick(8);
        SCOPED_TRACE(action);
        switch (action) {
        case 0:
        case 1:
            pointMadeAt(double(pick(9)), double(pick(9)));
            break;
        case 2:
            if (!points.empty())
                deleteObject(DEGetAttributeElement(points[pick(points.size())], geometry::out_point, 0));
            break;
        case 3:
            if (views.size() < 4)
                insertedView(pick(2) ? viewTemplate : historyTemplate);
            break;
        case 4:
            if (!views.empty() && !points.empty()) {
                sDEObject* active = views[pick(views.size())];
                DESetAttribute(documentObject, id::active_view, 1, &active);
                centreOn(DEGetAttributeElement(points[pick(points.size())], geometry::out_point, 0));
            }
            break;
        case 5: {
            const std::vector<sDEObject*> all = membersOf(id::view);
            if (!all.empty())
                deleteView(all[pick(all.size())]);
            break;
        }
        default: {
            const int back = int(pick(4));
            stack(1, back);
            ASSERT_TRUE(isWhole());
            stack(2, int(pick(std::size_t(back) + 1)));
            break;
        }
        }
        ASSERT_TRUE(isWhole());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededViewUndoTest, ::testing::Range(1u, 9u));

// A new document with the application's auto-rotation choices as its data gives them, and an
// application that passes view attributes on to the document, as the controller does.
class LookChangeTest : public ViewDeletionUndoTest {
protected:
    void SetUp() override
    {
        ViewDeletionUndoTest::SetUp();
        const std::wstring path = (std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "etc" / "views.kx3").wstring();
        sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
        ASSERT_NE(tree, nullptr);
        ASSERT_GE(DEParseObjectElements(tree, application, nullptr), 0);
        DEDestroyTreeRep(tree);
        answer(id::application, id::set_view_attributes, [this](sDEObject*, void* data) {
            return DEProcessMessage(documentObject, id::set_view_attributes, data);
        });
        sDEObject* menu = DEGetMemberByID(application, DEGetStringIndex(L"document_view_auto_rotate_menu", 0));
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < DEGetAttributeSize(menu, id::submenus); ++i)
            choices.push_back(DEGetAttributeElement(menu, id::submenus, i));
        ASSERT_EQ(choices.size(), 7u);
    }

    void save() { DEProcessMessage(documentObject, id::set_document_dirty, nullptr); }

    // The spin of a choice item, chosen from the view's menu or set with the view palette's slider
    // and recorded when the slider is let go.
    void spin(sDEObject* item, bool fromPalette)
    {
        if (!fromPalette) {
            DEMenuActivated info{item, nullptr};
            ASSERT_EQ(DEProcessMessage(documentObject, id::notify_menu_activated, &info), 1);
            return;
        }
        DEViewAttributes attributes{};
        attributes.autoRotation = speedOf(item);
        ASSERT_EQ(DEProcessMessage(application, id::set_view_attributes, &attributes), 1);
        DEProcessMessage(documentObject, id::mark_document_recovery_state, nullptr);
    }

    // The application's real that a choice item picks.
    static sDEObject* speedOf(sDEObject* item)
    {
        std::wstring key = DEGetString(DEGetID(item));
        key.resize(key.size() - std::wstring_view(L"_menu").size());
        return DEDereference(DEGetMemberByID(item, DEGetStringIndex(key.c_str(), 0)));
    }

    std::vector<sDEObject*> choices;
};

// Each auto-rotation choice, from the view's menu or from the palette, marks the saved document
// modified: the file keeps the spin, though no step holds it. Choosing the spin the view has already
// changes nothing.
TEST_F(LookChangeTest, EachSpinChosenMarksTheSavedDocumentModified)
{
    for (bool fromPalette : {false, true})
        for (sDEObject* item : choices) {
            SCOPED_TRACE(std::wstring(DEGetString(DEGetID(item)))
                         + (fromPalette ? L" from the palette" : L" from the menu"));
            save();
            spin(item, fromPalette);
            EXPECT_EQ(DEGetAttributeElement(view, id::auto_rotate, 0), speedOf(item));
            EXPECT_TRUE(document->mDirty);
            save();
            spin(item, fromPalette);
            EXPECT_FALSE(document->mDirty) << "the same spin again";
        }
}

// Centring the view marks the saved document modified, and it stays so when Undo takes back the
// step before the centring and Redo brings it again, back at the saved depth, until it is saved.
TEST_F(LookChangeTest, CentringMarksTheSavedDocumentModifiedThroughUndoAndRedo)
{
    sDEObject* point = pointMadeAt(1, 2);
    save();
    centreOn(point);
    EXPECT_TRUE(document->mDirty);
    ASSERT_TRUE(isAt(centreOf(view), {1, 2, 0}));
    for (int which : {1, 2}) {
        ASSERT_EQ(stack(which, 1), 1);
        EXPECT_TRUE(document->mDirty) << which;
        EXPECT_TRUE(isAt(centreOf(view), {1, 2, 0})) << "the view keeps its centre through " << which;
    }
    save();
    EXPECT_FALSE(document->mDirty);
    // Redo made the point again.
    centreOn(DEGetAttributeElement(membersOf(geometry::free_point_in_space3).back(), geometry::out_point, 0));
    EXPECT_FALSE(document->mDirty) << "centred again where it was";
}

} // namespace
} // namespace ui::test
