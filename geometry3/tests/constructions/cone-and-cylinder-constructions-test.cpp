// Cones and cylinders on picked conics, axes and points: the drawing frame they write into their
// quadric, what moves them and lies on them, and which picks they take.
#include "construction-fixture.h"

#include "helpers/geometry3-utils.h"

#include <algorithm>
#include <numbers>

namespace g3::test {
namespace {

// Builds cones and cylinders through relation objects, then reads back the quadric records, the
// prompts and the relations' answers about roots and incidence. Surfaces are made in two ways:
// construct() is handed a list of picks, while quadricRelation() fills the input slots directly,
// so a test can store an input that the tool refuses or leave a slot empty. offer() tries a pick
// list on a prototype relation and yields an answer and a prompt. The helpers reduce kernel
// handles to plain coordinates, with NaN where there is no finite value, so the tests can compare
// numbers.
class ConeAndCylinderConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        // The pick tables compare prompts against exactly these keys: four for the cone, four for
        // the cylinder around an axis and two for each kind of product.
        bindKeys({L"cbcap3_cone_with_vertex_x_string", L"cbcap3_cone_by_x_string", L"cbcap3_with_vertex_x_string",
                  L"cbcap3_by_x_string", L"cybaap3_cylinder_by_x_string", L"cybaap3_cylinder_around_x_string",
                  L"cybaap3_by_x_string", L"cybaap3_around_x_string", L"cpocal3_cylinder_product_of_x_string",
                  L"cpocal3_and_x_string", L"cpocav3_cylinder_product_of_x_string", L"cpocav3_and_x_string"});
    }

    DEQuadric3Info quadricInfo(sDEObject* q)
    {
        // Zeroed first, so that a failed message leaves empty fields instead of garbage. Callers
        // only read the handles in the record and do not destroy them, unlike those they create
        // themselves.
        DEQuadric3Info info{};
        EXPECT_GE(DEProcessMessage(q, id::get_quadric3_info, &info), 0);
        return info;
    }

    // The unit circle about the origin in z = 0, a section of the unit sphere.
    sDEObject* unitCircle()
    {
        sDEObject* c = construct(id::conic_by_quadric_and_plane3, {sphere({0, 0, 0}, 1), plane(0, 0, 1, 0)});
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer cannot do. The same holds for the other helpers with a result.
        EXPECT_NE(c, nullptr);
        return c;
    }

