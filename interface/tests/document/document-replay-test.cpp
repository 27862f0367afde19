// The construction replay over the geometry module's kinds: steps in construction order, the
// filter the renderer asks, the palette's actions, labels that share their anchor's step, the cut
// at the position shown, and a document that chains more objects than a call stack holds.
#include "geometry-document-fixture.h"

#include "helpers/engine-objects.h"

namespace ui::test {
namespace {

// Each test builds a small construction under the document, enters replay by message, and checks
// what comes back through the helpers below. Actions are plain numbers here: 0 first, 1 previous,
// 2 next, 3 last, 4 go to an index, 5 cycling on, 6 cycling off.
class ReplayTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        // The owner of a document is its application, the toolkit's being a settings object.
        ASSERT_TRUE(registerScripted<cls::recorded_object>(de::id::object));
    }

    // The relation takes both points as input and the line as its single output. Attributes are
    // set first, then linked, and only then is the relation operated. Returns the line; the
    // relation stays a member of the document and is not handed back.
    sDEObject* lineThrough(sDEObject* p, sDEObject* q)
    {
        sDEObject* relation = DECreateObject(geometry::line_by_two_points3, documentObject, nullptr);
        sDEObject* line = DECreateObject(geometry::line3, documentObject, nullptr);
        sDEObject* points[] = {p, q};
        DESetAttribute(relation, DEGetStringIndex(L"in_points", 0), 2, points);
        DESetAttribute(relation, DEGetStringIndex(L"out_line", 0), 1, &line);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEProcessMessage(relation, de::id::operate, nullptr);
        DEAssignID(relation);
        DEAssignID(line);
        return line;
    }

    // A label text anchored at the object, showing shown's value.
    sDEObject* labelOf(sDEObject* anchor, sDEObject* shown)
    {
        // A null shown leaves the label without a value attribute, which makes it a name label.
        // The text is returned, not the label, because the text is the object that gets an id here
        // and appears among the steps.
        sDEObject* label = DECreateObject(de::id::label, documentObject, nullptr);
        sDEObject* text = DECreateObject(de::id::text, documentObject, nullptr);
        DESetAttribute(label, de::id::in_object, 1, &anchor);
        if (shown)
            DESetAttribute(label, de::id::engine_attribute_2078, 1, &shown);
        DESetAttribute(label, de::id::label_text, 1, &text);
        DEProcessMessage(label, de::id::link_attributes, nullptr);
        DEAssignID(text);
        return text;
    }

    DEReplayConstructionInfo info()
    {
        // The record starts zeroed, and the message must answer 1 whether or not replay is active,
        // so tests can also use this to see that replay is off.
        DEReplayConstructionInfo i{};
        EXPECT_EQ(DEProcessMessage(documentObject, id::get_document_replay_construction_info, &i), 1);
        return i;
    }

    // The answer is 1 when the action changed something, 0 when it changed nothing, and -1 when it
    // was refused: an unknown action, or replay not active.
    int act(int action, int index = 0)
    {
        DEReplayConstructionActionData data{action, index};
        return DEProcessMessage(documentObject, id::replay_construction_process_action, &data);
    }

    // The answer is 1 for an object to draw, 0 for one hidden at the current position and -1 for a
    // null object. Outside replay the tests expect 1.
    int drawn(sDEObject* object)
    {
        return DEProcessMessage(documentObject, id::replay_construction_rendering_object_filter, object);
    }

    // Counts what the application has received since the last forgetReceived, so a test clears the
    // record before the action it measures.
    std::size_t stateNotices() { return receivedBy(application, id::notify_replay_construction_state_changed).size(); }

    // Copies the step table, where the object at element i has step i + 1. The table pointer is
    // dereferenced unchecked, so call this only while replay is active.
    std::vector<sDEObject*> steps() const { return *document->mReplayConstructionData.objTable; }
};

