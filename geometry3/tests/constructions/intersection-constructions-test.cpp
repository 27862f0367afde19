// The intersection points of two objects: which slots are defined where, how known points and
// bounded inputs are honoured, how two equivalent intersections recognise their points, and what
// the tools take and refuse.
#include "construction-fixture.h"
#include "de-test/kernel-double.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace g3::test {
namespace {

using de::testing::KernelDouble;

// Kernel entries for the double: the engine's answers with the two points written the other way
// round, and calls that fail.
void swapPoints(sMKPoint3* first, sMKPoint3* second)
{
    const DEMathKernel* mk = KernelDouble::real();
    sMKPoint3* held = mk->CreatePoint3();
    mk->CopyPoint3(first, held);
    mk->CopyPoint3(second, first);
    mk->CopyPoint3(held, second);
    mk->DestroyPoint3(held);
}

int swappedLineAndConic(const sMKLine3* line, const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second)
{
    const int n = KernelDouble::real()->GetPointsByLineAndConic3(line, conic, first, second);
    if (n == 2)
        swapPoints(first, second);
    return n;
}

// The line and quadric points with the one of larger x first.
int largerXFirst(const sMKLine3* line, const sMKQuadric3* quadric, sMKPoint3* first, sMKPoint3* second)
{
    const DEMathKernel* mk = KernelDouble::real();
    const int n = mk->GetPointsByLineAndQuadric3(line, quadric, first, second);
    double a[4] = {};
    double b[4] = {};
    mk->GetPointDoubleCoordinates3(first, a);
    mk->GetPointDoubleCoordinates3(second, b);
    if (n == 2 && a[0] / a[3] < b[0] / b[3])
        swapPoints(first, second);
    return n;
}

int noParameter(const sMKPoint3*, const sMKConic3*, sMKConicParameter3*)
{
    return 0;
}

int failedCopy(const sMKPoint3*, sMKPoint3*)
{
    return -1;
}

class IntersectionConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"pblq3_intersection_of_x_string", L"pblq3_with_x_string", L"pbtc3_intersection_of_x_string",
                  L"pbtc3_with_x_string", L"pbtcc3_intersection_of_x_string", L"pbtcc3_with_x_string",
                  L"pbpc3_intersection_of_x_string", L"pbpc3_with_x_string", L"pbcaq3_intersection_of_x_string",
                  L"pbcaq3_with_x_string"});
    }

    // The two points of an intersection completed with these picks, linked and operated; the
    // objects it found existing go to existing when given.
    std::array<sDEObject*, 2> intersect(int classId, std::vector<sDEObject*> picks,
                                        std::vector<sDEObject*>* existing = nullptr)
    {
        sDEObject* prototype = DECreateObject(classId, document, nullptr);
        DEInputEvent event{};
        event.kind = 1;
        std::vector<sDEObject*> created;
        DEObjectStreamToVector toCreated(created);
        sDEObjectStream createdStream = toCreated.stream();
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream foundStream = toFound.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = static_cast<int>(picks.size());
        pci.input = picks.data();
        pci.event = &event;
        pci.owner = document;
        pci.created = &createdStream;
        pci.existing = existing ? &foundStream : nullptr;
        const int answer = DEProcessMessage(prototype, de::id::process_constructor_input, &pci);
        DEDestroyObject(prototype);
        EXPECT_EQ(answer, 2);
        EXPECT_GT(pci.prompt, 0);
        if (existing)
            *existing = found;
        if (answer != 2 || created.size() != 3)
            return {nullptr, nullptr};
        EXPECT_EQ(DEGetClass(created[0]), classId);
        EXPECT_EQ(DEProcessMessage(created[0], de::id::link_attributes, nullptr), 1);
        DEProcessMessage(created[0], de::id::operate, nullptr);
        return {created[1], created[2]};
    }

    // The circle through three free points.
    sDEObject* circle(std::array<double, 3> a, std::array<double, 3> b, std::array<double, 3> c)
    {
        return construct(id::circle_by_three_points3,
                         {freePoint(a[0], a[1], a[2]), freePoint(b[0], b[1], b[2]), freePoint(c[0], c[1], c[2])});
    }

    sDEObject* unitCircle() { return circle({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}); }

    sDEObject* through(int classId, std::array<double, 3> a, std::array<double, 3> b)
    {
        return construct(classId, {freePoint(a[0], a[1], a[2]), freePoint(b[0], b[1], b[2])});
    }

    void expectAt(sDEObject* p, std::array<double, 3> expected, const char* what)
    {
        ASSERT_NE(p, nullptr) << what;
        const auto xyz = at(p);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], expected[i], 1e-9) << what << " " << i;
    }
};

