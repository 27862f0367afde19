// The planes made from points, lines, plane pieces and segments: their pick steps and prompts,
// what operate computes as the inputs move, and what they know by construction.
#include "construction-fixture.h"

#include <algorithm>
#include <array>

namespace g3::test {
namespace {

// Test classes derived from the line-piece and plane-piece kinds, whose info records a test
// scripts.
constexpr int scriptedSubline = 7911;
constexpr int scriptedSubplane = 7912;

// Adds to the shared fixture a plane's direction and a membership check. Neither helper asserts
// anything, so a test must make sure its plane is defined before it reads a direction from it.
class PlaneConstructionsTest : public ConstructionTest {
protected:
    // Reads the plane's four kernel coefficients and scales the first three to length 1. Call it
    // on a defined plane whose normal is not zero, since the handle is used as answered and the
    // length is a divisor. A plane can be written with either sign, so callers compare the
    // absolute value of a component.
    std::array<double, 3> normal(sDEObject* pl)
    {
        sMKPlane3* handle = nullptr;
        DEProcessMessage(pl, de::id::get_kernel_handle, &handle);
        double abcd[4] = {};
        mk->GetPlaneDoubleCoordinates3(handle, abcd);
        // The fourth coefficient stays out because it shifts the plane without turning it: (0, 0,
        // 2, -6) gives n = 2 and the normal (0, 0, 1).
        const double n = std::sqrt(abcd[0] * abcd[0] + abcd[1] * abcd[1] + abcd[2] * abcd[2]);
        return {abcd[0] / n, abcd[1] / n, abcd[2] / n};
    }

