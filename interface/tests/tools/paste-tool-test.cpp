// The paste tool over a document of the geometry module: the selection follows the pointer from
// the first move, a click places it and hands over to the default tool, Escape takes the move
// back.
#include "geometry-document-fixture.h"

#include "events/event-target.h"

#include <set>

namespace ui::test {
namespace {

// Starts each test with the points a and b selected and the paste tool active, before any pointer
// event.
class PasteToolTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        // A click ends with a change to the default tool, which the test could not observe if the
        // window did not activate tools.
        letTheWindowActivateTools();
        tool = DECreateObject(id::paste_tool, documentObject, nullptr);
        ASSERT_NE(tool, nullptr);
        DEAssignSpecificID(tool, id::paste_tool);
        a = freePoint(0, 0, 0);
        b = freePoint(2, 0, 0);
        DEProcessTasks(0);
        sDEObject* selected[] = {a, b};
        // The selection is filled before the tool is activated, as this is what the tool will
        // move.
        DEDocumentSetInfo select{selectionSet, 2, selected, nullptr};
        DEProcessMessage(documentObject, id::insert_in_document_set, &select);
        activate(tool);
    }

    // The tool's answer to one event under a ray straight down onto (x, y).
    int toTool(int kind, double x = 0, double y = 0, int key = -1)
    {
        Event e = over(kind, {a}, x, y);
        e.pv.n = e.pv.nMax = 1;
        e.pv.entries = e.entries.data();
        e.event.pickVector = &e.pv;
        e.event.key.type = key;
        DEProcessManipulatorInput input{&e.event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
        const int answer = DEProcessMessage(tool, de::id::process_manipulator_input, &input);
        EXPECT_EQ(input.event, &e.event);
        EXPECT_EQ(input.state, nullptr);
        EXPECT_EQ(e.pv.n, 1) << "the caller's picks stay";
        return answer;
    }

    // Members with the handle's state bits, whether defined or not.
    std::vector<sDEObject*> handles(int bits)
    {
        std::vector<sDEObject*> found;
        for (sDEObject* member : membersOf(0))
            if (DEGetObjectStateBits(member, 0x7f0) == bits)
                found.push_back(member);
        return found;
    }

    sDEObject* tool = nullptr;
    sDEObject* a = nullptr;
    sDEObject* b = nullptr;
};

TEST_F(PasteToolTest, TheSelectionFollowsThePointerUntilAClickPlacesIt)
{
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_manipulation_flags, nullptr), 16383);
    EXPECT_NE(DEGetObjectStateBits(tool, DE_STATE_LEFT_OUT), 0);

    // The first move sets the starting point and makes the two handles; it does not shift the
    // selection yet.
    EXPECT_EQ(toTool(pointerMoveEvent, 1, 0), 1);
    ASSERT_EQ(handles(0x700).size(), 1u);
    ASSERT_EQ(handles(0x610).size(), 1u);
    EXPECT_TRUE(isAt(handles(0x610).front(), {1, 0, 0}));
    EXPECT_TRUE(isAt(a, {0, 0, 0})) << "the ray is not followed onto the picked point";

    EXPECT_EQ(toTool(pointerMoveEvent, 1.5, 1), 1);
    // The points move when the pending tasks run, so positions are read after this call.
    DEProcessTasks(0);
    // From (1, 0) to (1.5, 1) the pointer moved by (0.5, 1), which takes a from (0, 0) to (0.5, 1)
    // and b from (2, 0) to (2.5, 1).
    EXPECT_TRUE(isAt(a, {0.5, 1, 0}));
    EXPECT_TRUE(isAt(b, {2.5, 1, 0}));

    // The click is at the last pointer position, so it adds no shift. The answer 2 ends the tool's
    // work, and both handles are gone.
    EXPECT_EQ(toTool(clickEvent, 1.5, 1), 2);
    EXPECT_TRUE(handles(0x700).empty());
    EXPECT_TRUE(handles(0x610).empty());
    EXPECT_EQ(document->mActiveTool, arrowTool) << "the default tool takes over";
    // The document's sets are ordered by handle, not by the order of the paste.
    const std::set<sDEObject*> pasted{a, b};
    EXPECT_EQ(set(selectionSet), (std::vector<sDEObject*>(pasted.begin(), pasted.end())));
    EXPECT_TRUE(isAt(a, {0.5, 1, 0}));
}

TEST_F(PasteToolTest, EscapeTakesTheMoveBackAndOtherKeysAreNotTaken)
{
    // Records the state that Escape has to restore.
    ASSERT_EQ(DEProcessMessage(documentObject, id::mark_document_recovery_state, nullptr), 1);
    EXPECT_EQ(toTool(keyEvent, 0, 0, textKey), 0);
    EXPECT_EQ(toTool(pointerMoveEvent, 1, 0), 1);
    EXPECT_EQ(toTool(pointerMoveEvent, 1.5, 1), 1);
    DEProcessTasks(0);
    ASSERT_TRUE(isAt(a, {0.5, 1, 0}));
    // A text key is left to others during the move too, and it must not end the move.
    EXPECT_EQ(toTool(keyEvent, 0, 0, textKey), 0);

    EXPECT_EQ(toTool(keyEvent, 0, 0, escapeKey), 1);
    DEProcessTasks(0);
    EXPECT_TRUE(handles(0x700).empty());
    EXPECT_TRUE(isAt(a, {0, 0, 0}));
    EXPECT_TRUE(isAt(b, {2, 0, 0}));
}

TEST_F(PasteToolTest, LeavingTheToolWhileMovingTakesThePasteBackAndAnEmptySelectionEndsAtOnce)
{
    ASSERT_EQ(DEProcessMessage(documentObject, id::mark_document_recovery_state, nullptr), 1);
    EXPECT_EQ(toTool(pointerMoveEvent, 1, 0), 1);
    EXPECT_EQ(toTool(pointerMoveEvent, 2, 0), 1);
    DEProcessTasks(0);
    ASSERT_TRUE(isAt(b, {3, 0, 0}));
    // Leaving the tool in mid-move acts like Escape: b, shifted by 1 to x = 3, returns to x = 2.
    DEProcessMessage(tool, id::notify_tool_deactivated, nullptr);
    DEProcessTasks(0);
    EXPECT_TRUE(handles(0x700).empty());
    EXPECT_TRUE(isAt(b, {2, 0, 0}));

    DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
    DEProcessMessage(documentObject, id::clear_document_set, &clear);
    // Activated again with nothing selected, the tool answers the first move with 2 and makes no
    // handles.
    activate(tool);
    EXPECT_EQ(toTool(pointerMoveEvent, 1, 0), 2);
    EXPECT_TRUE(handles(0x700).empty());
}

} // namespace
} // namespace ui::test