TEST_F(IntersectionConstructionsTest, ALineCrossingACircleDefinesBothSlotsAndFollowsItsPoints)
{
    sDEObject* a = freePoint(-2, 0, 0);
    sDEObject* line = construct(id::line_by_two_points3, {a, freePoint(2, 0, 0)});
    sDEObject* c = unitCircle();
    auto [p, q] = intersect(id::points_by_line_and_conic3, {c, line});
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p) && isDefined(q));
    EXPECT_NEAR(std::fabs(at(p)[0]), 1, 1e-9);
    EXPECT_NEAR(at(p)[0] + at(q)[0], 0, 1e-9);
    sDEObject* r = DEGetControllingRelation(p);
    EXPECT_EQ(DELookupAttributeElement(r, id::in_line, 0, 0, 0), line);
    EXPECT_EQ(DELookupAttributeElement(r, id::in_conic, 0, 0, 0), c);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, line), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, c), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, plane(1, 0, 0, 5)), 0);

    // Dragging a point of the line keeps both points on the circle.
    moveFree(a, -2, 0.5, 0);
    ASSERT_TRUE(isDefined(p) && isDefined(q));
    for (sDEObject* s : {p, q}) {
        const auto xyz = at(s);
        EXPECT_NEAR(xyz[0] * xyz[0] + xyz[1] * xyz[1], 1, 1e-9);
        EXPECT_NEAR(xyz[2], 0, 1e-9);
    }
    // Moved off the circle, the line leaves both undefined.
    moveFree(a, -2, 3, 0);
    EXPECT_FALSE(isDefined(p) || isDefined(q));
}

TEST_F(IntersectionConstructionsTest, ATangentGivesItsPointInBothSlots)
{
    sDEObject* tangent = through(id::line_by_two_points3, {-5, 1, 0}, {5, 1, 0});
    auto [p, q] = intersect(id::points_by_line_and_conic3, {tangent, unitCircle()});
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p) && isDefined(q));
    expectAt(p, {0, 1, 0}, "slot 0");
    expectAt(q, {0, 1, 0}, "slot 1");
}

// A point through which both the line and the circle were built is not made again: the other
// point takes slot 0, and the tool hears that the known point exists.
TEST_F(IntersectionConstructionsTest, AKnownPointIsNotMadeAgainAndIsHandedToTheTool)
{
    sDEObject* P = freePoint(1, 0, 0);
    sDEObject* line = construct(id::line_by_two_points3, {P, freePoint(0, -2, 0)});
    sDEObject* c = construct(id::circle_by_three_points3, {P, freePoint(0, 1, 0), freePoint(-1, 0, 0)});
    std::vector<sDEObject*> existing;
    auto [p, q] = intersect(id::points_by_line_and_conic3, {line, c}, &existing);
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p));
    EXPECT_FALSE(isDefined(q));
    expectAt(p, {0.6, -0.8, 0}, "the other point");
    EXPECT_EQ(existing, std::vector<sDEObject*>{P});

    // Without an existing stream the step completes all the same.
    auto [p2, q2] = intersect(id::points_by_line_and_conic3, {c, line});
    ASSERT_TRUE(p2 && q2);
    expectAt(p2, {0.6, -0.8, 0}, "without existing");
}

TEST_F(IntersectionConstructionsTest, BoundedLinesKeepOnlyThePointsOnTheirDrawnParts)
{
    const struct {
        int classId;
        std::array<double, 3> a, b;
    } cases[] = {
        {id::segment_by_two_points3, {0, 0, 0}, {2, 0, 0}},
        {id::ray_by_two_points3, {0, 0, 0}, {2, 0, 0}},
        {id::ray_by_two_points3, {-3, 0, 0}, {-2, 0, 0}},
    };
    for (const auto& k : cases) {
        auto [p, q] = intersect(id::points_by_line_and_conic3, {through(k.classId, k.a, k.b), unitCircle()});
        ASSERT_TRUE(p && q);
        // A point that only the bound left stays in the slot the kernel wrote it to.
        const int defined = (isDefined(p) ? 1 : 0) + (isDefined(q) ? 1 : 0);
        if (k.a[0] < -1) {
            EXPECT_EQ(defined, 2) << k.classId;
            continue;
        }
        EXPECT_EQ(defined, 1) << k.classId;
        expectAt(isDefined(p) ? p : q, {1, 0, 0}, "the point ahead");
    }
    // A segment short of the circle keeps none.
    auto [p, q] = intersect(id::points_by_line_and_conic3,
                            {through(id::segment_by_two_points3, {0, 0, 0}, {0.5, 0, 0}), unitCircle()});
    ASSERT_TRUE(p && q);
    EXPECT_FALSE(isDefined(p) || isDefined(q));
}