    // A defined conic3 whose record holds only the type, as a relation that has turned it into a
    // conic of that type leaves it.
    sDEObject* conicOfType(int type)
    {
        sDEObject* c = DECreateObject(id::conic3, document, nullptr);
        // The record is fetched before it is written back, so only the type changes and the other
        // fields go back as they came. No relation computes this conic, hence the defined bit is
        // set by hand.
        DEConic3Info info{};
        EXPECT_EQ(DEProcessMessage(c, id::get_conic3_info, &info), 1);
        info.type = type;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &info), 1);
        DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return c;
    }

    // The x coordinates, in order, where the line y = 0, z = height crosses the quadric.
    std::array<double, 2> crossings(sDEObject* q, double height)
    {
        // Points at x = 0 and x = 1 fix the line at this height. Their handles belong to the point
        // objects, so only the line and the two result points created here are destroyed below.
        sMKPoint3* a = pointHandle(point(0, 0, height));
        sMKPoint3* b = pointHandle(point(1, 0, height));
        sMKLine3* l = mk->CreateLine3();
        mk->GetLineByTwoPoints3(a, b, l);
        sMKPoint3* first = mk->CreatePoint3();
        sMKPoint3* second = mk->CreatePoint3();
        // Stays NaN when the line misses the quadric. EXPECT_NEAR fails on NaN, so a miss cannot
        // pass for a crossing.
        std::array<double, 2> x{NAN, NAN};
        if (mk->GetPointsByLineAndQuadric3(l, quadricInfo(q).quadric, first, second) > 0) {
            double h[4];
            mk->GetPointDoubleCoordinates3(first, h);
            // Coordinates are homogeneous: x is the first divided by the fourth, so (1, 0, 2, 2)
            // gives 0.5.
            x[0] = h[0] / h[3];
            mk->GetPointDoubleCoordinates3(second, h);
            x[1] = h[0] / h[3];
            // Sorting frees the tests from the order in which the kernel returns the two points:
            // x[0] is the left crossing and x[1] the right one.
            std::sort(x.begin(), x.end());
        }
        mk->DestroyLine3(l);
        mk->DestroyPoint3(first);
        mk->DestroyPoint3(second);
        return x;
    }

    // A point at infinity has no affine coordinates: NaN.
    std::array<double, 3> affine(const sMKPoint3* p)
    {
        double h[4];
        mk->GetPointDoubleCoordinates3(p, h);
        // The test for zero is exact and guards the division below. With a fourth coordinate of 2,
        // (0, 0, 4, 2) becomes (0, 0, 2).
        if (h[3] == 0)
            return {NAN, NAN, NAN};
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    // The two ends of the record's axis subset; NaN for an unbounded one.
    std::array<std::array<double, 3>, 2> axisEnds(sDEObject* q)
    {
        DEQuadric3Info info = quadricInfo(q);
        sMKPoint3* first = mk->CreatePoint3();
        sMKPoint3* second = mk->CreatePoint3();
        std::array<std::array<double, 3>, 2> ends{};
        // Both ends stay NaN if the kernel reports no endpoints. If it does report them, affine()
        // can still turn a single end into NaN, which is how a ray shows its end at infinity.
        ends.fill({NAN, NAN, NAN});
        if (mk->GetEndpointsOfSubline3(info.axis, info.subset, first, second) > 0)
            ends = {affine(first), affine(second)};
        mk->DestroyPoint3(first);
        mk->DestroyPoint3(second);
        return ends;
    }

    // Collects the objects whose free movement moves the relation's output, in the order they are
    // streamed; the tests compare that order too. The message's own answer comes back through the
    // pointer, and the list is returned whatever that answer is.
    std::vector<sDEObject*> roots(sDEObject* r, int* answer)
    {
        std::vector<sDEObject*> found;
        // The adapter writes into the vector and must stay alive until the message has returned,
        // because the stream comes from it.
        DEObjectStreamToVector toRoots(found);
        sDEObjectStream stream = toRoots.stream();
        DEFreeTranslateRoots ftr{};
        ftr.roots = &stream;
        *answer = DEProcessMessage(r, de::id::get_translation_roots, &ftr);
        return found;
    }

    // Puts the inputs straight into their slots and operates once, with none of the tool's checks
    // on picks. It returns the relation, not the surface, and drops the answer to operate; callers
    // use outputOf() and isDefined() to see whether a surface came out.
    sDEObject* quadricRelation(int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs)
    {
        sDEObject* r = relation(classId, inputs, id::quadric3, id::out_quadric);
        DEProcessMessage(r, de::id::operate, nullptr);
        return r;
    }

    static sDEObject* outputOf(sDEObject* r) { return DELookupAttributeElement(r, id::out_quadric, 0, 0, 0); }
};

// Compares with an absolute tolerance and prints the index of the coordinate that is off. NaN on
// either side fails, so an end at infinity has to be checked with isnan instead.
void expectNear(const std::array<double, 3>& got, const std::array<double, 3>& want)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

// The whole line, one stretch that closes on itself, ends where it starts.
void expectFull(const std::array<std::array<double, 3>, 2>& ends)
{
    // axisEnds() gives NaN when there are no endpoints; this line reports that case separately
    // from two ends that differ.
    EXPECT_FALSE(std::isnan(ends[0][0]));
    expectNear(ends[0], ends[1]);
}

TEST_F(ConeAndCylinderConstructionsTest, AConeOnACircleRunsFromItsApexToTheCentreOnTheBasePlane)
{
    sDEObject* base = unitCircle();
    // A free point, because the second half of the test moves it.
    sDEObject* apex = freePoint(0, 0, 2);
    sDEObject* cone = construct(id::cone_by_conic_and_point3, {apex, base});
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(isDefined(cone));
    DEQuadric3Info info = quadricInfo(cone);
    EXPECT_EQ(info.type, DE_QUADRIC_CONE);
    expectNear(affine(info.vertex), {0, 0, 2});
    // The axis subset is ordered: the apex comes first and the centre of the base second.
    auto ends = axisEnds(cone);
    expectNear(ends[0], {0, 0, 2});
    expectNear(ends[1], {0, 0, 0});
    double abcd[4] = {};
    mk->GetPlaneDoubleCoordinates3(info.plane, abcd);
    // The plane is z = 0, so the x and y coefficients and the constant vanish. The z coefficient
    // is left unchecked because a plane's equation is fixed only up to a factor.
    EXPECT_NEAR(abcd[0], 0, 1e-12);
    EXPECT_NEAR(abcd[1], 0, 1e-12);
    EXPECT_NEAR(abcd[3], 0, 1e-12);
    // The radius shrinks evenly from 1 at the base to 0 at height 2, so at height 1 it is 1 - 1/2
    // = 0.5.
    auto x = crossings(cone, 1);
    EXPECT_NEAR(x[0], -0.5, 1e-9);
    EXPECT_NEAR(x[1], 0.5, 1e-9);

    // With the apex at height 4, the radius at height 2 is 1 - 2/4 = 0.5 again. The record is read
    // afresh after the move, since the earlier copy was taken before it.
    moveFree(apex, 0, 0, 4);
    expectNear(affine(quadricInfo(cone).vertex), {0, 0, 4});
    x = crossings(cone, 2);
    EXPECT_NEAR(x[1], 0.5, 1e-9);
}

