// Animation of the document's points: the state the palette sets and the owner hears of, steps
// that wait for every animated point, and the animation data of the single selected point, kept in
// its animation member through save and reload.
#include "geometry-document-fixture.h"

#include "helpers/engine-objects.h"

namespace ui::test {
namespace {

// A point of the test's own whose animation answers are scripted.
constexpr int animatedPoint = 7150;

// Points of the scripted class pass for animated because each query sent to them is answered with
// 1. An ordinary free point gives the contrast, since the tests use one as a point that is not
// animated.
class AnimationTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<animatedPoint>(geometry::point3));
        answer(animatedPoint, de::id::query_is_animated, [](sDEObject*, void*) { return 1; });
        answer(animatedPoint, de::id::animation_step, [](sDEObject*, void*) { return 1; });
        answer(animatedPoint, de::id::engine_message_2103, [](sDEObject*, void*) { return 1; });
    }

    int setState(int state)
    {
        DEDocumentAnimationData data{state};
        return DEProcessMessage(documentObject, id::set_document_animation_data, &data);
    }

    int state()
    {
        // The state starts at -1, so an answer of 1 with the data left unfilled would show up as
        // -1 and not pass for the stopped state 0.
        DEDocumentAnimationData data{-1};
        EXPECT_EQ(DEProcessMessage(documentObject, id::get_document_animation_data, &data), 1);
        return data.state;
    }

    int step() { return DEProcessMessage(documentObject, de::id::animation_step, nullptr); }

    // Counts what the application received since the last forgetReceived(), so a test clears the
    // record before the change it wants to measure.
    std::size_t noticesOfState() { return receivedBy(application, id::notify_animation_state_changed).size(); }

    void select(std::initializer_list<sDEObject*> objects)
    {
        document->clearDocumentSet(selectionSet);
        for (sDEObject* object : objects)
            document->insertInDocumentSet(selectionSet, object);
    }
};

TEST_F(AnimationTest, TheOwnerHearsOfEveryChangeOfState)
{
    forgetReceived();
    // A new document is already in state 0. Setting the same state again answers 0 and sends no
    // notice, while a real change answers 1.
    EXPECT_EQ(setState(0), 0);
    EXPECT_EQ(noticesOfState(), 0u);
    EXPECT_EQ(setState(1), 1);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(noticesOfState(), 1u);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_document_animation_data, nullptr), -1);
}

TEST_F(AnimationTest, AStepWaitsForEveryAnimatedPointAndStartsTheAnimationRunning)
{
    sDEObject* a = freePoint(0, 0, 0, animatedPoint);
    sDEObject* b = freePoint(1, 0, 0, animatedPoint);
    sDEObject* still = freePoint(2, 0, 0);
    EXPECT_EQ(step(), 0) << "stopped";
    ASSERT_EQ(setState(1), 1);
    // Runs the work left over from making the points, so that the relation scheduled on the next
    // line is the only one still pending.
    DEProcessTasks(0);
    // A scheduled relation that has not run yet stands for a point whose previous step is
    // unfinished. It holds back the whole step: a is ready, yet it gets no animation_step either.
    DEScheduleOperate(DEGetControllingRelation(b));
    forgetReceived();
    EXPECT_EQ(step(), 0) << "b has not finished its last step";
    EXPECT_EQ(receivedBy(a, de::id::engine_message_2103).size(), 1u);
    EXPECT_EQ(receivedBy(b, de::id::engine_message_2103).size(), 1u);
    EXPECT_TRUE(receivedBy(a, de::id::animation_step).empty());
    EXPECT_EQ(document->mAnimationStepCount, 0u);
    // Although the step itself was held back, the call moved the state from 1 (starting) to 2
    // (running) and sent both points the start message. Only the step count stays at 0.
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(noticesOfState(), 1u);

    // With b's relation operated nothing is pending, so the same call now answers 1 and steps both
    // points.
    DEProcessTasks(0);
    forgetReceived();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(document->mAnimationStepCount, 1u);
    for (sDEObject* point : {a, b}) {
        EXPECT_EQ(receivedBy(point, de::id::animation_step).size(), 1u);
        EXPECT_TRUE(receivedBy(point, de::id::engine_message_2103).empty()) << "running, no restart";
    }
    EXPECT_EQ(noticesOfState(), 0u);
    (void)still;
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::auto_rotation_step, nullptr), 0) << "no view rotates";
}