    // Tells membership whatever the position, for streams whose order a test leaves open. It
    // compares pointers, so an equal object at the same place does not count.
    bool contains(const std::vector<sDEObject*>& objects, sDEObject* o) { return std::ranges::find(objects, o) != objects.end(); }
};

TEST_F(PlaneConstructionsTest, APlaneByThreePointsShowsTheLineOfTheFirstTwoWhileThePointerHovers)
{
    // The prototype is what picks are offered to. An offer's answer is 0 when the picks are
    // refused, 1 when they fit but more are needed, and 2 when they complete the construction and
    // objects are created.
    sDEObject* prototype = DECreateObject(id::plane_by_three_points3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 1);
    EXPECT_EQ(offer(prototype, {a}).prompt, prompt(L"plbtp3_plane_by_x_string"));

    Step two = offer(prototype, {a, b});
    EXPECT_EQ(two.answer, 1);
    EXPECT_EQ(two.prompt, prompt(L"plbtp3_by_x_string"));
    EXPECT_TRUE(two.hints.empty()) << "only a hover step shows the line";

    // The same two picks as before, now with the hover flag: the preview arrives in the hints
    // while created stays empty, because the construction itself still lacks a point.
    Step hover = offer(prototype, {a, b}, {.hover = true});
    EXPECT_EQ(hover.answer, 1);
    EXPECT_TRUE(hover.created.empty());
    ASSERT_EQ(hover.hints.size(), 2u);
    EXPECT_EQ(DEGetClass(hover.hints[0]), id::line_by_two_points3);
    EXPECT_EQ(DEGetClass(hover.hints[1]), id::line3);
    // The preview is a wired construction, not a loose line: its relation takes the two picked
    // points in pick order and puts out the line that follows it in the hints.
    EXPECT_EQ(DEGetAttributeElement(hover.hints[0], id::in_points, 0), a);
    EXPECT_EQ(DEGetAttributeElement(hover.hints[0], id::in_points, 1), b);
    EXPECT_EQ(DEGetAttributeElement(hover.hints[0], id::out_line, 0), hover.hints[1]);

    // Four refusals: one point picked twice, another point at the same place as the first, a plane
    // where the third point belongs, and a fourth pick after the construction is complete.
    for (const auto& picks : {std::vector<sDEObject*>{a, a}, std::vector<sDEObject*>{a, point(0, 0, 0)},
                              std::vector<sDEObject*>{a, b, plane(0, 0, 1, 0)}, std::vector<sDEObject*>{a, b, c, a}})
        EXPECT_EQ(offer(prototype, picks).answer, 0);

    Step three = offer(prototype, {a, b, c});
    ASSERT_EQ(three.answer, 2);
    EXPECT_EQ(three.prompt, prompt(L"plbtp3_and_by_x_string"));
    // The relation comes first and its plane second. The tests below index created in that order,
    // hence the assertion on the size before any access.
    ASSERT_EQ(three.created.size(), 2u);
    EXPECT_EQ(DEGetClass(three.created[0]), id::plane_by_three_points3);
    EXPECT_EQ(DEGetClass(three.created[1]), id::plane3);
    settle(three);
    sDEObject* pl = three.created[1];
    ASSERT_TRUE(isDefined(pl));
    // The three points span the plane y = z, which is tilted against two axes, so a result that
    // fell back on a coordinate plane would miss c.
    for (sDEObject* p : {a, b, c})
        EXPECT_NEAR(distanceToPlane(p, pl), 0, 1e-12);

    // Collinear points leave it undefined.
    moveTo(c, 5, 0, 0);
    // The state is read after the pending tasks have run, so the plane has been recomputed from
    // (0, 0, 0), (1, 0, 0) and (5, 0, 0), which all lie on the x axis.
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(pl));
}

TEST_F(PlaneConstructionsTest, APlaneByThreePointsLiesOnAPlaneOfTheSamePoints)
{
    // These points lie in z = 0. The relation answers 1 for a plane it knows to be its own by
    // construction, 0 for one it does not, and -1 when it cannot tell.
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* pl = construct(id::plane_by_three_points3, {a, b, c});
    // The same points in another order still count as the same plane, unlike for the bisector
    // plane, where the order matters.
    sDEObject* same = construct(id::plane_by_three_points3, {c, a, b});
    // Two points in common are not enough: the third one turns this plane to y = 0.
    sDEObject* other = construct(id::plane_by_three_points3, {a, b, point(0, 0, 1)});
    sDEObject* r = DEGetControllingRelation(pl);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, same), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, other), 0);
    // This plane has the very coordinates of z = 0 but shares no points with the relation, so the
    // answer rests on the construction and not on the numbers.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 0, 1, 0)), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, line({0, 0, 0}, {1, 0, 0})), 0) << "planes only";
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), (std::vector<sDEObject*>{a, b, c}));

    // A missing point is skipped when streaming and fails the rest.
    DEDestroyObject(b);
    // Starts at a value that is none of the expected answers, so that the 0 checked below must
    // have been written by the call.
    int answer = -2;
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), (std::vector<sDEObject*>{a, c}));
    EXPECT_EQ(answer, 0);
    // Both relations were built on b, so neither has its three points any more and the question
    // fails instead of being answered with 0.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, same), -1);
    std::vector<sDEObject*> roots;
    // The roots message writes to a stream, which a vector backs here. What it collects is not
    // checked, just that the missing point makes it answer -1.
    DEObjectStreamToVector toRoots(roots);
    sDEObjectStream rootStream = toRoots.stream();
    DEFreeTranslateRoots ftr{&rootStream, nullptr};
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), -1);
}