TEST_F(ConeAndCylinderConstructionsTest, AConeNeedsAClosedBaseAtThePickAndAfter)
{
    sDEObject* apex = point(0, 0, 2);
    sDEObject* circle = unitCircle();
    sDEObject* prototype = DECreateObject(id::cone_by_conic_and_point3, document, nullptr);
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // In these rows 1 goes with a good first pick that needs a partner, 2 with a complete pair,
    // and 0 with a refusal, which has no prompt. The conics from conicOfType() were given no
    // geometry, so the type alone decides whether they are taken. Either pick may come first, and
    // the wording of the second prompt depends on which did.
    const Case cases[] = {
        {{apex}, 1, L"cbcap3_cone_with_vertex_x_string"},
        {{circle}, 1, L"cbcap3_cone_by_x_string"},
        {{conicOfType(DE_CONIC_ELLIPSE)}, 1, L"cbcap3_cone_by_x_string"},
        {{conicOfType(DE_CONIC_CIRCULAR)}, 1, L"cbcap3_cone_by_x_string"},
        {{conicOfType(DE_CONIC_PARABOLA)}, 0, nullptr},
        {{conicOfType(DE_CONIC_HYPERBOLA)}, 0, nullptr},
        {{apex, point(1, 1, 1)}, 0, nullptr},
        {{circle, unitCircle()}, 0, nullptr},
        {{plane(0, 0, 1, 0)}, 0, nullptr},
        {{circle, apex}, 2, L"cbcap3_with_vertex_x_string"},
        {{apex, circle}, 2, L"cbcap3_by_x_string"},
        {{apex, circle, apex}, 0, nullptr},
    };
    for (const Case& k : cases) {
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.picks.size();
    }

    // A base that turns into a parabola leaves the cone undefined.
    sDEObject* base = conicOfType(DE_CONIC_CIRCLE);
    DEConic3Info info{};
    DEProcessMessage(base, id::get_conic3_info, &info);
    sMKReal* r = mk->CreateReal();
    mk->SetRealDoubleValue(1, r);
    // The circle and its plane are written through the handles in the fetched record, without a
    // set message before the cone is built. The test therefore relies on these handles being the
    // base's own.
    mk->GetCircleOnPlaneByCenterAndRadius3(de::getMKPlane3(plane(0, 0, 1, 0)), pointHandle(point(0, 0, 0)), r, info.conic);
    mk->DestroyReal(r);
    mk->GetPlaneOfConic3(info.conic, info.plane);
    sDEObject* cone = quadricRelation(id::cone_by_conic_and_point3, {{id::in_conic, {base}}, {id::in_point, {apex}}});
    EXPECT_TRUE(isDefined(outputOf(cone)));
    // The handles still hold the unit circle; only the type changes. The cone must therefore look
    // at the type whenever it recomputes, not just when the base is picked.
    info.type = DE_CONIC_PARABOLA;
    DEProcessMessage(base, id::set_conic3_info, &info);
    // The observers are notified and the pending tasks run before the output is read, so that the
    // cone has recomputed by then.
    DENotifyObservers(base, 1);
    DEProcessTasks(0);
    EXPECT_FALSE(isDefined(outputOf(cone)));
}

