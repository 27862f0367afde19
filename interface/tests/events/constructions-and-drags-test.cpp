// Whole steps through the document with the geometry module: a line tool built from two clicks,
// the same line asked for again, and a free point dragged with the arrow tool.
#include "geometry-document-fixture.h"

#include "events/event-target.h"

#include <algorithm>

namespace ui::test {
namespace {

class LineToolTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        tool = DECreateObject(id::construction_tool, application, nullptr);
        ASSERT_NE(DECreateObject(geometry::line_by_two_points3, tool, nullptr), nullptr);
        a = freePoint(0, 0, 0);
        b = freePoint(2, 1, 0);
        DEProcessTasks(0);
        activate(tool);
    }

    std::vector<sDEObject*> lines() { return membersOf(geometry::line_by_two_points3); }

    sDEObject* tool = nullptr;
    sDEObject* a = nullptr;
    sDEObject* b = nullptr;
};

TEST_F(LineToolTest, TwoClicksMakeTheLineThroughBothPoints)
{
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0x7C1);

    EXPECT_EQ(click(a), 1);
    EXPECT_EQ(document->mConstructionInputs, std::vector<sDEObject*>{a});
    EXPECT_NE(DEGetObjectStateBits(a, takenInputBit), 0);

    // Clicking the first point again is refused and nothing else is under the pointer.
    EXPECT_EQ(click(a), 0);
    EXPECT_EQ(document->mConstructionInputs, std::vector<sDEObject*>{a});

    // Moving over the second point previews the line and leaves nothing behind.
    Event move = over(pointerMoveEvent, {b});
    EXPECT_EQ(send(move), 1);
    EXPECT_EQ(lines().size(), 1u) << "the preview's line";
    EXPECT_EQ(move.event.cursor, DE_CURSOR_POINTING_HAND);

    EXPECT_EQ(click(b), 2);
    ASSERT_EQ(lines().size(), 1u);
    std::vector<sDEObject*> made = membersOf(geometry::line3);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(DEGetID(made.front()), 0) << "committed";
    EXPECT_EQ(DEGetObjectStateBits(made.front(), notCommittedBit), 0);
    EXPECT_TRUE(document->isInDocumentSet(createdSet, made.front()));
    EXPECT_TRUE(document->mConstructionInputs.empty());
    EXPECT_EQ(DEGetObjectStateBits(a, takenInputBit), 0);
}