TEST_F(PlaneConstructionsTest, TheBisectorPlaneHalvesTheAngleAtTheMiddlePoint)
{
    sDEObject* prototype = DECreateObject(id::plane_bisector_by_three_points3, document, nullptr);
    // The arms have the unequal lengths 2 and 3 on purpose. The angle's bisector is x = y, whereas
    // a plane through the middle of the two end points, (1, 1.5, 0), would miss (1, 1, 0) below.
    sDEObject* a = point(2, 0, 0);
    sDEObject* vertex = point(0, 0, 0);
    sDEObject* c = point(0, 3, 0);
    EXPECT_EQ(offer(prototype, {a}).prompt, prompt(L"pbbtp3_plane_by_x_string"));
    // Two picks under a hovering pointer show no line here, in contrast to the plane by three
    // points, although the step is otherwise the same.
    Step hover = offer(prototype, {a, vertex}, {.hover = true});
    EXPECT_EQ(hover.prompt, prompt(L"pbbtp3_by_x_string"));
    EXPECT_TRUE(hover.hints.empty());
    EXPECT_EQ(offer(prototype, {a, vertex, a}).answer, 0);
    Step three = offer(prototype, {a, vertex, c});
    ASSERT_EQ(three.answer, 2);
    EXPECT_EQ(three.prompt, prompt(L"pbbtp3_and_by_x_string"));
    settle(three);
    sDEObject* bisector = three.created[1];
    ASSERT_TRUE(isDefined(bisector));
    EXPECT_NEAR(distanceToPlane(vertex, bisector), 0, 1e-12);
    EXPECT_NEAR(distanceToPlane(point(1, 1, 0), bisector), 0, 1e-12);
    // The bisector stands upright on the plane of the angle, so it holds the whole z axis and not
    // just the halving line in z = 0.
    EXPECT_NEAR(distanceToPlane(point(0, 0, 7), bisector), 0, 1e-12);
    // The point lies on the other bisector, x = -y, at a distance of √2, about 1.41, from x = y.
    // This tells the inner bisector from the outer one.
    EXPECT_GT(distanceToPlane(point(1, -1, 0), bisector), 1);

    sDEObject* r = three.created[0];
    // The vertex is the one input that lies on the result. The arm ends are off it, a by √2, so
    // streaming them would be wrong.
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{vertex});
    sDEObject* same = construct(id::plane_bisector_by_three_points3, {a, vertex, c});
    // Swapping the arms gives the same plane in space, yet it is not recognized.
    sDEObject* reordered = construct(id::plane_bisector_by_three_points3, {c, vertex, a});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, same), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, reordered), 0) << "the same points in the same order only";
    // The same three points in the same order, but under another kind of relation, which yields z
    // = 0 and not the bisector.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::plane_by_three_points3, {a, vertex, c})), 0);
}

TEST_F(PlaneConstructionsTest, APlaneByALineAndAPointKeepsThePromptOfARefusedStep)
{
    sDEObject* prototype = DECreateObject(id::plane_by_line_and_point3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* axis = construct(id::line_by_two_points3, {a, b});
    sDEObject* p = point(0, 1, 1);
    // The line and the point may come in either order, and both openings lead to the same prompt.
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"plblap3_plane_by_x_string"));
    EXPECT_EQ(offer(prototype, {axis}).prompt, prompt(L"plblap3_plane_by_x_string"));
    // The prompt is preset to an arbitrary number so that a refusal which overwrote it would show.
    // Two points are refused because one pick must be the line.
    Step refused = offer(prototype, {p, point(1, 1, 1)}, {.promptBefore = 1234});
    EXPECT_EQ(refused.answer, 0);
    EXPECT_EQ(refused.prompt, 1234);
    EXPECT_EQ(offer(prototype, {axis, axis}).answer, 0);
    Step two = offer(prototype, {axis, p});
    ASSERT_EQ(two.answer, 2);
    EXPECT_EQ(two.prompt, prompt(L"plblap3_and_by_x_string"));
    settle(two);
    sDEObject* r = two.created[0];
    sDEObject* pl = two.created[1];
    ASSERT_TRUE(isDefined(pl));
    for (sDEObject* q : {a, b, p})
        EXPECT_NEAR(distanceToPlane(q, pl), 0, 1e-12);

    // The point, the line, and what lies on the line.
    int answer = -2;
    // The order is fixed here: the point, then the line, then the points that the line itself
    // reports. The last two are inputs of the line, not of this relation.
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), (std::vector<sDEObject*>{p, axis, a, b}));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::plane_by_line_and_point3, {axis, p})), 1);
    // Recognition works across kinds of relation: a and b are known through the line and p
    // directly, so all three points of the other plane are accounted for.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::plane_by_three_points3, {a, b, p})), 1);
    // Shares a and p, but (0, 0, 9) is not on y = z, so two known points do not suffice.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::plane_by_three_points3, {a, p, point(0, 0, 9)})), 0);

    // A point on the line leaves no one plane.
    moveTo(p, 4, 0, 0);
    // The point now sits on the x axis, which is the picked line.
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(pl));
}