TEST_F(ConeAndCylinderConstructionsTest, AConeMovesWithItsApexAndWhatMovesItsBase)
{
    // Five points determine a conic, and all of these lie on the unit circle: for the last, 0.36 +
    // 0.64 = 1. They are free so that they can count as roots.
    std::vector<sDEObject*> onBase = {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0), freePoint(0, -1, 0),
                                      freePoint(0.6, 0.8, 0)};
    sDEObject* base = construct(id::conic_by_five_coplanar_points3, onBase);
    sDEObject* apex = freePoint(0, 0, 2);
    sDEObject* cone = construct(id::cone_by_conic_and_point3, {apex, base});
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(isDefined(cone));
    sDEObject* r = DEGetControllingRelation(cone);
    int answer = 0;
    // The roots are the apex followed by the roots of the base, in the order the base was built on
    // them. The base itself is not among them, as it moves only through its points.
    std::vector<sDEObject*> expected = {apex};
    expected.insert(expected.end(), onBase.begin(), onBase.end());
    EXPECT_EQ(roots(r, &answer), expected);
    EXPECT_EQ(answer, 1);
    // Incident objects do include the base, between the apex and the points the base passes
    // through.
    expected = {apex, base};
    expected.insert(expected.end(), onBase.begin(), onBase.end());
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), expected);
    EXPECT_EQ(answer, 0);

    // A base made by no relation has no roots of its own.
    sDEObject* loose = quadricRelation(id::cone_by_conic_and_point3,
                                       {{id::in_conic, {conicOfType(DE_CONIC_CIRCLE)}}, {id::in_point, {apex}}});
    // The apex is still streamed, but the answer drops from 1 to 0 because the base cannot supply
    // its share.
    EXPECT_EQ(roots(loose, &answer), std::vector<sDEObject*>{apex});
    EXPECT_EQ(answer, 0);
    // With the conic slot empty both queries answer -1, which keeps a missing input apart from the
    // 0 seen above.
    sDEObject* noBase = quadricRelation(id::cone_by_conic_and_point3, {{id::in_point, {apex}}});
    roots(noBase, &answer);
    EXPECT_EQ(answer, -1);
    streamed(noBase, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, -1);
}

TEST_F(ConeAndCylinderConstructionsTest, ACylinderAroundAnAxisIsBoundedByTheAxissSubset)
{
    sDEObject* o = point(0, 0, 0);
    sDEObject* top = point(0, 0, 3);
    // At distance 1 from the z axis, so each cylinder below has radius 1 and is crossed at x = -1
    // and x = 1.
    sDEObject* through = point(1, 0, 0);
    sDEObject* segment = construct(id::segment_by_two_points3, {o, top});
    sDEObject* ray = construct(id::ray_by_two_points3, {o, top});
    sDEObject* vec = construct(id::vector_by_two_points3, {o, top});
    ASSERT_TRUE(segment && ray && vec);
    enum class Ends { kSegment, kRay, kWhole };
    struct Case {
        const char* axis;
        sDEObject* object;
        int type;
        Ends ends;
    };
    // Only the whole line gives the unbounded type. The ray counts as bounded although just one of
    // its ends is finite.
    const Case cases[] = {
        {"segment", segment, DE_QUADRIC_BOUNDED_CYLINDER, Ends::kSegment},
        {"bound vector", vec, DE_QUADRIC_BOUNDED_CYLINDER, Ends::kSegment},
        {"whole line", line({0, 0, 0}, {0, 0, 1}), DE_QUADRIC_CYLINDER, Ends::kWhole},
        // A ray stored in a document, which the tool would not take.
        {"ray", ray, DE_QUADRIC_BOUNDED_CYLINDER, Ends::kRay},
    };
    for (const Case& k : cases) {
        // The relation is filled directly so that the ray can go through the same checks as the
        // other axes.
        sDEObject* r = quadricRelation(id::cylinder_by_axis_and_point3, {{id::in_point, {through}}, {id::in_line, {k.object}}});
        sDEObject* q = outputOf(r);
        ASSERT_TRUE(isDefined(q)) << k.axis;
        DEQuadric3Info info = quadricInfo(q);
        EXPECT_EQ(info.type, k.type) << k.axis;
        auto x = crossings(q, 1);
        EXPECT_NEAR(x[0], -1, 1e-9) << k.axis;
        EXPECT_NEAR(x[1], 1, 1e-9) << k.axis;
        auto ends = axisEnds(q);
        switch (k.ends) {
        case Ends::kSegment:
            expectNear(ends[0], {0, 0, 0});
            expectNear(ends[1], {0, 0, 3});
            break;
        case Ends::kRay:
            expectNear(ends[0], {0, 0, 0});
            EXPECT_TRUE(std::isnan(ends[1][2])) << "the ray's other end lies at infinity";
            break;
        case Ends::kWhole:
            expectFull(ends);
            break;
        }
        double abcd[4] = {};
        mk->GetPlaneDoubleCoordinates3(info.plane, abcd);
        // The plane passes through (1, 0, 0) at right angles to the z axis, which makes it z = 0:
        // no x coefficient and no constant.
        EXPECT_NEAR(abcd[0], 0, 1e-12) << "the plane through the point across the axis";
        EXPECT_NEAR(abcd[3], 0, 1e-12);
        // Only the picked point is reported as lying on the surface; the axis runs inside it and
        // is left out.
        EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{through});
    }
    // A point on the axis makes no cylinder.
    sDEObject* flat = quadricRelation(id::cylinder_by_axis_and_point3, {{id::in_point, {top}}, {id::in_line, {segment}}});
    EXPECT_FALSE(isDefined(outputOf(flat)));
}