TEST_F(IntersectionConstructionsTest, TwoEquivalentIntersectionsPairTheirSlotsInOrder)
{
    sDEObject* line = through(id::line_by_two_points3, {-2, 0, 0}, {2, 0, 0});
    sDEObject* c = unitCircle();
    auto [p0, p1] = intersect(id::points_by_line_and_conic3, {line, c});
    auto [q0, q1] = intersect(id::points_by_line_and_conic3, {c, line});
    ASSERT_TRUE(p0 && q0);
    auto same = [&](sDEObject* mine, sDEObject* other) {
        sDEObject* dobt[2] = {mine, other};
        return DEProcessMessage(DEGetControllingRelation(mine), de::id::is_output_incident_to, dobt);
    };
    EXPECT_EQ(same(p0, q0), 1);
    EXPECT_EQ(same(p1, q1), 1);
    EXPECT_EQ(same(p0, q1), 0);
    EXPECT_EQ(same(p0, line), 0);
    // A point asks its relation when asked whether it lies on the other point.
    EXPECT_EQ(DEProcessMessage(p1, de::id::is_incident_to, q1), 1);
    auto [r0, r1] = intersect(id::points_by_line_and_conic3,
                              {through(id::line_by_two_points3, {-2, 0, 0}, {2, 0, 0}), c});
    EXPECT_EQ(same(p0, r0), 0) << "another line";
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(p0), de::id::is_output_incident_to, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/points-by-line-and-conic3", L"dobt != 0"));
}