// The document's owner is the scripted application: it records what the document tells it.
TEST_F(ReplayTest, StepsFollowTheConstructionAndTheFilterShowsThemUpToThePosition)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    sDEObject* l = lineThrough(p, q);
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_enter, nullptr), 1);
    EXPECT_EQ(stateNotices(), 1u);
    const DEReplayConstructionInfo entered = info();
    EXPECT_TRUE(entered.active);
    // Three steps give four positions, 0 to 3. Position 0 shows no step and position n shows the
    // first n.
    EXPECT_EQ(entered.size, 4);
    EXPECT_EQ(entered.index, 0);
    EXPECT_EQ(steps(), (std::vector<sDEObject*>{p, q, l}));
    EXPECT_EQ(DEGetReplayID(l), 3);

    // Position 2 shows steps 1 and 2, the two points. The line is step 3 and stays hidden.
    ASSERT_EQ(act(4, 2), 1);
    EXPECT_EQ(drawn(p), 1);
    EXPECT_EQ(drawn(q), 1);
    EXPECT_EQ(drawn(l), 0);
    sDEObject* later = freePoint(3, 3, 3);
    EXPECT_EQ(drawn(later), 1) << "made during replay, drawn at every position";
    EXPECT_EQ(drawn(nullptr), -1);
    ASSERT_EQ(act(0), 1);
    EXPECT_EQ(drawn(p), 0);

    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_quit, nullptr), 1);
    // Quitting resets the replay ids to 0 and the filter lets the line through again, although the
    // position was 0 just before.
    EXPECT_FALSE(info().active);
    EXPECT_EQ(DEGetReplayID(p), 0);
    EXPECT_EQ(drawn(l), 1);
}

TEST_F(ReplayTest, ActionsThatChangeNothingAnswerZeroAndSendNothing)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    lineThrough(p, q);
    DEProcessMessage(documentObject, id::replay_construction_enter, nullptr);
    // One row: the state written before the action, the action with its index, and the expected
    // answer and position afterwards.
    struct Case {
        int startIndex;
        bool startCycling;
        int action;
        int index;
        int answer;
        int endIndex;
    };
    // The construction has three steps, so 3 is the last position. That is why next from 3 answers
    // 0, and why last from 1 ends at 3.
    const Case cases[] = {
        {3, false, 2, 0, 0, 3},  // next at the last position
        {0, false, 1, 0, 0, 0},  // previous at the first
        {1, false, 4, 7, 0, 1},  // go to a position out of range
        {1, false, 4, -1, 0, 1}, //
        {1, true, 5, 0, 0, 1},   // cycling on while on
        {1, false, 6, 0, 0, 1},  // cycling off while off
        {1, false, 3, 0, 1, 3},  // last
        {2, false, 1, 0, 1, 1},  // previous
        {2, false, 0, 0, 1, 0},  // first
        {0, false, 4, 2, 1, 2},  // go to
        {1, false, 5, 0, 1, 1},  // cycling on
    };
    for (const Case& c : cases) {
        // The state is written straight into the document, so no row depends on the one before it
        // and no notice is sent for the preparation.
        document->mReplayConstructionData.index = c.startIndex;
        document->mReplayConstructionData.cycling = c.startCycling;
        forgetReceived();
        EXPECT_EQ(act(c.action, c.index), c.answer) << c.action << " from " << c.startIndex;
        EXPECT_EQ(info().index, c.endIndex) << c.action << " from " << c.startIndex;
        // The answer doubles as the expected number of notices: an action answering 1 sends
        // exactly one, an action answering 0 sends none.
        EXPECT_EQ(stateNotices(), std::size_t(c.answer)) << c.action;
    }
    // Numbers outside the known actions and a missing record are errors, answered with -1 rather
    // than the 0 of an action without effect.
    EXPECT_EQ(act(7), -1);
    EXPECT_EQ(act(-1), -1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_process_action, nullptr), -1);
}

TEST_F(ReplayTest, NextFlashesTheInputsOfTheStepShown)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    lineThrough(p, q);
    DEProcessMessage(documentObject, id::replay_construction_enter, nullptr);
    ASSERT_EQ(act(4, 2), 1);
    // Emptied first, so that whatever the set holds afterwards was put there by the action alone.
    document->clearDocumentSet(createdSet);
    forgetReceived();
    EXPECT_EQ(act(2), 1);
    EXPECT_EQ(info().index, 3);
    // Going from 2 to 3 shows the line, whose relation has p and q as inputs, so those two flash
    // and the line itself does not.
    EXPECT_EQ(document->mDocumentSets[createdSet], (std::set<sDEObject*>{p, q}));
    EXPECT_EQ(stateNotices(), 1u);
    // A free point's relation has no geometric input: nothing flashes.
    document->clearDocumentSet(createdSet);
    ASSERT_EQ(act(0), 1);
    EXPECT_EQ(act(2), 1);
    EXPECT_TRUE(document->mDocumentSets[createdSet].empty());
}

TEST_F(ReplayTest, ANameLabelSharesItsAnchorsStepAndAMeasuredOneTakesItsOwn)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    // This label shows no value, so it counts as the name of p. The next one shows q's value, even
    // though q is also its anchor, and that makes it a measured label.
    sDEObject* name = labelOf(p, nullptr);
    sDEObject* self = labelOf(q, q);
    DEProcessMessage(documentObject, id::replay_construction_enter, nullptr);
    EXPECT_EQ(DEGetReplayID(name), DEGetReplayID(p));
    // The name label is missing from the table because it shares step 1 with p. The measured one
    // comes after both points as step 3, so at position 1 only the name is drawn.
    EXPECT_EQ(steps(), (std::vector<sDEObject*>{p, q, self}));
    ASSERT_EQ(act(4, 1), 1);
    EXPECT_EQ(drawn(name), 1);
    EXPECT_EQ(drawn(self), 0);
}