TEST_F(ConeAndCylinderConstructionsTest, TheCylinderToolTakesAPointOffASegmentLineOrVector)
{
    sDEObject* o = point(0, 0, 0);
    sDEObject* top = point(0, 0, 3);
    sDEObject* segment = construct(id::segment_by_two_points3, {o, top});
    sDEObject* ray = construct(id::ray_by_two_points3, {o, top});
    sDEObject* vec = construct(id::vector_by_two_points3, {o, top});
    sDEObject* zAxis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* p = point(1, 0, 0);
    sDEObject* prototype = DECreateObject(id::cylinder_by_axis_and_point3, document, nullptr);
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // The point must be off the line that carries the axis, not merely off the segment: (0, 0, 7)
    // is refused for the segment that ends at height 3. An offset of 1e-3 is already enough. A ray
    // is refused as the very first pick, before any point is known.
    const Case cases[] = {
        {{p}, 1, L"cybaap3_cylinder_by_x_string"},
        {{segment}, 1, L"cybaap3_cylinder_around_x_string"},
        {{vec}, 1, L"cybaap3_cylinder_around_x_string"},
        {{zAxis}, 1, L"cybaap3_cylinder_around_x_string"},
        {{ray}, 0, nullptr},
        {{p, point(2, 0, 0)}, 0, nullptr},
        {{zAxis, segment}, 0, nullptr},
        {{zAxis, point(0, 0, 7)}, 0, nullptr},
        {{segment, point(0, 0, 7)}, 0, nullptr},
        {{zAxis, point(1e-3, 0, 7)}, 2, L"cybaap3_by_x_string"},
        {{p, segment}, 2, L"cybaap3_around_x_string"},
        {{p, segment, zAxis}, 0, nullptr},
    };
    for (const Case& k : cases) {
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.picks.size();
    }
}

// Two surfaces are one when they are built alike on the very same inputs.
TEST_F(ConeAndCylinderConstructionsTest, SurfacesLieOnlyOnTheOutputsOfTheSameConstructionOnTheSameInputs)
{
    sDEObject* base = unitCircle();
    sDEObject* apex = point(0, 0, 2);
    sDEObject* zAxis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* through = point(1, 0, 0);
    sDEObject* cone = construct(id::cone_by_conic_and_point3, {apex, base});
    sDEObject* tube = construct(id::cylinder_by_axis_and_point3, {zAxis, through});
    ASSERT_TRUE(cone && tube);
    struct Case {
        sDEObject* surface;
        sDEObject* other;
        int answer;
    };
    // Identity of the inputs counts, not their coordinates: a second point at (0, 0, 2) or a
    // second unit circle gives 0 although the surfaces coincide. The order of the picks does not
    // matter, so swapped picks give 1.
    const Case cases[] = {
        {cone, construct(id::cone_by_conic_and_point3, {base, apex}), 1},
        {cone, construct(id::cone_by_conic_and_point3, {base, point(0, 0, 2)}), 0},
        {cone, construct(id::cone_by_conic_and_point3, {unitCircle(), apex}), 0},
        {cone, tube, 0},
        {cone, base, 0},
        {tube, construct(id::cylinder_by_axis_and_point3, {through, zAxis}), 1},
        {tube, construct(id::cylinder_by_axis_and_point3, {zAxis, point(1, 0, 0)}), 0},
        {tube, construct(id::cylinder_by_axis_and_point3, {line({0, 0, 0}, {0, 0, 1}), through}), 0},
        {tube, sphere({0, 0, 0}, 1), 0},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.other, nullptr);
        // The question goes to the relation that controls the surface, and the other surface is
        // passed as the object to judge.
        EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(k.surface), de::id::is_incident_to, k.other), k.answer);
    }
    // The other cone has the same base but no apex to compare, so the answer is -1 and not a plain
    // 0.
    sDEObject* noApex = quadricRelation(id::cone_by_conic_and_point3, {{id::in_conic, {base}}});
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(cone), de::id::is_incident_to, outputOf(noApex)), -1);
}

