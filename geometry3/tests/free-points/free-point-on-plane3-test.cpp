// The free point on a plane or a region of one: placed by a pick ray and by coordinates, moved
// by a delta along the plane, typed only on the ground plane, kept inside a triangle whose
// corners move, created by a pick step and by a pick on its support, written and read.
#include "geometry3-fixture.h"

#include <limits>

namespace g3::test {
namespace {

// Builds free_point_on_plane3 relations on planes and polygon regions, sends them engine messages
// and reads back the coordinates of their output points. Most tests take the same path: make a
// support, link it with freePoint, send a placing message, then call expectAt, which sends operate
// before it reads. Placing by ray or by coordinates leaves nothing scheduled, so the helpers
// operate the relation themselves. Translating, typing and dragging do schedule it, and those
// tests run DEProcessTasks before they compare. A refused message is expected to leave the earlier
// position in place.
DEPickVector pickVector(std::array<double, 3> origin, std::array<double, 3> direction)
{
    // The zeroed record carries no pick entries, so the ray alone decides the placement; the
    // implicit-object test adds its entry afterwards.
    DEPickVector pv{};
    pv.hasRay = true;
    std::copy(origin.begin(), origin.end(), pv.origin);
    std::copy(direction.begin(), direction.end(), pv.direction);
    return pv;
}

class FreePointOnPlaneTest : public ModuleTest {
protected:
    // Returns the relation rather than the point, because the messages go to the relation and
    // output() finds the point from it. A null support leaves in_plane empty, which the refusal
    // tests rely on.
    sDEObject* freePoint(sDEObject* support)
    {
        sDEObject* relation = DECreateObject(id::free_point_on_plane3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        if (support)
            DESetAttribute(relation, id::in_plane, 1, &support);
        DESetAttribute(relation, id::out_point, 1, &p);
        // Sent after both attributes are set, so that linking sees the support and the output
        // together.
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        return relation;
    }

    // A region of the plane through the corners, as the kernel makes it; its type is the
    // kernel's code.
    sDEObject* region(const std::vector<std::array<double, 4>>& corners)
    {
        sDEObject* s = DECreateObject(id::subplane3, document, nullptr);
        reshape(s, corners);
        return s;
    }

    // Gives an existing region new corners while the object itself stays the same, so a relation
    // linked to it keeps its support. A fatal assertion here leaves just this helper, and region()
    // still returns the object.
    void reshape(sDEObject* s, const std::vector<std::array<double, 4>>& corners)
    {
        DESubplane3Info info{};
        // The info record comes back with the region's own plane and subset handles. The kernel
        // call below writes the geometry straight into them, which is why the later set message
        // carries no more than the type and symbol.
        ASSERT_EQ(DEProcessMessage(s, id::get_subplane3_info, &info), 1);
        std::vector<sMKPoint3*> points;
        for (const auto& c : corners) {
            points.push_back(mk->CreatePoint3());
            mk->SetPointDoubleCoordinates3(c.data(), points.back());
        }
        MKRegularPolygonSymbol symbol{0, 0};
        const int code =
            mk->GetPolygonByNPoints3(static_cast<int>(points.size()), points.data(), info.plane, info.subset, &symbol);
        // The temporary points are freed before the code is asserted, since a failed assertion
        // returns at once and would skip the clean-up.
        for (sMKPoint3* p : points)
            mk->DestroyPoint3(p);
        ASSERT_GT(code, 0);
        DESubplane3Info type{};
        type.type = code;
        type.symbol = symbol;
        ASSERT_EQ(DEProcessMessage(s, id::set_subplane3_info, &type), 1);
        // No relation computes this region, so its defined bit is set by hand. The second argument
        // is the mask and the third the value; a value of 0 clears the bit.
        DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
    }

    // Hands back the message's own answer, 1 for placed and 0 for refused. The output point is not
    // recomputed here.
    int place(sDEObject* relation, std::array<double, 3> origin, std::array<double, 3> direction)
    {
        DEPickVector pv = pickVector(origin, direction);
        return DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv);
    }

    // The coordinates are homogeneous, so w must be given; the tests pass 1.
    int placeAt(sDEObject* relation, std::array<double, 4> xyzw)
    {
        return DEProcessMessage(relation, de::id::set_position_from_coordinates, xyzw.data());
    }