TEST_F(ReplayTest, TruncatingDeletesTheLaterStepsWithOneUndoStep)
{
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    lineThrough(p, q);
    // With the baseline recorded, the undo stack counts 0 until a cut really deletes something.
    ASSERT_EQ(document->markRecoveryState(false), 1) << "the baseline";
    DEProcessMessage(documentObject, id::replay_construction_enter, nullptr);
    ASSERT_EQ(act(4, 3), 1);
    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_truncate_from_index, nullptr), 1);
    EXPECT_EQ(document->getUndoStackSize(), 0) << "the last position cuts nothing";
    EXPECT_EQ(membersOf(geometry::point3).size(), 2u);

    DEProcessMessage(documentObject, id::replay_construction_enter, nullptr);
    // Only p lies within position 1. The second point and the line are deleted together, which
    // adds one undo state, ends replay and sends a single notice.
    ASSERT_EQ(act(4, 1), 1);
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_truncate_from_index, nullptr), 1);
    EXPECT_EQ(membersOf(geometry::point3), std::vector<sDEObject*>{p});
    EXPECT_TRUE(membersOf(geometry::line3).empty());
    EXPECT_EQ(document->getUndoStackSize(), 1);
    EXPECT_FALSE(info().active);
    EXPECT_EQ(stateNotices(), 1u);
}

TEST_F(ReplayTest, WithoutAStepReplayStaysOffAndRemovingAStepEndsIt)
{
    sDEObject* named = freePoint(0, 0, 0);
    // An id taken from a name gives the point no step. With nothing to replay, entering still
    // answers 1 and sends its notice, but replay stays inactive and actions are refused.
    DEAssignSpecificID(named, DEGetStringIndex(L"named_point", 1));
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_enter, nullptr), 1);
    EXPECT_FALSE(info().active);
    EXPECT_EQ(stateNotices(), 1u);
    EXPECT_EQ(act(0), -1);
    EXPECT_EQ(drawn(named), 1);

    sDEObject* p = freePoint(1, 0, 0);
    DEProcessMessage(documentObject, id::replay_construction_enter, nullptr);
    ASSERT_TRUE(info().active);
    // The table holds plain object pointers, so destroying an object that is a step has to end the
    // replay.
    DEDestroyObject(p);
    EXPECT_FALSE(info().active);
}

// Each point is made from the one before it, deeper than a call stack would go.
TEST_F(ReplayTest, AChainOfAHundredThousandPointsEntersReplay)
{
    constexpr int count = 100000;
    ASSERT_TRUE(registerScripted<7140>(de::id::object));
    sDEObject* previous = nullptr;
    sDEObject* first = nullptr;
    std::vector<sDEObject*> chain;
    for (int i = 0; i < count; ++i) {
        sDEObject* point = DECreateObject(geometry::point3, documentObject, nullptr);
        chain.push_back(point);
        if (previous) {
            sDEObject* relation = DECreateObject(7140, documentObject, nullptr);
            // The in_line attribute serves only as an input slot here and holds the previous
            // point. Both sides must be linked for the replay to follow the chain from a point
            // back to its input.
            DESetAttribute(relation, geometry::in_line, 1, &previous);
            DELinkInputAttribute(relation, geometry::in_line);
            DESetAttribute(relation, geometry::out_point, 1, &point);
            DELinkOutputAttribute(relation, geometry::out_point);
        } else {
            first = point;
        }
        previous = point;
    }
    // The newest point comes first in the order; its inputs take their steps before it. (Ids are
    // given directly: the engine's search for a free id would take a while here.)
    for (int i = 0; i < count; ++i)
        DEAssignSpecificID(chain[std::size_t(i)], -1000 - i);
    // The last point has id -100999 and is met first, so all 99999 points behind it must be given
    // steps before it can take its own. A recursive walk would nest that deep.
    EXPECT_EQ(DEProcessMessage(documentObject, id::replay_construction_enter, nullptr), 1);
    EXPECT_EQ(info().size, count + 1);
    EXPECT_EQ(DEGetReplayID(first), 1);
    EXPECT_EQ(DEGetReplayID(previous), count);
    EXPECT_EQ(steps().back(), previous);
}

} // namespace
} // namespace ui::test