TEST_F(LineToolTest, WhatAStepMakesGoesToTheViewsFirstLayer)
{
    sDEObject* layer = DECreateObject(de::id::layer, documentObject, nullptr);
    DESetAttribute(view, id::layers, 1, &layer);
    ASSERT_EQ(click(a), 1);
    ASSERT_EQ(click(b), 2);
    std::vector<sDEObject*> made = membersOf(geometry::line3);
    ASSERT_EQ(made.size(), 1u);
    DEGraphicAttributesInfo info{};
    EXPECT_EQ(DEProcessMessage(made.front(), de::id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.layer, layer);

    // The same line again: the existing one is shown in the view's first layer.
    sDEObject* other = DECreateObject(de::id::layer, documentObject, nullptr);
    DESetAttribute(view, id::layers, 1, &other);
    ASSERT_EQ(click(a), 1);
    ASSERT_EQ(click(b), 2);
    EXPECT_EQ(DEProcessMessage(made.front(), de::id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.layer, other);
}

TEST_F(LineToolTest, TheSameLineAgainGivesTheExistingLine)
{
    ASSERT_EQ(click(a), 1);
    ASSERT_EQ(click(b), 2);
    DEProcessTasks(0);
    std::vector<sDEObject*> first = membersOf(geometry::line3);
    ASSERT_EQ(first.size(), 1u);
    document->clearDocumentSet(createdSet);

    EXPECT_EQ(click(b), 1);
    EXPECT_EQ(click(a), 2);
    EXPECT_EQ(membersOf(geometry::line3), first) << "the new line is destroyed";
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(set(createdSet), first);
    EXPECT_TRUE(document->mTemporaryObjects.empty());
}

TEST_F(LineToolTest, WhileNewObjectsShowNoPickIsTriedForAPointerMoveWithoutInputs)
{
    document->insertInDocumentSet(createdSet, b);
    Event move = over(pointerMoveEvent, {a});
    EXPECT_EQ(send(move), 0);
    EXPECT_TRUE(document->mConstructionInputs.empty());
    EXPECT_EQ(DEGetObjectStateBits(a, takenInputBit), 0);
    document->clearDocumentSet(createdSet);
    Event again = over(pointerMoveEvent, {a});
    EXPECT_EQ(send(again), 1);
}

TEST_F(LineToolTest, EscapeDropsTheInputsAndThenLeavesTheTool)
{
    sDEObject* defaultTool = DECreateObject(id::tool, application, nullptr);
    sDEObject* reference = DECreateObject(de::id::reference, documentObject, nullptr);
    DESetAttribute(reference, de::id::reference_target, 1, &defaultTool);
    DEAssignSpecificID(reference, DEGetStringIndex(L"default_document_tool", 1));

    ASSERT_EQ(click(a), 1);
    Event escape = over(keyEvent, {});
    escape.event.key.type = escapeKey;
    EXPECT_EQ(send(escape), 1);
    EXPECT_TRUE(document->mConstructionInputs.empty());
    EXPECT_EQ(DEGetObjectStateBits(a, takenInputBit), 0);
    EXPECT_EQ(document->mActiveTool, tool) << "inputs were dropped, the tool stays";

    // Without a window the document only asks for the default tool; the selection empties.
    document->insertInDocumentSet(selectionSet, b);
    EXPECT_EQ(send(escape), 1);
    EXPECT_TRUE(set(selectionSet).empty());
}

// Escape asks the window for a pointer move. The key's event made implicit objects for its picks,
// which the window's pick pass sees as long as they exist; the move must not come before the event
// has destroyed them, or the line tool takes one of them as its first input and holds it dead.
TEST_F(LineToolTest, ThePointerMoveAskedForByEscapeComesOnceTheKeysEventIsOver)
{
    ASSERT_TRUE(registerScripted<id::window>(de::id::object));
    ASSERT_TRUE(registerScripted<id::document_window>(id::window));
    sDEObject* window = DECreateObject(id::document_window, documentObject, nullptr);
    ASSERT_EQ(document->mDocumentWindow, window);
    constexpr double x = 5, y = 5;
    DEPickInfo emptySpace{};
    emptySpace.kind = emptySpacePick;
    // The window's pick pass: the points under the pointer, then empty space.
    std::vector<int> moves;
    answer(id::document_window, id::request_mouse_move_event, [&](sDEObject*, void*) {
        std::vector<sDEObject*> under;
        for (sDEObject* point : membersOf(geometry::point3))
            if (const auto at = position(point); std::fabs(at[0] - x) < 1e-9 && std::fabs(at[1] - y) < 1e-9)
                under.push_back(point);
        Event move = over(pointerMoveEvent, under, x, y);
        move.entries.push_back(emptySpace);
        moves.push_back(send(move));
        return 1;
    });

    ASSERT_EQ(click(a), 1);
    Event escape = over(keyEvent, {}, x, y);
    escape.entries.push_back(emptySpace);
    escape.event.key.type = escapeKey;
    EXPECT_EQ(send(escape), 1);
    EXPECT_EQ(moves, std::vector<int>{1}) << "the move previews a line from a new point at the pointer";
    const std::vector<sDEObject*> alive = membersOf(0);
    auto isAlive = [&alive](sDEObject* object) { return std::ranges::find(alive, object) != alive.end(); };
    ASSERT_EQ(document->mConstructionInputs.size(), 1u);
    EXPECT_TRUE(std::ranges::all_of(document->mConstructionInputs, isAlive));
    EXPECT_TRUE(std::ranges::all_of(document->mTemporaryObjects, isAlive));

    // The next event takes the preview back.
    Event next = over(pointerMoveEvent, {}, 0, 0);
    EXPECT_EQ(send(next), 0);
    EXPECT_TRUE(document->mConstructionInputs.empty());
}

TEST_F(LineToolTest, ACompletedStepIsOneUndoStep)
{
    ASSERT_EQ(document->markRecoveryState(true), 1) << "the baseline";
    EXPECT_FALSE(document->mDirty);
    ASSERT_EQ(click(a), 1);
    EXPECT_EQ(document->getUndoStackSize(), 0);
    ASSERT_EQ(click(b), 2);
    EXPECT_EQ(document->getUndoStackSize(), 1);
    EXPECT_TRUE(document->mDirty);

    DEUndoRedoData undo{1, 1};
    EXPECT_EQ(DEProcessMessage(documentObject, id::operate_document_stack, &undo), 1);
    DEProcessTasks(0);
    EXPECT_TRUE(membersOf(geometry::line3).empty());
    EXPECT_FALSE(document->mDirty);
}

// Shift held while the pointer moves over a point starts a new point above it: the point in space
// that the empty-space pick carries takes the place of the one under the pointer and rises from
// there. A ray that meets no place for a point in space (above the horizon) leaves that pick
// without one: nothing rises, and the point under the pointer stays the pick.
TEST_F(LineToolTest, AShiftMoveOverAPointRaisesANewPointOnlyWhereTheEmptySpacePickCarriesOne)
{
    struct Case {
        const char* ray;
        double directionZ;
        bool vertical;
        bool throughB;
    };
    for (const Case& c : {Case{"down onto the ground", -1, true, false}, Case{"up into the sky", 1, false, true}}) {
        SCOPED_TRACE(c.ray);
        ASSERT_EQ(click(a), 1);
        Event move = over(pointerMoveEvent, {b}, 2, 1, shiftModifier);
        move.pv.direction[2] = c.directionZ;
        DEPickInfo space{};
        space.kind = emptySpacePick;
        move.entries.push_back(space);
        console.messages.clear();
        EXPECT_EQ(send(move), 1);
        EXPECT_TRUE(console.errors().empty()) << (console.errors().empty() ? L"" : console.errors().front());
        EXPECT_EQ(document->mVerticalPlacement, c.vertical);
        ASSERT_EQ(document->mConstructionInputs.size(), 2u);
        EXPECT_EQ(document->mConstructionInputs[1] == b, c.throughB);
        if (c.vertical) {
            EXPECT_TRUE(isAt(document->mConstructionInputs[1], {2, 1, 0})) << "rising from the point's place";
        }

        Event escape = over(keyEvent, {});
        escape.event.key.type = escapeKey;
        send(escape);
        send(escape);
        ASSERT_FALSE(document->mVerticalPlacement);
        activate(tool);
    }
}

// A tool whose free point in space makes its own point from the ray (no pick gives it one): the
// point it previews shows the same hints as a point a pick made, for that event only.
TEST_F(GeometryDocumentTest, APointMadeInSpaceByTheToolShowsItsHintsWhileHovering)
{
    sDEObject* pointTool = DECreateObject(id::construction_tool, application, nullptr);
    ASSERT_NE(DECreateObject(geometry::free_point_in_space3, pointTool, nullptr), nullptr);
    activate(pointTool);

    auto hintsOf = [this](int classId) {
        std::vector<sDEObject*> found;
        for (sDEObject* hint : set(hintsSet))
            if (DEIsA(hint, classId) > 0)
                found.push_back(hint);
        return found;
    };
    Event move = over(pointerMoveEvent, {}, 1.5, -2);
    EXPECT_EQ(send(move), 1);
    const std::vector<sDEObject*> pointHints = hintsOf(geometry::pointhint3);
    ASSERT_EQ(pointHints.size(), 1u);
    const auto* at = static_cast<const double*>(DEGetRep(pointHints.front(), geometry::pointhint3));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ((std::array<double, 4>{at[0], at[1], at[2], at[3]}), (std::array<double, 4>{1.5, -2, 0, 4.0}));
    EXPECT_EQ(hintsOf(geometry::arrowhint3).size(), 2u) << "the two horizontal directions";
    EXPECT_EQ(document->mHints.size(), 3u);

    // A horizontal ray makes no point: the hints of the last move go and none come.
    Event level = over(pointerMoveEvent, {}, 1.5, -2);
    level.pv.direction[0] = 1;
    level.pv.direction[2] = 0;
    EXPECT_EQ(send(level), 0);
    EXPECT_TRUE(set(hintsSet).empty());
    EXPECT_TRUE(document->mHints.empty());
    EXPECT_TRUE(membersOf(geometry::pointhint3).empty()) << "hints of past events are destroyed";
}

using ArrowDragTest = GeometryDocumentTest;

TEST_F(ArrowDragTest, ADragOfAFreePointGoesToItsRelation)
{
    sDEObject* p = freePoint(0, 0, 0);
    DEProcessTasks(0);

    Event begin = over(dragBeginEvent, {p}, 0, 0);
    EXPECT_EQ(send(begin), 1);
    EXPECT_NE(document->mManipulationState, nullptr) << "the arrow tool's drag record";
    EXPECT_EQ(document->mManipulationTarget, arrowTool);
    EXPECT_EQ(begin.event.cursor, DE_CURSOR_DRAG);
    EXPECT_TRUE(document->isInDocumentSet(hiliteSet, p));

    Event step = over(dragStepEvent, {}, 3, 4);
    EXPECT_EQ(send(step), 1);
    DEProcessTasks(0);
    const auto at = position(p);
    EXPECT_NEAR(at[0], 3, 1e-9);
    EXPECT_NEAR(at[1], 4, 1e-9);

    Event end = over(dragEndEvent, {}, 3, 4);
    EXPECT_EQ(send(end), 4);
    EXPECT_EQ(document->mManipulationState, nullptr);
    EXPECT_EQ(end.event.cursor, DE_CURSOR_POINTING_HAND);
    EXPECT_FALSE(document->mDirty) << "a drag is recorded without marking the document modified";
}

TEST_F(ArrowDragTest, ADragBegunOnNothingKeepsNoRecord)
{
    Event begin = over(dragBeginEvent, {}, 0, 0);
    EXPECT_EQ(send(begin), 1);
    EXPECT_EQ(document->mManipulationState, nullptr);
    Event step = over(dragStepEvent, {}, 1, 1);
    EXPECT_EQ(send(step), 1) << "the arrow tool answers 0, the document 1";
}

} // namespace
} // namespace ui::test