    sDEObject* output(sDEObject* relation) { return DEGetAttributeElement(relation, id::out_point, 0); }

    // Not a plain query: it operates the relation first, so the state bit it reads belongs to the
    // current support and position.
    bool defined(sDEObject* relation)
    {
        DEProcessMessage(relation, de::id::operate, nullptr);
        return DECheckObjectStateBits(output(relation), DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
    }

    // Kernel coordinates are homogeneous and may come back at another scale, so each is divided by
    // w: (2, 4, 0, 2) would match {1, 2, 0}.
    void expectAt(sDEObject* relation, std::array<double, 3> expected, const char* what = "")
    {
        ASSERT_TRUE(defined(relation)) << what;
        const auto h = coordinates(output(relation));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(h[i] / h[3], expected[i], 1e-9) << what << " coordinate " << i;
    }
};

TEST_F(FreePointOnPlaneTest, PicksAndCoordinatesPlaceThePointOnThePlane)
{
    sDEObject* relation = freePoint(plane(0, 0, 1, 0));
    // The ray starts at z = 5 and goes straight down, so it meets z = 0 after 5 units at (1, 2,
    // 0).
    EXPECT_EQ(place(relation, {1, 2, 5}, {0, 0, -1}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {1, 2, 0});
    EXPECT_EQ(place(relation, {1, 2, 5}, {1, 0, 0}), 0) << "parallel";
    // The line of this ray does cross the plane, but 5 units before its origin, and that does not
    // count as a hit.
    EXPECT_EQ(place(relation, {3, 3, 5}, {0, 0, 1}), 0) << "behind";
    // Direction and side are fine here; the refusal comes from the 2000 units between the origin
    // and the plane.
    EXPECT_EQ(place(relation, {3, 3, 2000}, {0, 0, -1}), 0) << "far";
    expectAt(relation, {1, 2, 0}, "refused picks move nothing");

    // The given point lies 6 above the plane and is accepted, landing at its perpendicular foot
    // (4, 5, 0).
    EXPECT_EQ(placeAt(relation, {4, 5, 6, 1}), 1);
    EXPECT_FALSE(DEOperateScheduled(relation));
    expectAt(relation, {4, 5, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad component refuses the whole set: the finite 5 and 6 must not reach the stored
    // position.
    EXPECT_EQ(placeAt(relation, {nan, 5, 6, 1}), 0);
    EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_coordinates, nullptr), 0);
    expectAt(relation, {4, 5, 0}, "not finite");

    sDEObject* unsupported = freePoint(nullptr);
    EXPECT_EQ(place(unsupported, {1, 2, 5}, {0, 0, -1}), 0);
    EXPECT_FALSE(defined(unsupported));

    // Unlike the point on a line, a point on an undefined plane is undefined.
    DESetObjectStateBits(DEGetAttributeElement(relation, id::in_plane, 0), DE_STATE_DEFINED, 0);
    EXPECT_EQ(place(relation, {1, 2, 5}, {0, 0, -1}), 0);
    EXPECT_FALSE(defined(relation));
}

TEST_F(FreePointOnPlaneTest, TranslateProjectsTheMovedPointOntoThePlane)
{
    sDEObject* relation = freePoint(plane(0, 0, 1, 0));
    ASSERT_EQ(placeAt(relation, {1, 1, 0, 1}), 1);
    struct Case {
        std::array<double, 3> delta;
        std::array<double, 3> at;
    };
    // The rows build on each other, so their order matters. (1,1,0) plus (1,2,0) gives (2,3,0);
    // adding (0,0,5) gives (2,3,5), which falls back to (2,3,0); adding (-1,0,3) gives (2-1,3,3),
    // which falls to (1,3,0).
    const Case cases[] = {{{1, 2, 0}, {2, 3, 0}}, {{0, 0, 5}, {2, 3, 0}}, {{-1, 0, 3}, {1, 3, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(c.delta.data())), 1);
        // Unlike the placing messages, translate schedules the relation; running the tasks clears
        // that before the next row checks it again.
        EXPECT_TRUE(DEOperateScheduled(relation));
        DEProcessTasks(0);
        expectAt(relation, c.at);
    }
    const double inf[3] = {std::numeric_limits<double>::infinity(), 0, 0};
    EXPECT_EQ(DEProcessMessage(relation, de::id::translate, const_cast<double*>(inf)), 0);

    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, &q), 1);
    EXPECT_EQ(q.kind, 2);
    // The third component of each of the two reported triples is zero, so both directions lie in
    // the plane z = 0.
    EXPECT_NEAR(q.v[2], 0, 1e-12);
    EXPECT_NEAR(q.v[5], 0, 1e-12);
    // An unbounded plane names no object here, whereas a point on a triangle names its own output
    // point.
    EXPECT_EQ(q.object, nullptr);
}

TEST_F(FreePointOnPlaneTest, TypedCoordinatesAreOfferedOnTheFreeGroundPlaneOnly)
{
    sDEObject* ground = freePoint(plane(0, 0, 1, 0));
    EXPECT_EQ(DEProcessMessage(ground, id::query_set_affine_double_coordinates_target, nullptr), 1);
    // This plane is z = 1, parallel to the ground but not on it. The answers tell the cases apart:
    // 1 for offered, 0 for an unsuitable plane, -1 for no support.
    EXPECT_EQ(DEProcessMessage(freePoint(plane(0, 0, 1, -1)), id::query_set_affine_double_coordinates_target, nullptr),
              0);
    EXPECT_EQ(DEProcessMessage(freePoint(plane(1, 0, 0, 0)), id::query_set_affine_double_coordinates_target, nullptr),
              0);
    EXPECT_EQ(DEProcessMessage(freePoint(nullptr), id::query_set_affine_double_coordinates_target, nullptr), -1);

    // A plane that a construction computes is not typed into.
    sDEObject* computed = plane(0, 0, 1, 0);
    sDEObject* maker = DECreateObject(id::plane_by_three_points3, document, nullptr);
    // The maker has no input points; linking its output is enough to make it the controlling
    // relation. The coefficients equal those of the ground plane, so the refusal can come from
    // that relation alone.
    DESetAttribute(maker, id::out_plane, 1, &computed);
    DEProcessMessage(maker, de::id::link_attributes, nullptr);
    ASSERT_EQ(DEGetControllingRelation(computed), maker);
    EXPECT_EQ(DEProcessMessage(freePoint(computed), id::query_set_affine_double_coordinates_target, nullptr), 0);

    // The typed z of 7 is accepted but does not lift the point, which ends at (3, 4, 0).
    double typed[3] = {3, 4, 7};
    EXPECT_EQ(DEProcessMessage(ground, id::set_affine_double_coordinates, typed), 1);
    EXPECT_TRUE(DEOperateScheduled(ground));
    DEProcessTasks(0);
    expectAt(ground, {3, 4, 0});
    double notFinite[3] = {std::numeric_limits<double>::quiet_NaN(), 4, 0};
    EXPECT_EQ(DEProcessMessage(ground, id::set_affine_double_coordinates, notFinite), 0);
    // The tasks have already run, so a schedule found here could come from nothing but the refused
    // input.
    EXPECT_FALSE(DEOperateScheduled(ground));
}

TEST_F(FreePointOnPlaneTest, APointOnATriangleKeepsItsPlaceWhenACornerMoves)
{
    sDEObject* triangle = region({{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}});
    sDEObject* relation = freePoint(triangle);
    ASSERT_EQ(place(relation, {1, 1, 5}, {0, 0, -1}), 1);
    expectAt(relation, {1, 1, 0});
    // The point keeps its weights on the corners. (1, 1) is 1/2 of the origin, 1/4 of (4, 0) and
    // 1/4 of (0, 4); with the second corner at (8, 0) the same weights give (8/4, 4/4) = (2, 1).
    reshape(triangle, {{0, 0, 0, 1}, {8, 0, 0, 1}, {0, 4, 0, 1}});
    expectAt(relation, {2, 1, 0}, "after the corner moved");

    // Outside the triangle the pick lands on its nearest point.
    ASSERT_EQ(place(relation, {5, 5, 5}, {0, 0, -1}), 1);
    // The comma operator operates the relation before the coordinates are read; without it they
    // would be those of the previous position.
    const auto h = (defined(relation), coordinates(output(relation)));
    // The slanted edge is x/8 + y/4 = 1. The pick at (5, 5) gives 5/8 + 5/4 = 1.875, which is
    // outside. The check accepts any spot on that edge's line.
    EXPECT_NEAR(h[0] / h[3] / 8 + h[1] / h[3] / 4, 1, 1e-9);

    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(relation, de::id::query_free_translate, &q), 1);
    EXPECT_EQ(q.object, output(relation));

