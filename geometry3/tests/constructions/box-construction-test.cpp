// The box on two opposite corners: what operate makes of the corners, and the drag of a vertex
// by the arrow tool, which moves the corners that give the vertex its coordinates.
#include "construction-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

// The tests play the arrow tool by sending manipulator events to the relation that controls the
// box. A drag is a press with kind 4, moves with kind 5 and an end with kind 6, all sharing one
// state pointer that the test keeps between the calls.
class BoxConstructionTest : public ConstructionTest {
protected:
    // What one event gives back: the relation's answer and the hint objects it streamed while
    // handling the event.
    struct Drag {
        int answer = 0;
        std::vector<sDEObject*> hints;
    };

    // One manipulator event on the box's relation, its ray from origin along direction.
    Drag manipulate(sDEObject* relation, int kind, std::array<double, 3> origin, std::array<double, 3> direction,
                    void*& state, int modifiers = 0)
    {
        // The event holds a pointer to pv and the message holds pointers to both event and hints,
        // so all of them have to stay alive until DEProcessMessage returns.
        DEPickVector pv{};
        pv.hasRay = true;
        std::copy(origin.begin(), origin.end(), pv.origin);
        std::copy(direction.begin(), direction.end(), pv.direction);
        DEInputEvent event{};
        event.kind = kind;
        event.modifiers = modifiers;
        event.pickVector = &pv;
        Drag drag;
        DEObjectStreamToVector toHints(drag.hints);
        sDEObjectStream hints = toHints.stream();
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        pmi.owner = document;
        pmi.state = state;
        pmi.hints = &hints;
        drag.answer = DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
        // The state goes in and comes back out. A press that grabs a corner leaves a pointer here,
        // the following moves need it, and the end of the drag sets it back to null.
        state = pmi.state;
        return drag;
    }

    // A ray that hits the corner from outside the box, steeply, so that it passes no other vertex.
    void pressOn(sDEObject* relation, std::array<double, 3> corner, std::array<double, 3> center, void*& state, int expected)
    {
        // The origin is put beyond the corner on the side away from the centre. For corner (1, 2,
        // 3) and centre (0.5, 1, 1.5) it is (2, 3.5, 8) and the direction is (-1, -1.5, -5), which
        // reaches the corner exactly at parameter 1.
        const double slant[3] = {0.2, 0.3, 1};
        std::array<double, 3> out{}, in{};
        for (int i = 0; i < 3; ++i) {
            out[i] = corner[i] + 5 * slant[i] * (corner[i] > center[i] ? 1 : -1);
            in[i] = corner[i] - out[i];
        }
        EXPECT_EQ(manipulate(relation, 4, out, in, state).answer, expected) << corner[0] << corner[1] << corner[2];
    }

    // Whether the box has a vertex at p.
    bool hasVertex(sDEObject* box, std::array<double, 3> p)
    {
        // Goes through six faces of four vertices and stops at the first match. A corner shared by
        // several faces is simply met again, which does no harm to a yes or no answer.
        DEPolynet3Info info{};
        DEProcessMessage(box, id::get_polynet3_info, &info);
        sMKPoint3* v = mk->CreatePoint3();
        bool found = false;
        for (int face = 0; face < 6 && !found; ++face)
            for (int k = 0; k < 4 && !found; ++k) {
                // Coordinates are homogeneous, so they are divided by h[3] before comparing. A
                // vertex with w of 0 gives infinity or NaN, and neither passes the test against
                // 1e-9.
                double h[4] = {};
                if (mk->GetNetVertex3(info.handle, face, k, v) >= 0 && mk->GetPointDoubleCoordinates3(v, h) == 0)
                    found = std::hypot(h[0] / h[3] - p[0], h[1] / h[3] - p[1], h[2] / h[3] - p[2]) < 1e-9;
            }
        mk->DestroyPoint3(v);
        return found;
    }

    static int polynetType(sDEObject* box)
    {
        DEPolynet3Info info{};
        DEProcessMessage(box, id::get_polynet3_info, &info);
        return info.type;
    }
};