// The bounded surfaces measure what their base and axis enclose.
TEST_F(ConeAndCylinderConstructionsTest, BoundedSurfacesEncloseTheVolumeOfTheirBaseAndHeight)
{
    const double pi = std::numbers::pi;
    sDEObject* base = unitCircle();
    sDEObject* o = point(0, 0, 0);
    struct Case {
        const char* surface;
        sDEObject* made;
        double volume;
    };
    // The base area is pi in each row. The cone of height 2 holds a third of pi * 2, the cylinder
    // around the segment of length 3 holds pi * 3, and the one along the vector holds pi * 2.
    const Case cases[] = {
        {"cone", construct(id::cone_by_conic_and_point3, {base, point(0, 0, 2)}), 2 * pi / 3},
        {"cylinder around a segment",
         construct(id::cylinder_by_axis_and_point3, {construct(id::segment_by_two_points3, {o, point(0, 0, 3)}), point(1, 0, 0)}),
         3 * pi},
        {"cylinder along a vector", construct(id::cylinder_product_of_conic_and_vector3, {base, vector({0, 0, 2})}), 2 * pi},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.made, nullptr) << k.surface;
        sMKReal* volume = mk->CreateReal();
        DEComputeVolume3 acv{0, volume};
        EXPECT_GT(DEProcessMessage(k.made, id::compute_volume3, &acv), 0) << k.surface;
        // Starts as NaN so that a value that was never written fails the comparison below.
        double value = NAN;
        mk->GetRealDoubleValue(volume, &value);
        mk->DestroyReal(volume);
        EXPECT_NEAR(value, k.volume, 1e-9) << k.surface;
    }
}

TEST_F(ConeAndCylinderConstructionsTest, ProductsSweepTheBaseAlongALineOrAVector)
{
    sDEObject* base = unitCircle();
    sDEObject* zAxis = line({0, 0, 0}, {0, 0, 1});
    // The vector is drawn away from the base on purpose: it shows that the axis subset and the
    // surface take their places from different inputs.
    sDEObject* up = construct(id::vector_by_two_points3, {point(5, 5, 0), point(5, 5, 2)});
    ASSERT_NE(up, nullptr);
    sDEObject* alongLine = construct(id::cylinder_product_of_conic_and_line3, {zAxis, base});
    sDEObject* alongVector = construct(id::cylinder_product_of_conic_and_vector3, {base, up});
    sDEObject* again = construct(id::cylinder_product_of_conic_and_vector3, {up, base});
    sDEObject* otherVector = construct(id::cylinder_product_of_conic_and_vector3, {base, vector({0, 1, 1})});
    ASSERT_TRUE(alongLine && alongVector && again && otherVector);
    EXPECT_EQ(quadricInfo(alongLine).type, DE_QUADRIC_CYLINDER);
    expectFull(axisEnds(alongLine));
    EXPECT_EQ(quadricInfo(alongVector).type, DE_QUADRIC_BOUNDED_CYLINDER);
    auto ends = axisEnds(alongVector);
    // The axis ends are those of the vector as drawn, at x = y = 5, while the crossings below
    // still lie at -1 and 1, over the base around the origin.
    expectNear(ends[0], {5, 5, 0});
    expectNear(ends[1], {5, 5, 2});
    for (sDEObject* q : {alongLine, alongVector}) {
        EXPECT_TRUE(isDefined(q));
        // Height 1.5 lies below the vector's rise of 2, so one height serves both the bounded and
        // the unbounded cylinder.
        auto x = crossings(q, 1.5);
        EXPECT_NEAR(x[0], -1, 1e-9);
        EXPECT_NEAR(x[1], 1, 1e-9);
        double abcd[4] = {};
        mk->GetPlaneDoubleCoordinates3(quadricInfo(q).plane, abcd);
        EXPECT_NEAR(abcd[3], 0, 1e-12) << "the base plane";
    }
    sDEObject* r = DEGetControllingRelation(alongVector);
    // The same base and vector picked in the other order make the same surface. A different
    // vector, the product along a line, or the base itself does not, and the line product gives
    // the same 0 when asked about the vector product.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, again), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, otherVector), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, alongLine), 0);
    EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(alongLine), de::id::is_incident_to, alongVector), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, base), 0);

    // An open base leaves the product undefined.
    sDEObject* open = quadricRelation(id::cylinder_product_of_conic_and_line3,
                                      {{id::in_line, {zAxis}}, {id::in_conic, {conicOfType(DE_CONIC_PARABOLA)}}});
    EXPECT_FALSE(isDefined(outputOf(open)));
}