    // The corner (1, 1) lies inside the line from (4, 0) to (0, 4), so it dents the outline.
    sDEObject* notConvex = region({{0, 0, 0, 1}, {4, 0, 0, 1}, {1, 1, 0, 1}, {0, 4, 0, 1}});
    DESubplane3Info kind{};
    ASSERT_EQ(DEProcessMessage(notConvex, id::get_subplane3_info, &kind), 1);
    // Guards the premise: the rest of the test is about this type, so it stops if the kernel
    // classifies the shape otherwise.
    ASSERT_EQ(kind.type, DE_SUBPLANE_POLYGON);
    sDEObject* onIt = freePoint(notConvex);
    // The ray lands inside the outline, as the boundary above x = 1 is at y = 1. The point is
    // still undefined, so the cause is the kind of region and not a miss.
    place(onIt, {1, 0.5, 5}, {0, 0, -1});
    EXPECT_FALSE(defined(onIt));
    reshape(notConvex, {{0, 0, 0, 1}, {5, 0, 0, 1}, {1, 1, 0, 1}, {0, 5, 0, 1}});
    EXPECT_FALSE(defined(onIt));
}

TEST_F(FreePointOnPlaneTest, TheDocumentFormHoldsBothParameters)
{
    sDEObject* triangle = region({{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}});
    // A plane and a triangle must both write the same two elements in the same order, whichever of
    // them the placement depends on.
    for (sDEObject* support : {plane(0, 0, 1, 0), triangle}) {
        sDEObject* relation = freePoint(support);
        ASSERT_EQ(place(relation, {1, 1, 5}, {0, 0, -1}), 1);
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        ASSERT_EQ(DEProcessMessage(relation, de::id::serialize_elements, parent), 1);
        sDETreeRep* first = parent->child;
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->next, nullptr);
        EXPECT_EQ(first->id, id::position);
        EXPECT_EQ(first->next->id, id::poly_position);

        sDEObject* again = freePoint(support);
        // The elements take their text from the tree, so both must be parsed before the tree is
        // destroyed below.
        DEElement position{id::position, first->text};
        DEElement polyPosition{id::poly_position, first->next->text};
        EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &position), 1);
        EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &polyPosition), 1);
        expectAt(again, {1, 1, 0});
        DEElement unreadable{id::poly_position, L"(what"};
        EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &unreadable), 0);
        DEElement unreadablePosition{id::position, L"(what"};
        EXPECT_EQ(DEProcessMessage(again, de::id::parse_element, &unreadablePosition), 0);
        DEDestroyTreeRep(parent);

        // The copy gets its support from freePoint and its position from the message, without
        // being placed.
        sDEObject* copy = freePoint(support);
        EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, relation), 1);
        expectAt(copy, {1, 1, 0});
    }
}

