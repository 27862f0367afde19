// A whole figure on the engine, without a window: free points made by a pick step and by the
// document's placing, a line and a plane through them made by pick steps, and a point dragged
// while the engine recomputes what depends on it.
#include "construction-fixture.h"

#include "de/de-streams.h"

#include <cmath>
#include <map>
#include <vector>

namespace g3::test {
namespace {

// A class of the tests' own that counts how often each object it watches changes.
constexpr int counterClass = 7921;

// Three fields carry state between calls: counter watches objects, changes holds its tallies, and
// dragState links the events of one drag. A drag is sent as kind 4 to begin, kind 5 for each move
// and kind 6 to end, in that order, through drag().
class FigureTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        // The class has to be registered before an object of it can be created, so counter is made
        // last.
        ConstructionTest::SetUp();
        ASSERT_TRUE(registerScripted<counterClass>(de::id::object));
        // The changed object arrives as the message's data, so the tally is kept per watched
        // object, not per observer.
        answer(counterClass, de::id::subject_changed, [this](sDEObject*, void* data) {
            ++changes[static_cast<sDEObject*>(data)];
            return 1;
        });
        counter = DECreateObject(counterClass, document, nullptr);
    }

    static DEPickVector ray(std::array<double, 3> origin, std::array<double, 3> direction)
    {
        // The value initialisation zeroes whatever is not set below. The direction is copied as
        // given, without scaling it to unit length.
        DEPickVector pv{};
        pv.hasRay = true;
        std::copy(origin.begin(), origin.end(), pv.origin);
        std::copy(direction.begin(), direction.end(), pv.direction);
        return pv;
    }

    // A point made by the free point's own pick step, as a construction tool offers it.
    sDEObject* pickedPoint(DEPickVector pv)
    {
        // This object only answers the pick step. The relation and point that the test keeps are
        // the new ones reported through the created stream, so the prototype can be destroyed
        // right after.
        sDEObject* prototype = DECreateObject(id::free_point_in_space3, document, nullptr);
        DEInputEvent event{};
        event.kind = 1;
        event.pickVector = &pv;
        std::vector<sDEObject*> created;
        DEObjectStreamToVector toCreated(created);
        sDEObjectStream stream = toCreated.stream();
        DEProcessConstructorInput pci{};
        pci.event = &event;
        pci.owner = document;
        pci.created = &stream;
        EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 2);
        DEDestroyObject(prototype);
        // A completed step yields the relation first and its point second. Any other count gives
        // null, which the callers' assertions catch.
        if (created.size() != 2)
            return nullptr;
        // The relation is linked to its attributes before it operates, so that the point has a
        // value when it is returned.
        DEProcessMessage(created[0], de::id::link_attributes, nullptr);
        DEProcessMessage(created[0], de::id::operate, nullptr);
        return created[1];
    }

    // A point placed as the document places one for a pick in empty space.
    sDEObject* placedPoint(DEPointInSpaceInfo info, DEPickVector pv)
    {
        sDEObject* relation = DECreateObject(id::free_point_in_space3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        // The creation info and the output point are both in place before the pick vector is
        // turned into a position.
        DEProcessMessage(relation, id::set_fpis_creation_info, &info);
        DESetAttribute(relation, id::out_point, 1, &p);
        EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv), 1);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEProcessMessage(relation, de::id::operate, nullptr);
        return p;
    }

    // Sends one event of a drag to the relation that controls the point, since a free point's
    // position is kept by its relation. The state that the relation leaves in the message is saved
    // and handed back with the next event.
    int drag(sDEObject* p, int kind, DEPickVector pv, int modifiers)
    {
        DEInputEvent event{};
        event.kind = kind;
        event.modifiers = modifiers;
        event.pickVector = &pv;
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        pmi.object = p;
        pmi.owner = document;
        pmi.state = dragState;
        int answer = DEProcessMessage(DEGetControllingRelation(p), de::id::process_manipulator_input, &pmi);
        dragState = pmi.state;
        return answer;
    }

    // Coordinates are homogeneous, so each is divided by the fourth before comparing: {2, 4, 6, 2}
    // and {1, 2, 3, 1} are at distance 0. Both points must be finite, with a fourth coordinate
    // other than zero.
    static double distance(const std::array<double, 4>& p, const std::array<double, 4>& q)
    {
        double sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += std::pow(p[i] / p[3] - q[i] / q[3], 2);
        return std::sqrt(sum);
    }

    double height(sDEObject* p)
    {
        const auto h = coordinates(p);
        return h[2] / h[3];
    }

    sDEObject* counter = nullptr;
    // Reading an object that never reported a change inserts it with a count of 0.
    std::map<sDEObject*, int> changes;
    // Null when no drag is under way; the end of a drag is expected to bring it back to null.
    void* dragState = nullptr;
};

