// Undo and redo by delta trees on a document of free points, and the modified flag that follows
// the undo depth at which the document was last saved.
#include "geometry-document-fixture.h"

#include "events/event-target.h"

#include "de-test/scripted-classes.h"

#include <array>

namespace ui::test {
namespace {

constexpr int set_affine_double_coordinates = 5241;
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
        ASSERT_EQ(DEProcessMessage(DEGetControllingRelation(point), set_affine_double_coordinates, xyz), 1);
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

    void save() { DEProcessMessage(documentObject, id::set_document_dirty, nullptr); }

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
    DEProcessMessage(DEGetControllingRelation(point), set_affine_double_coordinates, xyz);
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
    constexpr int transfo3 = 5274, in_center = 5074, azimuth = 5009;
    sDEObject* ball = DECreateObject(geometry::free_crystal_ball3, documentObject, nullptr);
    sDEObject* projection = DECreateObject(transfo3, documentObject, nullptr);
    sDEObject* centre = DECreateObject(geometry::point3, ball, nullptr);
    DEAssignID(projection);
    DESetAttribute(ball, geometry::out_transfo, 1, &projection);
    DESetAttribute(ball, in_center, 1, &centre);
    DEProcessMessage(ball, de::id::link_attributes, nullptr);
    const double origin[4] = {0, 0, 0, 1};
    sMKPoint3* handle = nullptr;
    DEProcessMessage(centre, de::id::get_kernel_handle, &handle);
    DEGetMathKernelInstance()->SetPointDoubleCoordinates3(origin, handle);
    DEScheduleOperate(ball);
    DEProcessTasks(0);
    ASSERT_EQ(document->markRecoveryState(true), 0) << "a ball and its output are no change";

    auto turnTo = [&](const wchar_t* degrees) {
        DEElement element{azimuth, degrees};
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

} // namespace
} // namespace ui::test