TEST_F(PlaneConstructionsTest, TwoLinesMakeTheirPlaneOnlyWhileTheyAreCoplanar)
{
    sDEObject* prototype = DECreateObject(id::plane_by_two_coplanar_lines3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    // Both lines start from a, so they cross there and span z = 0.
    sDEObject* first = construct(id::line_by_two_points3, {a, b});
    sDEObject* second = construct(id::line_by_two_points3, {a, c});
    EXPECT_EQ(offer(prototype, {first}).prompt, prompt(L"plbtcl3_plane_containing_x_string"));
    EXPECT_EQ(offer(prototype, {a}).answer, 0);
    EXPECT_EQ(offer(prototype, {first, first}).answer, 0);
    EXPECT_EQ(offer(prototype, {first, a}).answer, 0);
    Step two = offer(prototype, {first, second});
    ASSERT_EQ(two.answer, 2);
    EXPECT_EQ(two.prompt, prompt(L"plbtcl3_and_x_string"));
    settle(two);
    sDEObject* r = two.created[0];
    sDEObject* pl = two.created[1];
    ASSERT_TRUE(isDefined(pl));
    // Which way the normal points is left open, so both (0, 0, 1) and (0, 0, -1) pass.
    EXPECT_NEAR(std::fabs(normal(pl)[2]), 1, 1e-12);

    int answer = -2;
    // Order and repeats are left open here. The point a, for one, lies on both lines and could be
    // reported through either.
    std::vector<sDEObject*> incident = streamed(r, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, 0);
    for (sDEObject* o : {first, second, a, b, c})
        EXPECT_TRUE(contains(incident, o));
    // The three points reach the relation through its two lines, and still the plane made directly
    // from them is recognized.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::plane_by_three_points3, {a, b, c})), 1);

    // Skew lines lie in no one plane.
    sDEObject* skew[2] = {first, line({0, 0, 3}, {0, 1, 3})};
    // Replaces the input behind the tool's back. The first line runs along x at height 0 and the
    // new one along y at height 3, so they neither meet nor are parallel. Operate is then sent by
    // hand to recompute the plane.
    DESetAttribute(r, id::in_lines, 2, skew);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(pl));
}

TEST_F(PlaneConstructionsTest, ThePlaneOfAPlanePieceIsItsCarryingPlane)
{
    ASSERT_TRUE(registerScripted<scriptedSubplane>(id::subplane3));
    // This kernel plane belongs to the test. The scripted answer hands out its pointer, so it has
    // to outlive each use of that answer and is destroyed at the very end, after the answer has
    // been replaced.
    sMKPlane3* carrying = mk->CreatePlane3();
    // The coefficients describe y = 2: 1 · y - 2 = 0.
    const double abcd[4] = {0, 1, 0, -2};
    mk->SetPlaneDoubleCoordinates3(abcd, carrying);
    answer(scriptedSubplane, id::get_subplane3_info, [&](sDEObject*, void* data) {
        static_cast<DESubplane3Info*>(data)->plane = carrying;
        return 1;
    });
    sDEObject* piece = DECreateObject(scriptedSubplane, document, nullptr);
    sDEObject* r = relation(id::plane_of_subplane3, {{id::in_subplane, {piece}}}, id::plane3, id::out_plane);
    sDEObject* pl = DEGetAttributeElement(r, id::out_plane, 0);
    // An undefined piece answers a plane all the same: its last one, or no plane at all.
    DEProcessMessage(r, de::id::operate, nullptr);
    // The scripted info succeeds and carries a usable plane, so the missing defined state of the
    // piece is the one thing that keeps the result undefined.
    EXPECT_FALSE(isDefined(pl));
    DESetObjectStateBits(piece, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
    ASSERT_TRUE(isDefined(pl));
    EXPECT_NEAR(distanceToPlane(point(5, 2, -3), pl), 0, 1e-12);

    // A second relation on the same piece: sharing the input is what makes the two planes one by
    // construction.
    sDEObject* again = relation(id::plane_of_subplane3, {{id::in_subplane, {piece}}}, id::plane3, id::out_plane);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, DEGetAttributeElement(again, id::out_plane, 0)), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 1, 0, -2)), 0) << "not by construction";
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{piece});
    // The relation asks its piece for incident objects too, and a failure there must come through
    // as its own answer.
    answer(scriptedSubplane, de::id::stream_incident_objects, [](sDEObject*, void*) { return -1; });
    int failed = 0;
    streamed(r, de::id::stream_incident_objects, &failed);
    EXPECT_EQ(failed, -1);

    // The piece is still marked defined, but its info can no longer be read. A plane that was
    // defined a moment ago must lose that state and not keep its last place.
    answer(scriptedSubplane, id::get_subplane3_info, [](sDEObject*, void*) { return -1; });
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(pl));
    mk->DestroyPlane3(carrying);
}