TEST_F(FreePointOnPlaneTest, PickStepsAndPicksOnThePlaneMakePlacedPoints)
{
    const int promptKey = DEGetStringIndex(L"fpop3_point_on_x_string", 1);
    sDEObject* ground = plane(0, 0, 1, 0);
    // The prototype is never linked; it just receives the construction messages, and the new
    // objects arrive through the created stream.
    sDEObject* prototype = DECreateObject(id::free_point_on_plane3, document, nullptr);
    DEPickVector pv = pickVector({1, 2, 5}, {0, 0, -1});
    DEInputEvent event{};
    event.kind = 1;
    event.pickVector = &pv;
    std::vector<sDEObject*> made;
    DEObjectStreamToVector toMade(made);
    sDEObjectStream created = toMade.stream();
    sDEObject* picks[1] = {ground};
    DEProcessConstructorInput pci{};
    pci.event = &event;
    pci.owner = document;
    pci.created = &created;
    // With no input yet the step answers 1 and prompts for more; once the plane is supplied it
    // answers 2 and the objects exist.
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 1);
    EXPECT_EQ(pci.prompt, id::free_point_on_plane3);
    pci.nInput = 1;
    pci.input = picks;
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 2);
    EXPECT_EQ(pci.prompt, promptKey);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(DEGetAttributeElement(made[0], id::in_plane, 0), ground);
    // The relation arrives with its attributes set but not linked, so the test links it before
    // operating it.
    DEProcessMessage(made[0], de::id::link_attributes, nullptr);
    expectAt(made[0], {1, 2, 0});
    EXPECT_EQ(DEProcessMessage(prototype, de::id::get_constructor_flags, nullptr), 1025);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::get_manipulation_flags, nullptr), 2);

    // A reference to a plane is looked through and kept as picked; a ray along the plane places
    // nothing yet still makes the point; no ray, or no plane, makes nothing.
    sDEObject* reference = DECreateObject(de::id::reference, document, nullptr);
    DESetAttribute(reference, de::id::reference_target, 1, &ground);
    picks[0] = reference;
    // The stream appends to the same vector, so the earlier pair must go or made[0] would still be
    // the old relation.
    made.clear();
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(DEGetAttributeElement(made[0], id::in_plane, 0), reference);
    DEProcessMessage(made[0], de::id::link_attributes, nullptr);
    expectAt(made[0], {1, 2, 0}, "through the reference");
    DEPickVector along = pickVector({1, 2, 5}, {1, 0, 0});
    event.pickVector = &along;
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 2);
    event.pickVector = nullptr;
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 0);
    event.pickVector = &pv;
    // This point lies on the plane, at the very spot the ray hits, but it is not a plane and so is
    // refused.
    picks[0] = point(1, 2, 0);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &pci), 0);

    DEPickInfo pick{};
    pick.kind = 25;
    pick.objects[0] = ground;
    // The earlier pick vector is reused with its ray, so the implicit point is expected at (1, 2,
    // 0) again.
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    DECreateImplicitObjects cio{&pv, 0, document};
    EXPECT_EQ(DEProcessMessage(ground, de::id::create_implicit_objects, &cio), 1);
    ASSERT_NE(pick.implicit[0], nullptr);
    EXPECT_GT(DEIsA(pick.implicit[1], id::free_point_on_plane3), 0);
    // No operate is sent before this check: the point must already be defined when the message
    // returns.
    EXPECT_GT(DECheckObjectStateBits(pick.implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    const auto h = coordinates(pick.implicit[0]);
    EXPECT_NEAR(h[0] / h[3], 1, 1e-9);
    EXPECT_NEAR(h[1] / h[3], 2, 1e-9);
}

TEST_F(FreePointOnPlaneTest, DragStepsPlaceAtTheRayAndRefusedStepsMoveNothing)
{
    sDEObject* relation = freePoint(plane(0, 0, 1, 0));
    ASSERT_EQ(placeAt(relation, {1, 1, 0, 1}), 1);
    // Each call builds a fresh event and ray and returns the relation's answer; running the tasks
    // is left to the caller.
    auto drag = [&](int kind, std::array<double, 3> origin, std::array<double, 3> direction) {
        DEPickVector pv = pickVector(origin, direction);
        DEInputEvent event{};
        event.kind = kind;
        event.pickVector = &pv;
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        pmi.owner = document;
        return DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    };
    EXPECT_EQ(drag(4, {3, 3, 5}, {0, 0, -1}), 1);
    EXPECT_EQ(drag(5, {3, 3, 5}, {0, 0, -1}), 1);
    EXPECT_TRUE(DEOperateScheduled(relation));
    DEProcessTasks(0);
    expectAt(relation, {3, 3, 0});
    // The ray points away from the plane. The tasks are run all the same, so a wrongly stored (7,
    // 7, 0) would show up in the comparison.
    EXPECT_EQ(drag(5, {7, 7, 5}, {0, 0, 1}), 0);
    DEProcessTasks(0);
    expectAt(relation, {3, 3, 0}, "behind the eye");
    EXPECT_EQ(drag(6, {3, 3, 5}, {0, 0, -1}), 1);
}

} // namespace
} // namespace g3::test