TEST_F(FigureTest, ADraggedPointCarriesTheLineAndPlaneThroughIt)
{
    sDEObject* a = pickedPoint(ray({0, 0, 10}, {0, 0, -1}));
    // The vertical ray fixes x = 4 and y = 1, and the 2 in the info becomes the height, which is
    // checked below.
    sDEObject* b = placedPoint({0, 0, 2, false, false}, ray({4, 1, 10}, {0, 0, -1}));
    sDEObject* c = pickedPoint(ray({1, 5, 10}, {0, 0, -1}));
    ASSERT_TRUE(a && b && c);
    // Seen from above, a, b and c are at (0, 0), (4, 1) and (1, 5). The cross product 4*5 - 1*1 =
    // 19 is not zero, so they are never collinear whatever their heights, and the plane is
    // defined.
    const double cAt[3] = {1, 5, -1};
    ASSERT_EQ(DEProcessMessage(DEGetControllingRelation(c), id::set_affine_double_coordinates, const_cast<double*>(cAt)), 1);
    DEProcessTasks(0);
    EXPECT_NEAR(height(b), 2, 1e-12);
    EXPECT_NEAR(height(c), -1, 1e-12);

    sDEObject* l = construct(id::line_by_two_points3, {a, b});
    sDEObject* pl = construct(id::plane_by_three_points3, {a, b, c});
    ASSERT_TRUE(l && pl);
    ASSERT_TRUE(isDefined(l) && isDefined(pl));
    // Pending work is finished before the counter starts to observe, so that making the line and
    // plane is not reported as a change.
    DEProcessTasks(0);
    DERegisterObserverInSubject(counter, l, 0, 0);
    DERegisterObserverInSubject(counter, pl, 0, 0);

    // Drag b: first up its vertical with Shift, then across at its new height.
    ASSERT_EQ(drag(b, 4, ray({4, 1, 10}, {0, 0, -1}), 0), 1);
    // The first ray runs along y at x = 4 and z = 6 and meets the vertical through (4, 1) after 11
    // units, at height 6. The second falls at (-2, 3) with no modifier and must stop at 6, not at
    // the original 2, which shows that the new height was kept.
    const struct {
        DEPickVector pv;
        int modifiers;
        std::array<double, 3> at;
    } steps[] = {
        {ray({4, -10, 6}, {0, 1, 0}), 4, {4, 1, 6}},
        {ray({-2, 3, 20}, {0, 0, -1}), 0, {-2, 3, 6}},
    };
    for (const auto& step : steps) {
        // Counts start from zero for each move, so the checks below see the changes of this step
        // alone.
        changes.clear();
        ASSERT_EQ(drag(b, 5, step.pv, step.modifiers), 1);
        DEProcessTasks(0);
        const auto h = coordinates(b);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(h[i] / h[3], step.at[i], 1e-9);
        ASSERT_TRUE(isDefined(l) && isDefined(pl));
        // Only a and b define the line, so c is checked against the plane alone.
        for (sDEObject* p : {a, b})
            EXPECT_LT(distanceToLine(p, l), 1e-9);
        for (sDEObject* p : {a, b, c})
            EXPECT_LT(distanceToPlane(p, pl), 1e-9);
        // A count of 0 would mean the change did not reach the line, and 2 that it was recomputed
        // needlessly within one move.
        EXPECT_EQ(changes[l], 1) << "the line's relation operated once";
        EXPECT_EQ(changes[pl], 1) << "the plane's relation operated once";
    }
    EXPECT_EQ(drag(b, 6, ray({0, 0, 1}, {0, 0, -1}), 0), 1);
    EXPECT_EQ(dragState, nullptr);

    // The points keep their own positions: a line through two of them is no repeat of either.
    EXPECT_EQ(de::areOutputsEqual(a, b), 0);
}