TEST_F(IntersectionConstructionsTest, TheLineAndConicToolTakesOneOfEachInEitherOrder)
{
    sDEObject* line = through(id::line_by_two_points3, {-2, 0, 0}, {2, 0, 0});
    sDEObject* other = through(id::line_by_two_points3, {0, -2, 0}, {0, 2, 0});
    sDEObject* c = unitCircle();
    sDEObject* prototype = DECreateObject(id::points_by_line_and_conic3, document, nullptr);
    Step first = offer(prototype, {line});
    EXPECT_EQ(first.answer, 1);
    EXPECT_EQ(first.prompt, prompt(L"pblq3_intersection_of_x_string"));
    EXPECT_EQ(offer(prototype, {c}).answer, 1);
    EXPECT_EQ(offer(prototype, {line, other}).answer, 0);
    EXPECT_EQ(offer(prototype, {c, unitCircle()}).answer, 0);
    EXPECT_EQ(offer(prototype, {freePoint(0, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(prototype, {line, c, other}).answer, 0);
    // A segment of equal ends has no line to cross with.
    sDEObject* o = freePoint(0, 0, 0);
    EXPECT_EQ(offer(prototype, {construct(id::segment_by_two_points3, {o, o})}).answer, 0);
}

TEST_F(IntersectionConstructionsTest, TwoCirclesMeetInTheirPlaneOrAcrossTwoPlanes)
{
    const double h = std::sqrt(3.0) / 2;
    sDEObject* unit = unitCircle();
    sDEObject* beside = circle({2, 0, 0}, {1.5, h, 0}, {0, 0, 0});
    sDEObject* crossing = circle({2, 0, 0}, {1, 1, 0}, {0, 0, 0});
    // The circle of centre (2,0,0) and radius 1 in the plane y = 0 only touches the unit circle's
    // plane at (1,0,0) and (3,0,0), of which only the first lies on the unit circle.
    sDEObject* upright = circle({1, 0, 0}, {2, 0, 1}, {3, 0, 0});
    for (int classId : {id::points_by_two_circles3, id::points_by_two_coplanar_circles3}) {
        auto [p, q] = intersect(classId, {unit, beside});
        ASSERT_TRUE(p && q);
        EXPECT_TRUE(isDefined(p) && isDefined(q)) << classId;
        EXPECT_NEAR(at(p)[0], 0.5, 1e-9);
        EXPECT_NEAR(std::fabs(at(p)[1]), h, 1e-9);
        EXPECT_NEAR(at(p)[1] + at(q)[1], 0, 1e-9);
        auto [r, t] = intersect(classId, {unit, crossing});
        EXPECT_TRUE(isDefined(r) && isDefined(t)) << classId;
    }
    auto [p, q] = intersect(id::points_by_two_circles3, {unit, upright});
    ASSERT_TRUE(p && q);
    EXPECT_EQ((isDefined(p) ? 1 : 0) + (isDefined(q) ? 1 : 0), 1);
    expectAt(isDefined(p) ? p : q, {1, 0, 0}, "on the unit circle");

    // The same circle twice, or a circle and a line, are refused.
    sDEObject* prototype = DECreateObject(id::points_by_two_circles3, document, nullptr);
    EXPECT_EQ(offer(prototype, {unit, reference(unit)}).answer, 0);
    EXPECT_EQ(offer(prototype, {through(id::line_by_two_points3, {0, 0, 0}, {1, 0, 0})}).answer, 0);
    sDEObject* coplanar = DECreateObject(id::points_by_two_coplanar_circles3, document, nullptr);
    EXPECT_EQ(offer(coplanar, {unit, unit}).answer, 0);
    EXPECT_EQ(offer(coplanar, {unit}).prompt, prompt(L"pbtcc3_intersection_of_x_string"));
}

// Two intersections of the same circles in swapped order pair slot i with the partner's other
// slot, or with its slot 0 when that one is undefined.
TEST_F(IntersectionConstructionsTest, CirclesGivenInSwappedOrderPairTheirSlotsCrosswise)
{
    sDEObject* unit = unitCircle();
    sDEObject* beside = circle({2, 0, 0}, {1.5, std::sqrt(3.0) / 2, 0}, {0, 0, 0});
    auto [p0, p1] = intersect(id::points_by_two_circles3, {unit, beside});
    auto [q0, q1] = intersect(id::points_by_two_circles3, {beside, unit});
    auto [r0, r1] = intersect(id::points_by_two_circles3, {unit, beside});
    ASSERT_TRUE(p0 && q0 && r0);
    auto same = [&](sDEObject* mine, sDEObject* other) {
        sDEObject* dobt[2] = {mine, other};
        return DEProcessMessage(DEGetControllingRelation(mine), de::id::is_output_incident_to, dobt);
    };
    EXPECT_EQ(same(p0, q1), 1);
    EXPECT_EQ(same(p1, q0), 1);
    EXPECT_EQ(same(p0, q0), 0);
    EXPECT_EQ(same(p0, r0), 1);
    DESetObjectStateBits(q1, DE_STATE_DEFINED, 0);
    EXPECT_EQ(same(p0, q0), 1) << "the partner's slot 0 stands in for its undefined counterpart";
}

// A line and a quadric: a tangent leaves only slot 0; a cone keeps what lies between its vertex
// and its base plane, the base plane included and the vertex not.
TEST_F(IntersectionConstructionsTest, ALineMeetsAQuadricOnlyOnItsBoundedPart)
{
    auto [t0, t1] = intersect(id::points_by_line_and_quadric3,
                              {through(id::line_by_two_points3, {-5, 1, 0}, {5, 1, 0}), sphere({0, 0, 0}, 1)});
    ASSERT_TRUE(t0 && t1);
    EXPECT_TRUE(isDefined(t0));
    EXPECT_FALSE(isDefined(t1));
    expectAt(t0, {0, 1, 0}, "the tangent point");

    sDEObject* cone = construct(id::cone_by_conic_and_point3, {freePoint(0, 0, 2), unitCircle()});
    ASSERT_NE(cone, nullptr);
    const struct {
        std::array<double, 3> a, b;
        std::vector<std::array<double, 3>> kept;
    } cases[] = {
        {{0.5, 0, -5}, {0.5, 0, 5}, {{0.5, 0, 1}}},
        {{-5, 0, -1}, {5, 0, -1}, {}},
        {{-5, 0, 0}, {5, 0, 0}, {{-1, 0, 0}, {1, 0, 0}}},
        {{0, 0, -5}, {0, 0, 5}, {}},
    };
    for (const auto& k : cases) {
        auto [p, q] = intersect(id::points_by_line_and_quadric3, {cone, through(id::line_by_two_points3, k.a, k.b)});
        ASSERT_TRUE(p && q);
        std::vector<std::array<double, 3>> kept;
        for (sDEObject* s : {p, q})
            if (isDefined(s))
                kept.push_back(at(s));
        ASSERT_EQ(kept.size(), k.kept.size()) << k.a[0] << " " << k.a[2];
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size(); ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(kept[i][c], k.kept[i][c], 1e-9);
    }
    sDEObject* prototype = DECreateObject(id::points_by_line_and_quadric3, document, nullptr);
    EXPECT_EQ(offer(prototype, {cone, sphere({0, 0, 0}, 1)}).answer, 0);
}

TEST_F(IntersectionConstructionsTest, APlaneCutsAConicAtTwoPoints)
{
    sDEObject* upright = plane(1, 0, 0, 0);
    auto [p, q] = intersect(id::points_by_plane_and_conic3, {unitCircle(), upright});
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p) && isDefined(q));
    EXPECT_NEAR(std::fabs(at(p)[1]), 1, 1e-9);
    EXPECT_NEAR(at(p)[1] + at(q)[1], 0, 1e-9);
    sDEObject* prototype = DECreateObject(id::points_by_plane_and_conic3, document, nullptr);
    EXPECT_EQ(offer(prototype, {upright}).prompt, prompt(L"pbpc3_intersection_of_x_string"));
    EXPECT_EQ(offer(prototype, {upright, plane(0, 1, 0, 0)}).answer, 0);
}

TEST_F(IntersectionConstructionsTest, ThreeSurfacesShareTheirPointsAndRecogniseThemNumerically)
{
    auto made = [&](std::vector<sDEObject*> surfaces) {
        sDEObject* r = DECreateObject(id::points_by_three_surfaces3, document, nullptr);
        DESetAttribute(r, id::in_surfaces, 3, surfaces.data());
        sDEObject* points[2] = {DECreateObject(id::point3, document, nullptr), DECreateObject(id::point3, document, nullptr)};
        DESetAttribute(r, id::out_points, 2, points);
        EXPECT_EQ(DEProcessMessage(r, de::id::link_attributes, nullptr), 1);
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1);
        return std::array<sDEObject*, 2>{points[0], points[1]};
    };
    sDEObject* x = plane(1, 0, 0, 0);
    sDEObject* y = plane(0, 1, 0, 0);
    sDEObject* z = plane(0, 0, 1, 0);
    auto [p0, p1] = made({x, y, z});
    EXPECT_TRUE(isDefined(p0));
    EXPECT_FALSE(isDefined(p1));
    expectAt(p0, {0, 0, 0}, "three planes");

    // Two planes and a sphere, one plane and two spheres, three spheres.
    auto [s0, s1] = made({x, y, sphere({0, 0, 0}, 2)});
    EXPECT_TRUE(isDefined(s0) && isDefined(s1));
    EXPECT_NEAR(std::fabs(at(s0)[2]), 2, 1e-9);
    auto [c0, c1] = made({sphere({0, 0, 0}, 1), z, sphere({1, 0, 0}, 1)});
    EXPECT_TRUE(isDefined(c0) && isDefined(c1));
    EXPECT_NEAR(at(c0)[0], 0.5, 1e-9);
    auto [t0, t1] = made({sphere({0, 0, 0}, 1), sphere({1, 0, 0}, 1), sphere({0, 1, 0}, 1)});
    EXPECT_TRUE(isDefined(t0) && isDefined(t1));
    // A cone or a point is no surface of this kind.
    auto [n0, n1] = made({x, y, point(0, 0, 0)});
    EXPECT_FALSE(isDefined(n0) || isDefined(n1));

    auto same = [&](sDEObject* mine, sDEObject* other) {
        sDEObject* dobt[2] = {mine, other};
        return DEProcessMessage(DEGetControllingRelation(mine), de::id::is_output_incident_to, dobt);
    };
    auto [q0, q1] = made({z, x, y});
    EXPECT_EQ(same(p0, q0), 1);
    EXPECT_EQ(same(p0, q1), 0) << "slot 1 holds another value";
    EXPECT_EQ(same(p0, s0), 0) << "other surfaces";
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(p0), de::id::is_incident_to, x), 1);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(p0), de::id::process_constructor_input, nullptr), 0);
}