TEST_F(PlaneConstructionsTest, ARealTriangleGivesItsPlaneAndARealSegmentItsBisector)
{
    // The library's own piece classes are used here in place of scripted ones, so the layout of
    // their info records is exercised as well.
    sDEObject* triangle = DECreateObject(id::subplane3, document, nullptr);
    DESubplane3Info info{};
    ASSERT_EQ(DEProcessMessage(triangle, id::get_subplane3_info, &info), 1);
    sMKPoint3* corners[3];
    // Homogeneous coordinates with w = 1. All three corners have y = 2, which is the plane
    // expected below.
    const double xyzw[3][4] = {{0, 2, 0, 1}, {4, 2, 0, 1}, {0, 2, 5, 1}};
    for (int i = 0; i < 3; ++i) {
        corners[i] = mk->CreatePoint3();
        mk->SetPointDoubleCoordinates3(xyzw[i], corners[i]);
    }
    MKRegularPolygonSymbol symbol{};
    // The kernel fills the plane and subset that the triangle's info already holds, so the get
    // before and the set after form one round trip. The corners are mere inputs and are destroyed
    // afterwards.
    info.type = mk->GetTriangleByThreePoints3(corners[0], corners[1], corners[2], info.plane, info.subset, &symbol);
    EXPECT_EQ(info.type, DE_SUBPLANE_TRIANGLE);
    DEProcessMessage(triangle, id::set_subplane3_info, &info);
    DESetObjectStateBits(triangle, DE_STATE_DEFINED, DE_STATE_DEFINED);
    for (sMKPoint3* c : corners)
        mk->DestroyPoint3(c);
    sDEObject* r = relation(id::plane_of_subplane3, {{id::in_subplane, {triangle}}}, id::plane3, id::out_plane);
    sDEObject* pl = DEGetAttributeElement(r, id::out_plane, 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
    ASSERT_TRUE(isDefined(pl));
    // In the triangle's plane but far outside the triangle, which spans x from 0 to 4 and z from 0
    // to 5: the result is the whole plane.
    EXPECT_NEAR(distanceToPlane(point(-5, 2, 30), pl), 0, 1e-12);

    sDEObject* segment = DECreateObject(id::subline3, document, nullptr);
    // The text gives the two ends as homogeneous points, (0, 0, 0) and (4, 0, 0), so the bisector
    // is x = 2.
    DEElement ends{de::id::value, L"(0,0,0,1)(4,0,0,1)"};
    ASSERT_EQ(DEProcessMessage(segment, de::id::parse_element, &ends), 1);
    sDEObject* prototype = DECreateObject(id::plane_perpendicular_bisector_of_segment3, document, nullptr);
    Step one = offer(prototype, {segment});
    ASSERT_EQ(one.answer, 2);
    settle(one);
    sDEObject* bisector = one.created[1];
    ASSERT_TRUE(isDefined(bisector));
    for (sDEObject* p : {point(2, 0, 0), point(2, 5, -1)})
        EXPECT_NEAR(distanceToPlane(p, bisector), 0, 1e-12);
}

TEST_F(PlaneConstructionsTest, AParallelPlaneThroughAPointOfItsPlaneIsThatPlane)
{
    sDEObject* prototype = DECreateObject(id::plane_parallel_to_plane_by_point3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* ground = construct(id::plane_by_three_points3, {a, b, c});
    sDEObject* p = point(3, 4, 5);
    // The first pick's kind selects the prompt, and so does the second's below, since plane and
    // point may come in either order.
    EXPECT_EQ(offer(prototype, {ground}).prompt, prompt(L"plptplbp3_plane_parallel_to_x_string"));
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"plptplbp3_plane_parallel_by_x_string"));
    EXPECT_EQ(offer(prototype, {ground, ground}).answer, 0);
    EXPECT_EQ(offer(prototype, {ground, p}).prompt, prompt(L"plptplbp3_by_x_string"));
    Step planeSecond = offer(prototype, {p, ground});
    ASSERT_EQ(planeSecond.answer, 2);
    EXPECT_EQ(planeSecond.prompt, prompt(L"plptplbp3_to_x_string"));
    settle(planeSecond);
    sDEObject* r = planeSecond.created[0];
    sDEObject* parallel = planeSecond.created[1];
    ASSERT_TRUE(isDefined(parallel));
    EXPECT_NEAR(distanceToPlane(p, parallel), 0, 1e-12);
    // The parallel of z = 0 through (3, 4, 5) is z = 5.
    EXPECT_NEAR(distanceToPlane(point(-7, 2, 5), parallel), 0, 1e-12);

    // Dragging it moves its point along the plane's normal.
    DEQueryFreeTranslate q{};
    // The answer 1 comes with kind 1 and a direction, here the z axis up to sign. Without a record
    // to fill, the message answers 0.
    EXPECT_EQ(DEProcessMessage(r, de::id::query_translation_constraint, &q), 1);
    EXPECT_EQ(q.kind, 1);
    EXPECT_NEAR(std::fabs(q.v[2]), 1, 1e-12);
    EXPECT_EQ(DEProcessMessage(r, de::id::query_translation_constraint, nullptr), 0);

    // Through a point of its plane it is its plane; through another point, a parallel of it.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, ground), 0);
    // The point a is one of those that ground was made from, so the relation knows it to lie in
    // ground and the parallel through it coincides with ground.
    sDEObject* throughA = construct(id::plane_parallel_to_plane_by_point3, {ground, a});
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(throughA), de::id::is_incident_to, ground), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, construct(id::plane_parallel_to_plane_by_point3, {ground, p})), 1);
    // Has the coordinates of z = 5 exactly.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(0, 0, 1, -5)), 0) << "parallel, but not by construction";
}