TEST_F(BoxConstructionTest, TwoCornersMakeABoxOrAFlatOne)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 2, 3);
    sDEObject* prototype = DECreateObject(id::box_by_two_points3, document, nullptr);
    // The same point picked twice is refused, while one pick is accepted and gets its prompt. The
    // relation built by hand further down is how that refused pair is tried in operate.
    EXPECT_EQ(offer(prototype, {a, a}).answer, 0);
    EXPECT_EQ(offer(prototype, {a}).prompt, prompt(L"bbtp3_box_by_x_string"));
    sDEObject* box = construct(id::box_by_two_points3, {a, b});
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(isDefined(box));
    EXPECT_EQ(polynetType(box), DE_POLYNET_BOX);
    sDEObject* r = DEGetControllingRelation(box);
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), (std::vector<sDEObject*>{a, b}));
    EXPECT_EQ(DEProcessMessage(r, de::id::get_manipulation_flags, nullptr), 2);
    // The order of the corners does not matter: a box made from b and a counts as the same box as
    // the one from a and b.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::box_by_two_points3, {b, a})), 1);

    // With b at z = 0 both corners share their height. The box stays defined, but operate reports
    // it as a flat polynet instead of a box.
    moveFree(b, 1, 2, 0);
    EXPECT_TRUE(isDefined(box));
    EXPECT_EQ(polynetType(box), DE_POLYNET_FLAT);

    // The same point as both corners, as a stored document can hold it.
    sDEObject* twice = relation(id::box_by_two_points3, {{id::in_points, {a, a}}}, id::polynet3, id::out_polynet);
    DEProcessMessage(twice, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(DELookupAttributeElement(twice, id::out_polynet, 0, 0, 0)));
}

TEST_F(BoxConstructionTest, DraggingAnyCornerMovesItAndLeavesTheOppositeOne)
{
    const std::array<double, 3> size{1, 2, 3};
    const std::array<double, 3> center{0.5, 1, 1.5};
    for (int corner = 0; corner < 8; ++corner) {
        std::array<double, 3> c{}, opposite{};
        // Bit i of corner chooses between 0 and the full size on axis i. Corner 5 is binary 101,
        // so c becomes (1, 0, 3) and the opposite corner (0, 2, 0).
        for (int i = 0; i < 3; ++i) {
            c[i] = (corner >> i & 1) ? size[i] : 0;
            opposite[i] = size[i] - c[i];
        }
        // A new box for each corner, because the drag changes the free points and the next turn
        // counts on the original size.
        sDEObject* box = construct(id::box_by_two_points3, {freePoint(0, 0, 0), freePoint(1, 2, 3)});
        ASSERT_NE(box, nullptr);
        sDEObject* r = DEGetControllingRelation(box);
        void* state = nullptr;
        pressOn(r, c, center, state, 1);
        ASSERT_NE(state, nullptr) << corner;
        // Without a modifier the corner moves at its own height, so the target differs in x and y
        // alone. The ray starts at target + (1, 2, 10) and runs along (-1, -2, -10), so it meets
        // that height exactly at the target.
        const std::array<double, 3> target{c[0] + 0.25, c[1] + 0.25, c[2]};
        EXPECT_EQ(manipulate(r, 5, {target[0] + 1, target[1] + 2, target[2] + 10}, {-1, -2, -10}, state).answer, 1);
        // The drag schedules the work on the corner points, and the box has its new vertices once
        // the tasks have run.
        DEProcessTasks(0);
        EXPECT_TRUE(hasVertex(box, target)) << corner;
        EXPECT_TRUE(hasVertex(box, opposite)) << corner;
        EXPECT_EQ(manipulate(r, 6, {0, 0, 0}, {0, 0, 1}, state).answer, 1);
        EXPECT_EQ(state, nullptr);
    }
}

TEST_F(BoxConstructionTest, ShiftMovesTheCornerUpAndShowsWhichWay)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 2, 3);
    sDEObject* box = construct(id::box_by_two_points3, {a, b});
    sDEObject* r = DEGetControllingRelation(box);
    void* state = nullptr;
    pressOn(r, {1, 2, 3}, {0.5, 1, 1.5}, state, 1);
    // Runs whatever is still pending, so that the scheduling checked after the move can come from
    // the drag alone.
    DEProcessTasks(0);
    // The ray runs level at height 3.5 and passes through (1, 2, 3.5), straight above the corner.
    // With modifiers 4 the corner goes up to it; without them a level ray moves nothing.
    Drag up = manipulate(r, 5, {5, 2, 3.5}, {-1, 0, 0}, state, 4);
    EXPECT_EQ(up.answer, 1);
    // Both corners are set again, the one that keeps its place too.
    EXPECT_TRUE(DEOperateScheduled(DEGetControllingRelation(a)));
    EXPECT_TRUE(DEOperateScheduled(DEGetControllingRelation(b)));
    DEProcessTasks(0);
    const auto moved = at(b);
    EXPECT_NEAR(moved[0], 1, 1e-12);
    EXPECT_NEAR(moved[1], 2, 1e-12);
    EXPECT_NEAR(moved[2], 3.5, 1e-12);
    // An assertion, since hints[0] is read next. The arrow has to sit at the new place of the
    // corner, not at the one where the drag began, and point along z.
    ASSERT_EQ(up.hints.size(), 1u);
    EXPECT_GT(DEIsA(up.hints[0], id::arrowhint3), 0);
    const auto* arrow = static_cast<const DEArrowhintInfo*>(DEGetRep(up.hints[0], id::arrowhint3));
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->position[0], 1, 1e-12);
    EXPECT_NEAR(arrow->position[1], 2, 1e-12);
    EXPECT_NEAR(arrow->position[2], 3.5, 1e-12);
    EXPECT_EQ(arrow->direction[2], 1);
    manipulate(r, 6, {0, 0, 0}, {0, 0, 1}, state);

    // Ending a drag that was not begun, with a null state, is answered by -1 and a report on the
    // console.
    void* none = nullptr;
    EXPECT_EQ(manipulate(r, 6, {0, 0, 0}, {0, 0, 1}, none).answer, -1);
    EXPECT_TRUE(console.reported(L"src/box-by-two-points3", L"bbtpmd != 0"));
}