TEST_F(IntersectionConstructionsTest, ACirclePiercesASphereInItsOwnPlane)
{
    auto [p, q] = intersect(id::points_by_circle_and_sphere3, {sphere({1, 0, 0}, 1), unitCircle()});
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(isDefined(p) && isDefined(q));
    EXPECT_NEAR(at(p)[0], 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(at(p)[1]), std::sqrt(3.0) / 2, 1e-9);
    // Two circles, or two spheres, are refused.
    sDEObject* prototype = DECreateObject(id::points_by_circle_and_sphere3, document, nullptr);
    EXPECT_EQ(offer(prototype, {unitCircle(), unitCircle()}).answer, 0);
    EXPECT_EQ(offer(prototype, {sphere({0, 0, 0}, 1), sphere({0, 0, 0}, 2)}).answer, 0);
    EXPECT_EQ(offer(prototype, {sphere({0, 0, 0}, 1)}).prompt, prompt(L"pbcaq3_intersection_of_x_string"));
}

// The known point goes, and the other point sits in slot 0, whichever order the kernel wrote
// them in.
TEST_F(IntersectionConstructionsTest, AKnownPointLeavesTheOtherInSlotZeroInEitherKernelOrder)
{
    for (bool swapped : {false, true}) {
        std::optional<KernelDouble> kernel;
        if (swapped) {
            kernel.emplace();
            kernel->table.GetPointsByLineAndConic3 = swappedLineAndConic;
            ASSERT_EQ(DEGetMathKernelInstance(), &kernel->table);
        }
        sDEObject* P = freePoint(1, 0, 0);
        sDEObject* line = construct(id::line_by_two_points3, {P, freePoint(0, -2, 0)});
        sDEObject* c = construct(id::circle_by_three_points3, {P, freePoint(0, 1, 0), freePoint(-1, 0, 0)});
        auto [p, q] = intersect(id::points_by_line_and_conic3, {line, c});
        ASSERT_TRUE(p && q);
        EXPECT_TRUE(isDefined(p)) << swapped;
        EXPECT_FALSE(isDefined(q)) << swapped;
        expectAt(p, {0.6, -0.8, 0}, swapped ? "kernel order swapped" : "kernel order");
    }
}