TEST_F(AnimationTest, QueryCanAnimateAsksThePointsInTurn)
{
    freePoint(0, 0, 0);
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::query_can_animate, nullptr), 0);
    // The ordinary point made earlier does not settle the answer: one point that can animate is
    // enough to turn 0 into 1.
    freePoint(1, 0, 0, animatedPoint);
    answer(animatedPoint, de::id::query_can_animate, [](sDEObject*, void*) { return 1; });
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::query_can_animate, nullptr), 1);
}

TEST_F(AnimationTest, TheSelectedPointsDataLiveInItsAnimationMemberAndSurviveReload)
{
    answer(animatedPoint, de::id::query_can_animate, [](sDEObject*, void*) { return 1; });
    sDEObject* point = freePoint(0, 0, 0, animatedPoint);
    sDEObject* other = freePoint(1, 0, 0, animatedPoint);
    sDEObject* plain = freePoint(2, 0, 0);
    DEAnimationData data{};
    // Selection data need exactly one selected point. With two selected, both reading and writing
    // answer 0, even though each could animate.
    select({point, other});
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_animation_data, &data), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_animation_data, &data), 0);
    select({plain});
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_animation_data, &data), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_animation_data, &data), 0);
    // The refused write must not leave an animation member behind on a point that cannot animate.
    EXPECT_TRUE(membersOfClass(plain, de::id::engine_class_2002).empty());

    select({point});
    // Reading answers 1 while the point has no stored data and 2 once a member holds them, as the
    // later read shows.
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_animation_data, &data), 1) << "defaults";
    // Starting from the running state makes the restart visible: writing the data has to bring 2
    // back to 1, with one notice.
    ASSERT_EQ(setState(2), 1);
    forgetReceived();
    data = DEAnimationData{true, 2.5, DE_ANIMATION_SPEED_UNIT_CM_PER_SEC, true, 0, false};
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_animation_data, &data), 1);
    EXPECT_EQ(state(), 1) << "restarted";
    EXPECT_EQ(noticesOfState(), 1u);
    const std::vector<sDEObject*> members = membersOfClass(point, de::id::engine_class_2002);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_LT(DEGetID(members[0]), 0);
    EXPECT_EQ(DEGetObjectStateBits(members[0], DE_STATE_DEFINED | DE_STATE_LEFT_OUT), DE_STATE_DEFINED);
    DEAnimationData read{};
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_animation_data, &read), 2);
    EXPECT_EQ(read.speed, 2.5);
    EXPECT_TRUE(read.reverse);

    sDETreeRep* tree = DESerializeObject(documentObject);
    ASSERT_NE(tree, nullptr);
    sDEObject* reloaded = DEParseObject(tree, application, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(reloaded, nullptr);
    // The reloaded document is a separate object, so the point is found again by its id, which the
    // save keeps.
    sDEObject* again = DEGetMemberByID(reloaded, DEGetID(point));
    ASSERT_NE(again, nullptr);
    const std::vector<sDEObject*> kept = membersOfClass(again, de::id::engine_class_2002);
    ASSERT_EQ(kept.size(), 1u);
    DEAnimationData reread{};
    // The member is asked directly, which needs no selection in the reloaded document.
    EXPECT_EQ(DEProcessMessage(kept[0], de::id::get_animation_data, &reread), 1);
    EXPECT_EQ(reread.speed, 2.5);
    EXPECT_EQ(documentOf(reloaded)->mAnimationState, 1) << "loads as starting";
    DEDestroyObject(reloaded);
}

} // namespace
} // namespace ui::test