TEST_F(ConeAndCylinderConstructionsTest, ProductsMoveAndHandOnlyWhatTheirBaseDoes)
{
    std::vector<sDEObject*> onBase = {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0), freePoint(0, -1, 0),
                                      freePoint(0.6, 0.8, 0)};
    sDEObject* base = construct(id::conic_by_five_coplanar_points3, onBase);
    sDEObject* zAxis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* up = vector({0, 0, 2});
    // Both kinds of product must give the same answers. The line or vector adds nothing to either
    // list, whereas a cone adds its apex to both.
    for (auto [classId, along] : {std::pair{id::cylinder_product_of_conic_and_line3, zAxis},
                                  std::pair{id::cylinder_product_of_conic_and_vector3, up}}) {
        sDEObject* q = construct(classId, {base, along});
        ASSERT_NE(q, nullptr);
        sDEObject* r = DEGetControllingRelation(q);
        int answer = 0;
        EXPECT_EQ(roots(r, &answer), onBase) << classId;
        EXPECT_EQ(answer, 1);
        // The base comes first, then the points it was built on. The roots checked above are those
        // same points without the base.
        std::vector<sDEObject*> expected = {base};
        expected.insert(expected.end(), onBase.begin(), onBase.end());
        EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), expected) << classId;
        EXPECT_EQ(answer, 0);
    }
}

TEST_F(ConeAndCylinderConstructionsTest, TheProductToolsTakeAClosedConicAndOneLineOrVector)
{
    sDEObject* base = unitCircle();
    sDEObject* zAxis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* up = vector({0, 0, 2});
    sDEObject* segment = construct(id::segment_by_two_points3, {point(0, 0, 0), point(0, 0, 1)});
    struct Case {
        int classId;
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // Each tool takes only its own kind of direction: the line tool refuses a segment, and the
    // vector tool refuses a line. The first prompt is the same whether the conic or the direction
    // is picked first, unlike the cone's. A second conic, a second vector or a third pick is
    // refused.
    const Case cases[] = {
        {id::cylinder_product_of_conic_and_line3, {base}, 1, L"cpocal3_cylinder_product_of_x_string"},
        {id::cylinder_product_of_conic_and_line3, {zAxis}, 1, L"cpocal3_cylinder_product_of_x_string"},
        {id::cylinder_product_of_conic_and_line3, {segment}, 0, nullptr},
        {id::cylinder_product_of_conic_and_line3, {conicOfType(DE_CONIC_HYPERBOLA)}, 0, nullptr},
        {id::cylinder_product_of_conic_and_line3, {base, unitCircle()}, 0, nullptr},
        {id::cylinder_product_of_conic_and_line3, {zAxis, base}, 2, L"cpocal3_and_x_string"},
        {id::cylinder_product_of_conic_and_line3, {base, zAxis, zAxis}, 0, nullptr},
        {id::cylinder_product_of_conic_and_vector3, {up}, 1, L"cpocav3_cylinder_product_of_x_string"},
        {id::cylinder_product_of_conic_and_vector3, {zAxis}, 0, nullptr},
        {id::cylinder_product_of_conic_and_vector3, {up, up}, 0, nullptr},
        {id::cylinder_product_of_conic_and_vector3, {base, up}, 2, L"cpocav3_and_x_string"},
    };
    for (const Case& k : cases) {
        // The class differs from row to row, so each row gets its own prototype.
        sDEObject* prototype = DECreateObject(k.classId, document, nullptr);
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.classId << " " << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.classId << " " << k.picks.size();
    }
}

} // namespace
} // namespace g3::test