// Failures after the kernel rewrote both slots leave both undefined, and their observers hear of
// it: a point of two circles whose place on an arc cannot be found, and a line and quadric pair
// whose slots cannot be swapped.
TEST_F(IntersectionConstructionsTest, AFailureAfterTheKernelWroteTheSlotsLeavesBothUndefinedAndNotified)
{
    sDEObject* arc = construct(id::circle_arc_by_three_points3, {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0)});
    auto [a0, a1] = intersect(id::points_by_two_circles3, {arc, circle({0, 0, 0}, {2, 0, 0}, {1, 1, 0})});
    ASSERT_TRUE(a0 && a1);
    // Only the point on the arc is kept, in the slot the kernel wrote it to.
    ASSERT_NE(isDefined(a0), isDefined(a1));
    expectAt(isDefined(a0) ? a0 : a1, {0.5, std::sqrt(3.0) / 2, 0}, "the point on the arc");

    sDEObject* P = freePoint(1, 0, 0);
    sDEObject* ball = construct(id::sphere_by_center_and_point3, {freePoint(0, 0, 0), P});
    sDEObject* line = construct(id::line_by_two_points3, {P, freePoint(-2, 0, 0)});
    ASSERT_NE(ball, nullptr);
    std::array<sDEObject*, 2> q{};
    {
        // The known point first: the other one is moved into slot 0.
        KernelDouble kernel;
        kernel.table.GetPointsByLineAndQuadric3 = largerXFirst;
        q = intersect(id::points_by_line_and_quadric3, {line, ball});
        ASSERT_TRUE(q[0] && q[1]);
        ASSERT_TRUE(isDefined(q[0]) && !isDefined(q[1]));
        expectAt(q[0], {-1, 0, 0}, "the point moved into slot 0");
    }

    struct Case {
        const char* what;
        std::array<sDEObject*, 2> points;
        void (*fault)(DEMathKernel&);
    };
    const Case cases[] = {
        {"arc test", {a0, a1}, [](DEMathKernel& t) { t.GetParameterFromConicPoint3 = noParameter; }},
        {"slot swap", q, [](DEMathKernel& t) {
             t.GetPointsByLineAndQuadric3 = largerXFirst;
             t.CopyPoint3 = failedCopy;
         }},
    };
    for (const Case& k : cases) {
        std::vector<sDEObject*> watchers;
        for (sDEObject* p : k.points)
            watchers.push_back(observerOf(p));
        DEProcessTasks(0);
        KernelDouble kernel;
        k.fault(kernel.table);
        EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(k.points[0]), de::id::operate, nullptr), 1) << k.what;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(isDefined(k.points[i])) << k.what << " " << i;
            EXPECT_TRUE(DEOperateScheduled(watchers[i])) << k.what << " " << i;
        }
    }
}

} // namespace
} // namespace g3::test