// Two undo steps are tried in turn: one spans all three events of a drag, the other the
// destruction of a line with its relation.
TEST_F(FigureTest, UndoPutsADraggedPointBackAndMakesADeletedLineAgain)
{
    sDEObject* a = pickedPoint(ray({0, 0, 10}, {0, 0, -1}));
    sDEObject* b = placedPoint({0, 0, 2, false, false}, ray({4, 1, 10}, {0, 0, -1}));
    ASSERT_TRUE(a && b);
    sDEObject* l = construct(id::line_by_two_points3, {a, b});
    ASSERT_TRUE(l && isDefined(l));
    DEProcessTasks(0);
    const auto bBefore = coordinates(b);
    {
        // The step is opened before the drag it is to record, and the block ends it before the
        // next one is opened.
        UndoStep move(document);
        ASSERT_EQ(drag(b, 4, ray({4, 1, 10}, {0, 0, -1}), 0), 1);
        ASSERT_EQ(drag(b, 5, ray({-2, 3, 20}, {0, 0, -1}), 0), 1);
        ASSERT_EQ(drag(b, 6, ray({0, 0, 1}, {0, 0, -1}), 0), 1);
        DEProcessTasks(0);
        // Makes sure there is something to undo: from (4, 1) to (-2, 3) is already more than 6
        // units.
        ASSERT_GT(distance(coordinates(b), bBefore), 1);
        ASSERT_EQ(move.record(), 1);
        // No tasks are run after this, so both the point and the line must be right as soon as the
        // undo returns.
        move.apply(true);
        EXPECT_LT(distance(coordinates(b), bBefore), 1e-12);
        EXPECT_LT(distanceToLine(b, l), 1e-9) << "the line follows the point back";
    }

    // The document numbers what its tools make.
    sDEObject* relation = DEGetControllingRelation(l);
    ASSERT_NE(relation, nullptr);
    for (sDEObject* o : {a, b, l, relation, DEGetControllingRelation(a), DEGetControllingRelation(b)})
        if (DEGetID(o) == 0)
            DEAssignID(o);
    // The pointers are of no use once the objects are destroyed, so the identifiers are saved now
    // to find the restored objects.
    const int lineId = DEGetID(l);
    const int relationId = DEGetID(relation);
    UndoStep removal(document);
    DEDestroyObject(relation);
    DEDestroyObject(l);
    ASSERT_EQ(removal.record(), 1);
    removal.apply(true);
    sDEObject* again = DEGetMemberByID(document, lineId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(DEGetClass(again), id::line3);
    ASSERT_EQ(DEGetControllingRelation(again), DEGetMemberByID(document, relationId)) << "the line's relation is linked again";
    ASSERT_TRUE(isDefined(again));
    // A correct value alone could be a stored one. Dragging b again shows that the restored
    // relation still takes its input from the point.
    ASSERT_EQ(drag(b, 4, ray({4, 1, 10}, {0, 0, -1}), 0), 1);
    ASSERT_EQ(drag(b, 5, ray({-2, 3, 20}, {0, 0, -1}), 0), 1);
    ASSERT_EQ(drag(b, 6, ray({0, 0, 1}, {0, 0, -1}), 0), 1);
    DEProcessTasks(0);
    EXPECT_LT(distanceToLine(b, again), 1e-9) << "the line made again follows its points";
    EXPECT_LT(distanceToLine(a, again), 1e-9);
}

// A copy as a locus makes one: the line's construction copied into an object of its own, fed by
// the points that stayed in the document.
TEST_F(FigureTest, ACopiedLineConstructionComputesFromThePointsLeftOutside)
{
    sDEObject* a = pickedPoint(ray({0, 0, 10}, {0, 0, -1}));
    sDEObject* b = placedPoint({0, 0, 2, false, false}, ray({4, 1, 10}, {0, 0, -1}));
    ASSERT_TRUE(a && b);
    sDEObject* l = construct(id::line_by_two_points3, {a, b});
    ASSERT_TRUE(l && isDefined(l));
    sDEObject* relation = DEGetControllingRelation(l);
    sDEObject* holder = DECreateObject(de::id::object, document, nullptr);
    sDEObjectSet* set = DECreateObjectSet();
    // Only the relation and its output go into the set. The points a and b stay out, so the copied
    // relation has to keep using the originals as its inputs.
    DEInsertObjectInSet(set, relation);
    DEInsertObjectInSet(set, l);
    sDECloneTable* table = DECreateCloneTable();
    ASSERT_EQ(DECloneObjects(set, table, holder, 1), 2);
    DEDestroyCloneTable(table);
    DEDestroyObjectSet(set);
    DEProcessTasks(0);

    std::vector<sDEObject*> copies;
    DEObjectStreamToVector collect(copies);
    sDEObjectStream stream = collect.stream();
    // The search is limited to holder, so the original line, which belongs to the document, is not
    // among the results.
    DEGetMembersMatchingClass(holder, id::line3, &stream);
    ASSERT_EQ(copies.size(), 1u);
    sDEObject* copy = copies[0];
    sDEObject* copiedRelation = DEGetControllingRelation(copy);
    ASSERT_NE(copiedRelation, nullptr);
    // With a relation of its own, the copy is computed separately and does not lean on the
    // original's.
    EXPECT_NE(copiedRelation, relation);
    EXPECT_TRUE(isDefined(copy)) << "the copy carries the line's value";
    for (sDEObject* p : {a, b})
        EXPECT_LT(distanceToLine(p, copy), 1e-9);

    ASSERT_EQ(drag(b, 4, ray({4, 1, 10}, {0, 0, -1}), 0), 1);
    ASSERT_EQ(drag(b, 5, ray({-2, 3, 20}, {0, 0, -1}), 0), 1);
    ASSERT_EQ(drag(b, 6, ray({0, 0, 1}, {0, 0, -1}), 0), 1);
    DEProcessTasks(0);
    EXPECT_LT(distanceToLine(b, copy), 1e-9) << "the copy follows the point it was not copied with";
    // The original must go on following b as well; copying may not take its inputs away.
    EXPECT_LT(distanceToLine(b, l), 1e-9);
}

} // namespace
} // namespace g3::test