TEST_F(PlaneConstructionsTest, ThePerpendicularBisectorOfASegmentCompletesWithOnePick)
{
    ASSERT_TRUE(registerScripted<scriptedSubline>(id::subline3));
    sMKLine3* carrying = mk->CreateLine3();
    sMKLineSubset3* subset = mk->CreateLineSubset3();
    sMKPoint3* ends[2] = {mk->CreatePoint3(), mk->CreatePoint3()};
    const double e0[4] = {0, 0, 0, 1};
    const double e1[4] = {4, 0, 0, 1};
    mk->SetPointDoubleCoordinates3(e0, ends[0]);
    mk->SetPointDoubleCoordinates3(e1, ends[1]);
    ASSERT_EQ(mk->GetSegmentByTwoPoints3(ends[0], ends[1], carrying, subset), DE_SUBLINE_SEGMENT);
    // The scripted answer captures this by reference, so assigning to it changes what the segment
    // claims to be at the next offer while line and subset stay the same.
    int type = DE_SUBLINE_SEGMENT;
    answer(scriptedSubline, id::get_subline3_info, [&](sDEObject*, void* data) {
        auto* info = static_cast<DESubline3Info*>(data);
        info->line = carrying;
        info->subset = subset;
        info->type = type;
        return 1;
    });
    sDEObject* segment = DECreateObject(scriptedSubline, document, nullptr);
    DESetObjectStateBits(segment, DE_STATE_DEFINED, DE_STATE_DEFINED);
    sDEObject* prototype = DECreateObject(id::plane_perpendicular_bisector_of_segment3, document, nullptr);
    for (int refused : {int(DE_SUBLINE_POINT), int(DE_SUBLINE_RAY), int(DE_SUBLINE_LINE), int(DE_SUBLINE_NULL_VECTOR)}) {
        type = refused;
        EXPECT_EQ(offer(prototype, {segment}).answer, 0) << refused;
    }
    // A complete line has no middle, so it is refused like the types above.
    EXPECT_EQ(offer(prototype, {line({0, 0, 0}, {1, 0, 0})}).answer, 0);
    // Must be put back before the accepting offers, since the loop left a refused type in place.
    type = DE_SUBLINE_SEGMENT;
    EXPECT_EQ(offer(prototype, {segment, segment}).answer, 0);
    Step one = offer(prototype, {segment});
    ASSERT_EQ(one.answer, 2);
    EXPECT_EQ(one.prompt, prompt(L"ppbos_bisector_of_x_string"));
    settle(one);
    sDEObject* bisector = one.created[1];
    ASSERT_TRUE(isDefined(bisector));
    for (sDEObject* p : {point(2, 0, 0), point(2, 5, -1)})
        EXPECT_NEAR(distanceToPlane(p, bisector), 0, 1e-12);

    // A segment that is no longer defined leaves it undefined.
    DESetObjectStateBits(segment, DE_STATE_DEFINED, 0);
    // The scripted info still describes a sound segment from 0 to 4. Clearing the state bit alone
    // has to be enough.
    DEProcessMessage(one.created[0], de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(bisector));
    // The scripted answer hands out the line and the subset, so they go after the last operate.
    mk->DestroyLine3(carrying);
    mk->DestroyLineSubset3(subset);
    mk->DestroyPoint3(ends[0]);
    mk->DestroyPoint3(ends[1]);
}