TEST_F(BoxConstructionTest, CornersMoveOnlyAlongTheirSupportsAndAlone)
{
    // The second corner made from the first: the first cannot move without it.
    sDEObject* a = freePoint(0, 0, 0);
    // The middle of (0, 0, 0) and (2, 4, 6) is (1, 2, 3), so this box has the usual size. Its
    // corner a also moves the other corner, and therefore the press is turned down and leaves no
    // state.
    sDEObject* middle = construct(id::point_middle_of_two_points3, {a, freePoint(2, 4, 6)});
    sDEObject* dependent = construct(id::box_by_two_points3, {a, middle});
    void* state = nullptr;
    pressOn(DEGetControllingRelation(dependent), {0, 0, 0}, {0.5, 1, 1.5}, state, 0);
    EXPECT_EQ(state, nullptr);

    // A corner bound to the plane z = x stays in it.
    sDEObject* slope = plane(1, 0, -1, 0);
    sDEObject* onSlope = DECreateObject(id::free_point_on_plane3, document, nullptr);
    sDEObject* p = DECreateObject(id::point3, document, nullptr);
    // Built step by step: both attributes are set before they are linked, the position is given
    // next, and operate then computes p from it.
    DESetAttribute(onSlope, id::in_plane, 1, &slope);
    DESetAttribute(onSlope, id::out_point, 1, &p);
    DEProcessMessage(onSlope, de::id::link_attributes, nullptr);
    double origin[4] = {0, 0, 0, 1};
    DEProcessMessage(onSlope, de::id::set_position_from_coordinates, origin);
    DEProcessMessage(onSlope, de::id::operate, nullptr);
    sDEObject* box = construct(id::box_by_two_points3, {p, freePoint(1, 2, 3)});
    ASSERT_NE(box, nullptr);
    sDEObject* r = DEGetControllingRelation(box);
    pressOn(r, {0, 0, 0}, {0.5, 1, 1.5}, state, 1);
    // The ray comes straight down at x = y = 0.25 and meets the plane z = x at z = 0.25. Dropping
    // (0.25, 0.25, 0) squarely onto the plane would give x = z = 0.125 instead, so the checks tell
    // the two apart.
    EXPECT_EQ(manipulate(r, 5, {0.25, 0.25, 10}, {0, 0, -1}, state).answer, 1);
    DEProcessTasks(0);
    const auto moved = at(p);
    EXPECT_NEAR(moved[0], 0.25, 1e-9);
    EXPECT_NEAR(moved[1], 0.25, 1e-9);
    EXPECT_NEAR(moved[2], 0.25, 1e-9) << "still on z = x";
    manipulate(r, 6, {0, 0, 0}, {0, 0, 1}, state);
}

// A press beside the box grabs nothing; a drag whose ray never comes down to the corner's height
// (parallel to the horizontal plane) leaves the corners where they are.
TEST_F(BoxConstructionTest, APressBesideTheBoxOrADragThatMeetsNoPlaceMovesNothing)
{
    sDEObject* b = freePoint(1, 2, 3);
    sDEObject* box = construct(id::box_by_two_points3, {freePoint(0, 0, 0), b});
    sDEObject* r = DEGetControllingRelation(box);
    void* state = nullptr;
    EXPECT_EQ(manipulate(r, 4, {10, 10, 10}, {0, 0, 1}, state).answer, 0);
    EXPECT_EQ(state, nullptr);

    pressOn(r, {1, 2, 3}, {0.5, 1, 1.5}, state, 1);
    ASSERT_NE(state, nullptr);
    // The ray stays at height 10 while the corner is at height 3. The move answers 0 but the drag
    // goes on, which is why the end below still answers 1.
    EXPECT_EQ(manipulate(r, 5, {5, 2, 10}, {-1, 0, 0}, state).answer, 0);
    DEProcessTasks(0);
    const auto kept = at(b);
    EXPECT_NEAR(kept[0], 1, 1e-12);
    EXPECT_NEAR(kept[1], 2, 1e-12);
    EXPECT_NEAR(kept[2], 3, 1e-12);
    EXPECT_EQ(manipulate(r, 6, {0, 0, 0}, {0, 0, 1}, state).answer, 1);
}

} // namespace
} // namespace g3::test
