/*
 * Drives the document's stack of tool states without a real tool: the fixture puts objects
 * straight into mTemporaryObjects and mConstructionInputs, and the tests then push, apply, pop or
 * clear states and look at what survives. A push records how long the two lists are,
 * applyToolState cuts them back to that record, and clearToolState drops the objects when called
 * with true, true and keeps them with false, false. Objects therefore have to be made before the
 * push that is to keep them.
 */
#include "interface-fixture.h"

#include <algorithm>

namespace ui::test {
namespace {

class ToolStatesTest : public InterfaceTest {
protected:
    // A temporary object as a tool makes it: not written, not committed.
    sDEObject* temporary(int classId)
    {
        sDEObject* object = make(classId);
        DESetObjectStateBits(object, DE_STATE_LEFT_OUT | notCommittedBit, DE_STATE_LEFT_OUT | notCommittedBit);
        document->mTemporaryObjects.push_back(object);
        return object;
    }

    sDEObject* input()
    {
        sDEObject* object = make(cls::point3);
        DESetObjectStateBits(object, takenInputBit, takenInputBit);
        document->mConstructionInputs.push_back(object);
        return object;
    }

    // Compares addresses with the document's present members and never reads through the pointer,
    // so a destroyed object can be asked about too.
    bool alive(sDEObject* object)
    {
        auto all = members(documentObject);
        return std::find(all.begin(), all.end(), object) != all.end();
    }
};

TEST_F(ToolStatesTest, AnEmptyStackDiscardsEverything)
{
    sDEObject* a = temporary(cls::point3);
    sDEObject* taken = input();
    document->applyToolState();
    EXPECT_FALSE(alive(a));
    EXPECT_TRUE(document->mTemporaryObjects.empty());
    EXPECT_TRUE(document->mConstructionInputs.empty());
    EXPECT_EQ(stateBits(taken, takenInputBit), 0);
}

TEST_F(ToolStatesTest, APushKeepsWhatWasMadeSinceTheLastOne)
{
    sDEObject* a = temporary(cls::point3);
    sDEObject* kept = input();
    document->pushToolState(true);
    EXPECT_LT(DEGetID(a), 0);
    EXPECT_EQ(stateBits(a, notCommittedBit), 0);
    EXPECT_TRUE(document->isInDocumentSet(createdSet, a));
    // A second push with nothing new keeps nothing more.
    document->pushToolState(false);
    ASSERT_EQ(document->mToolStates.size(), 2u);
    // The counts are totals, not additions: one temporary object and one input so far give 1 and 1
    // again, where a count per push would give 0.
    EXPECT_EQ(document->mToolStates[1].temporaryCount, 1);
    EXPECT_EQ(document->mToolStates[1].inputCount, 1);
    document->popToolState();
    ASSERT_EQ(document->mToolStates.size(), 1u);

    // The next event rolls back to the record: later objects go, kept ones stay.
    sDEObject* b = temporary(cls::point3);
    // Both lists now hold two entries against a recorded 1 and 1, so applying the state cuts off b
    // and dropped.
    sDEObject* dropped = input();
    document->applyToolState();
    EXPECT_TRUE(alive(a));
    EXPECT_FALSE(alive(b));
    EXPECT_EQ(document->mTemporaryObjects, std::vector<sDEObject*>{a});
    EXPECT_EQ(document->mConstructionInputs, std::vector<sDEObject*>{kept});
    EXPECT_EQ(stateBits(dropped, takenInputBit), 0);
    EXPECT_EQ(stateBits(kept, takenInputBit), takenInputBit);
    // Rolling back does not use up the record, so a later event can return to it again.
    EXPECT_EQ(document->mToolStates.size(), 1u);

    // Escape: kept objects die too.
    document->clearToolState(true, true);
    EXPECT_FALSE(alive(a));
    EXPECT_TRUE(document->mToolStates.empty());
    EXPECT_EQ(stateBits(kept, takenInputBit), 0);
}

TEST_F(ToolStatesTest, ACommitKeepsTheObjectsForTheDocumentFile)
{
    sDEObject* a = temporary(cls::point3);
    sDEObject* relation = temporary(cls::recorded_object);
    // A value other than -1, so that the reset by the commit shows.
    document->mLabelCursor = 3;
    document->pushToolState(false);
    document->clearToolState(false, false);
    for (sDEObject* o : {a, relation}) {
        EXPECT_TRUE(alive(o));
        EXPECT_EQ(stateBits(o, DE_STATE_LEFT_OUT), 0);
    }
    // The relation was made later, yet the point gets the label.
    EXPECT_EQ(document->mLabelTarget, a);
    EXPECT_EQ(document->mLabelCursor, -1);
    EXPECT_TRUE(document->mTemporaryObjects.empty());
}

// The two kinds of roll-back choose the label differently: a commit prefers the latest point, the
// roll-back of an event the latest drawn object.
TEST_F(ToolStatesTest, ACommitLabelsThePointAndARollBackTheLatestObject)
{
    ASSERT_TRUE(registerScripted<7104>(de::id::geometric_object));
    sDEObject* point = temporary(cls::point3);
    sDEObject* line = temporary(7104);
    document->pushToolState(false);
    // The push recorded both objects, so this removes neither, and the commit below chooses
    // between the same two.
    document->applyToolState();
    EXPECT_EQ(document->mLabelTarget, line);
    document->clearToolState(false, false);
    EXPECT_EQ(document->mLabelTarget, point);
}

// Two points made before their intersection relation: the first of them gets the label.
TEST_F(ToolStatesTest, AnIntersectionOfTwoPointsLabelsTheFirstPoint)
{
    sDEObject* first = temporary(cls::point3);
    temporary(cls::point3);
    temporary(cls::points_by_two_circles3);
    document->pushToolState(false);
    document->applyToolState();
    EXPECT_EQ(document->mLabelTarget, first);
    // Without this reset the last check would pass on the target that applyToolState left behind.
    document->mLabelTarget = nullptr;
    document->clearToolState(false, false);
    EXPECT_EQ(document->mLabelTarget, first);
}

TEST_F(ToolStatesTest, AnInputThatNoLongerHasItsRelationGetsTheRedefinedOneBack)
{
    sDEObject* relation = make(cls::recorded_object);
    sDEObject* output = make(cls::point3);
    ASSERT_GT(DESetAttribute(relation, de::id::out_object, 1, &output), 0);
    DELinkOutputAttribute(relation, de::id::out_object);
    DESetObjectStateBits(relation, DE_STATE_REDEFINING, DE_STATE_REDEFINING);
    // While the relation is being redefined the plain query no longer reports it for its output;
    // only the second query still finds it.
    ASSERT_EQ(DEGetControllingRelation(output), nullptr);
    ASSERT_EQ(DEGetRedefinedControllingRelation(output), relation);
    document->mConstructionInputs.push_back(output);
    // Delivers what the set-up queued and forgets it, so that the one operate message counted at
    // the end stems from clearToolState.
    DEProcessTasks(0);
    forgetReceived();
    document->clearToolState(true, true);
    EXPECT_EQ(stateBits(relation, DE_STATE_REDEFINING), 0);
    DEProcessTasks(0);
    EXPECT_EQ(receivedBy(relation, de::id::operate).size(), 1u);
}

} // namespace
} // namespace ui::test