TEST_F(PlaneConstructionsTest, ThePerpendicularBisectorOfTwoPointsHoldsThePointsAtEqualDistance)
{
    sDEObject* prototype = DECreateObject(id::plane_perpendicular_bisector_of_two_points3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(0, 0, 2);
    EXPECT_EQ(offer(prototype, {a}).prompt, prompt(L"ppbotp_bisector_of_x_string"));
    EXPECT_EQ(offer(prototype, {a, point(0, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(prototype, {a, plane(0, 0, 1, 0)}).answer, 0);
    Step two = offer(prototype, {a, b});
    ASSERT_EQ(two.answer, 2);
    EXPECT_EQ(two.prompt, prompt(L"ppbotp_and_of_x_string"));
    settle(two);
    sDEObject* bisector = two.created[1];
    ASSERT_TRUE(isDefined(bisector));
    // The bisector is z = 1, and (3, -4, 1) is √26 away from both points.
    EXPECT_NEAR(distanceToPlane(point(3, -4, 1), bisector), 0, 1e-12);

    // Points are read whatever their state; once they meet there is no bisector.
    DESetObjectStateBits(b, DE_STATE_DEFINED, 0);
    moveTo(b, 0, 0, 0);
    // Both points are now at the origin, where no direction is left to serve as the normal.
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(bisector));
}

TEST_F(PlaneConstructionsTest, APlanePerpendicularToALineTakesTheLastLinePicked)
{
    sDEObject* prototype = DECreateObject(id::plane_perpendicular_to_line_by_point3, document, nullptr);
    // Runs along the z axis, so the plane through (1, 2, 3) is z = 3.
    sDEObject* l = line({0, 0, 0}, {0, 0, 1});
    sDEObject* p = point(1, 2, 3);
    EXPECT_EQ(offer(prototype, {l}).prompt, prompt(L"plptlbp3_plane_perpendicular_to_x_string"));
    EXPECT_EQ(offer(prototype, {p}).prompt, prompt(L"plptlbp3_plane_perpendicular_by_x_string"));
    // Two picks of the same kind are refused either way: the construction needs exactly one line
    // and one point.
    EXPECT_EQ(offer(prototype, {l, line({0, 0, 0}, {1, 0, 0})}).answer, 0) << "no point";
    EXPECT_EQ(offer(prototype, {p, point(0, 0, 0)}).answer, 0) << "no line";
    EXPECT_EQ(offer(prototype, {l, p}).prompt, prompt(L"plptlbp3_by_x_string"));
    Step lineSecond = offer(prototype, {p, l});
    ASSERT_EQ(lineSecond.answer, 2);
    EXPECT_EQ(lineSecond.prompt, prompt(L"plptlbp3_to_x_string"));
    settle(lineSecond);
    sDEObject* r = lineSecond.created[0];
    sDEObject* pl = lineSecond.created[1];
    ASSERT_TRUE(isDefined(pl));
    EXPECT_NEAR(distanceToPlane(p, pl), 0, 1e-12);
    EXPECT_NEAR(std::fabs(normal(pl)[2]), 1, 1e-12);

    DEQueryFreeTranslate q{};
    EXPECT_EQ(DEProcessMessage(r, de::id::query_translation_constraint, &q), 1);
    EXPECT_EQ(q.kind, 1);
    EXPECT_NEAR(std::fabs(q.v[2]), 1, 1e-12) << "along the line";
    // The line is an input but crosses the plane at a right angle, so it is not among the objects
    // that lie on it.
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{p});
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, pl), 0) << "not answered: the base's";
}

} // namespace
} // namespace g3::test
