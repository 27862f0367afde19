// Spheres on picked centres, points and radii: the record they write back into their quadric,
// what they lie on and hand as lying on them, and which picks they take.
#include "construction-fixture.h"

namespace g3::test {
namespace {

// Adds helpers that build a sphere relation directly from attributes, which bypasses the pick
// steps. Tests can then feed a relation inputs that a pick would refuse and see how the relation
// itself copes.
class SphereConstructionsTest : public ConstructionTest {
protected:
    // The base set-up runs before the keys are bound. The keys are the prompts that the pick-step
    // table at the end of these tests compares against, so a new prompt in that table needs its
    // key added here.
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"sbcap3_sphere_centered_on_x_string", L"sbcap3_and_by_x_string", L"sbcar3_sphere_centered_on_x_string",
                  L"sbcar3_sphere_with_x_value_as_radius_string", L"sbcar3_sphere_with_x_length_as_radius_string",
                  L"sbcar3_and_centered_on_x_string", L"sbcar3_and_with_x_value_as_radius_string",
                  L"sbcar3_and_with_x_length_as_radius_string", L"sbfp3_sphere_by_x_string", L"sbfp3_by_x_string",
                  L"sbfp3_and_by_x_string"});
    }

    // A negative answer is recorded as a test failure, but the zeroed record is still returned, so
    // the caller goes on with a null quadric and a type of 0.
    DEQuadric3Info quadricInfo(sDEObject* q)
    {
        DEQuadric3Info info{};
        EXPECT_GE(DEProcessMessage(q, id::get_quadric3_info, &info), 0);
        return info;
    }

    // Centre and radius of a sphere output; the kernel's answer in kind.
    std::array<double, 4> sphereOf(sDEObject* q, int* kind = nullptr)
    {
        // The first four numbers are the homogeneous centre and the fifth is the radius. Dividing
        // by the fourth gives the plain centre, so this suits proper spheres only. For a quadric
        // that has flattened into a plane, the test below asks the kernel for the plane instead.
        double out[8] = {};
        const int k = mk->GetSphereDoubleCoordinates3(quadricInfo(q).quadric, out);
        if (kind)
            *kind = k;
        return {out[0] / out[3], out[1] / out[3], out[2] / out[3], out[4]};
    }

    // Sends operate right after wiring, so the output is evaluated on return. It returns the
    // relation and not the sphere, because many checks send their messages to the relation;
    // outputOf gets the sphere from it.
    sDEObject* sphereRelation(int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs)
    {
        sDEObject* r = relation(classId, inputs, id::quadric3, id::out_quadric);
        DEProcessMessage(r, de::id::operate, nullptr);
        return r;
    }

    static sDEObject* outputOf(sDEObject* r) { return DELookupAttributeElement(r, id::out_quadric, 0, 0, 0); }
};

// Compares centre x, y, z and then the radius, each within 1e-9. The index printed on failure
// tells which one differs, with 3 standing for the radius.
void expectSphere(const std::array<double, 4>& got, const std::array<double, 4>& want)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST_F(SphereConstructionsTest, ASphereByCentreAndPointFollowsItsPointsAndIsUndefinedWhenTheyMeet)
{
    sDEObject* centre = freePoint(0, 0, 0);
    sDEObject* onIt = freePoint(0, 0, 2);
    sDEObject* sphere = construct(id::sphere_by_center_and_point3, {centre, onIt});
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(isDefined(sphere));
    EXPECT_EQ(quadricInfo(sphere).type, DE_QUADRIC_SPHERE);
    expectSphere(sphereOf(sphere), {0, 0, 0, 2});
    // The point moves from distance 2 on the z axis to distance 3 on the x axis, so the radius
    // must follow the distance and not a single coordinate.
    moveFree(onIt, 3, 0, 0);
    expectSphere(sphereOf(sphere), {0, 0, 0, 3});
    // Puts the point on the centre, which would make the radius 0. The sphere becomes undefined
    // and does not shrink to a point.
    moveFree(onIt, 0, 0, 0);
    EXPECT_FALSE(isDefined(sphere));

    sDEObject* r = DEGetControllingRelation(sphere);
    // The sphere is still undefined at this moment, yet its point is handed out, so the answer
    // depends on the inputs being present and not on the geometry. The centre is left out, as it
    // does not lie on the surface.
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{onIt});
    std::vector<sDEObject*> roots;
    DEObjectStreamToVector toRoots(roots);
    sDEObjectStream rootStream = toRoots.stream();
    // Only the roots stream is supplied and the other pointers in the record stay null. The
    // relation must manage without a stream for constrained objects.
    DEFreeTranslateRoots ftr{};
    ftr.roots = &rootStream;
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1);
    EXPECT_EQ(roots, (std::vector<sDEObject*>{onIt, centre})) << "the point, then the centre";
}

// The point is followed through a reference, as every other input is.
TEST_F(SphereConstructionsTest, APointGivenByReferenceIsFollowed)
{
    // The centre (1, 0, 0) is given directly and the point (1, 1, 0) through a reference. They are
    // 1 apart, which is the radius expected below.
    sDEObject* r = sphereRelation(id::sphere_by_center_and_point3,
                                  {{id::in_center, {point(1, 0, 0)}}, {id::in_point, {reference(point(1, 1, 0))}}});
    EXPECT_TRUE(isDefined(outputOf(r)));
    expectSphere(sphereOf(outputOf(r)), {1, 0, 0, 1});
}

TEST_F(SphereConstructionsTest, FourCoplanarPointsGiveTheirPlaneAsADefinedSphere)
{
    // These four points are not in one plane and all are at distance 1 from the origin, so they
    // fix the unit sphere.
    sDEObject* sphere = construct(id::sphere_by_four_points3,
                                  {point(1, 0, 0), point(-1, 0, 0), point(0, 1, 0), point(0, 0, 1)});
    ASSERT_NE(sphere, nullptr);
    expectSphere(sphereOf(sphere), {0, 0, 0, 1});

    // The corners of a unit square in the plane z = 0. No single sphere is fixed by them, and the
    // quadric degenerates to that plane while the output stays defined and keeps the sphere type.
    sDEObject* flat = construct(id::sphere_by_four_points3, {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(1, 1, 0)});
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(isDefined(flat));
    EXPECT_EQ(quadricInfo(flat).type, DE_QUADRIC_SPHERE);
    // The test owns this kernel plane. It is created for the kernel to fill and must be destroyed
    // after its coefficients have been read.
    sMKPlane3* plane = mk->CreatePlane3();
    EXPECT_EQ(mk->GetPlaneOfDegeneratedQuadric3(quadricInfo(flat).quadric, plane), 1);
    double abcd[4] = {};
    mk->GetPlaneDoubleCoordinates3(plane, abcd);
    mk->DestroyPlane3(plane);
    // With the x, y and constant coefficients near 0, only the z coefficient is left, which is the
    // plane z = 0. That coefficient is not compared, because a plane's equation is fixed only up
    // to a scale.
    EXPECT_NEAR(abcd[0], 0, 1e-12);
    EXPECT_NEAR(abcd[1], 0, 1e-12);
    EXPECT_NEAR(abcd[3], 0, 1e-12);
}

TEST_F(SphereConstructionsTest, TheRadiusIsALengthOrANumber)
{
    sDEObject* centre = point(1, 2, 3);
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(0, 0, 2);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* vec = vector({0, 3, 4});
    ASSERT_NE(segment, nullptr);
    struct Case {
        sDEObject* radius;
        bool defined;
        double value;
    };
    // The vector (0, 3, 4) has length 5, since 9 + 16 = 25, and the segment from the origin to (0,
    // 0, 2) has length 2. A negative number and a null vector give no sphere. A line or a point
    // has no length to use, so they leave the output undefined too.
    const Case cases[] = {
        {number(1.5), true, 1.5},
        {number(1.5, 1), false, 0},
        {number(-1), false, 0},
        {vec, true, 5},
        {vector({0, 0, 0}), false, 0},
        {segment, true, 2},
        {line({0, 0, 0}, {1, 0, 0}), false, 0},
        {point(0, 0, 0), false, 0},
    };
    for (const Case& k : cases) {
        // The radius is set directly on the attribute, so the relation's own check of its input is
        // tested here. The pick steps have a check of their own, tested further down.
        sDEObject* r = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {k.radius}}});
        EXPECT_EQ(isDefined(outputOf(r)), k.defined) << k.value;
        EXPECT_EQ(quadricInfo(outputOf(r)).type, k.defined ? DE_QUADRIC_SPHERE : quadricInfo(outputOf(r)).type);
        if (k.defined)
            expectSphere(sphereOf(outputOf(r)), {1, 2, 3, k.value});
    }
    // A segment whose ends come together.
    sDEObject* r = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {segment}}});
    // The sphere was made while the segment had length 2. Moving b onto a brings the length to 0,
    // and the change must travel from the point through the segment to the sphere. This comes
    // after the loop because one of its cases needs the full length.
    moveFree(b, 0, 0, 0);
    EXPECT_FALSE(isDefined(outputOf(r)));
}

TEST_F(SphereConstructionsTest, ARadiusSegmentFromTheCentreHandsItsFarEnd)
{
    sDEObject* centre = point(0, 0, 0);
    sDEObject* q = point(0, 2, 0);
    sDEObject* far = point(5, 5, 5);
    struct Case {
        sDEObject* radius;
        std::vector<sDEObject*> handed;
    };
    // The centre may be either end of the segment. The other end, q, is one radius away and so
    // lies on the sphere. A segment from q to far does not touch the centre, so nothing is handed
    // even though q happens to be at distance 2 from it.
    const Case cases[] = {
        {construct(id::segment_by_two_points3, {centre, q}), {q}},
        {construct(id::segment_by_two_points3, {q, centre}), {q}},
        {construct(id::segment_by_two_points3, {q, far}), {}},
        {number(2), {}},
    };
    for (const Case& k : cases) {
        sDEObject* r = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {k.radius}}});
        int answer = -7;
        EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), k.handed);
        // The answer is 0 even when nothing was handed, so an empty result is a valid one. A
        // missing radius is told apart by the answer -1, checked below.
        EXPECT_EQ(answer, 0);
    }
    sDEObject* noRadius = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}});
    int answer = 0;
    streamed(noRadius, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, -1);
}

TEST_F(SphereConstructionsTest, DescriptionsNameTheRadiusKind)
{
    // Each kind of sphere gets a different first word, so the description shows which string was
    // chosen. The placeholders ${0} and ${1} stand for the first and second argument.
    addString(L"sbcar3_description_string", L"number ${0} ${1}");
    addString(L"sbcas3_description_string", L"length ${0} ${1}");
    addString(L"sbfp3_description_string", L"four ${0}");
    sDEObject* centre = point(0, 0, 0);
    sDEObject* n = number(2);
    sDEObject* s = construct(id::segment_by_two_points3, {centre, point(1, 0, 0)});
    // Builds the text that an argument should turn into. An object with id 5 reads as ${5}, so a
    // centre with id 5 and a number with id 6 should give "number ${5} ${6}".
    auto id = [](sDEObject* o) { return L"${" + std::to_wstring(DEAssignID(o)) + L"}"; };
    sDEObject* byNumber = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {n}}});
    sDEObject* byLength = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {s}}});
    EXPECT_EQ(description(byNumber), L"number " + id(centre) + L" " + id(n));
    EXPECT_EQ(description(byLength), L"length " + id(centre) + L" " + id(s));

    sDEObject* noRadius = sphereRelation(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}});
    // The message is sent by hand here because its answer matters too: without a radius there is
    // no kind to choose a string by, so it answers 0 and writes no text.
    Pieces out;
    DEGetTextField gtf{};
    gtf.name = L"desc";
    gtf.out = &out.stream;
    EXPECT_EQ(DEProcessMessage(noRadius, de::id::get_text_field, &gtf), 0);
    EXPECT_EQ(out.all(), L"");

    sDEObject* four = sphereRelation(id::sphere_by_four_points3,
                                     {{id::in_points, {centre, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)}}});
    // The placeholder comes back as it was written, which shows that the relation passed no
    // objects to fill it with.
    EXPECT_EQ(description(four), L"four ${0}") << "no arguments";
}

TEST_F(SphereConstructionsTest, SpheresLieOnlyOnTheOutputsOfEquivalentRelations)
{
    // All four points are at distance 1 from the origin, so each sphere built below has the same
    // centre and radius. The answers of 0 therefore cannot come from geometry, only from a
    // difference in class or inputs.
    sDEObject* p[4] = {point(1, 0, 0), point(-1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    sDEObject* centre = point(0, 0, 0);
    sDEObject* n = number(1);
    auto out = [&](int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs) {
        return outputOf(sphereRelation(classId, inputs));
    };
    sDEObject* four = out(id::sphere_by_four_points3, {{id::in_points, {p[0], p[1], p[2], p[3]}}});
    sDEObject* shuffled = out(id::sphere_by_four_points3, {{id::in_points, {p[3], p[1], p[0], p[2]}}});
    // Replaces (0, 1, 0) with (0, -1, 0), which lies on the same unit sphere. The sphere is the
    // same in space but counts as a different one.
    sDEObject* otherFour = out(id::sphere_by_four_points3, {{id::in_points, {p[3], p[1], p[0], point(0, -1, 0)}}});
    sDEObject* byPoint = out(id::sphere_by_center_and_point3, {{id::in_center, {centre}}, {id::in_point, {p[0]}}});
    sDEObject* byPointAgain = out(id::sphere_by_center_and_point3, {{id::in_center, {centre}}, {id::in_point, {p[0]}}});
    sDEObject* byOtherPoint = out(id::sphere_by_center_and_point3, {{id::in_center, {centre}}, {id::in_point, {p[1]}}});
    sDEObject* byRadius = out(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {n}}});
    sDEObject* byRadiusAgain = out(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {n}}});
    // A second number with the value 1. The radii are compared as objects and not by value, so
    // this does not match the sphere made with n.
    sDEObject* byOtherRadius = out(id::sphere_by_center_and_radius3, {{id::in_center, {centre}}, {id::in_radius, {number(1)}}});
    struct Case {
        sDEObject* sphere;
        sDEObject* x;
        int answer;
    };
    // Four points match in any order, while spheres of different classes do not match. The last
    // byRadius case uses a sphere that the fixture makes directly, not one built from this centre
    // and number. The final case asks about a point, which can hold no sphere.
    const Case cases[] = {
        {four, shuffled, 1},          {four, otherFour, 0},          {four, byPoint, 0},
        {byPoint, byPointAgain, 1},   {byPoint, byOtherPoint, 0},    {byPoint, byRadius, 0},
        {byRadius, byRadiusAgain, 1}, {byRadius, byOtherRadius, 0},  {byRadius, sphere({0, 0, 0}, 1), 0},
        {byPoint, p[0], 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(k.sphere), de::id::is_incident_to, k.x), k.answer);
}

TEST_F(SphereConstructionsTest, PickStepsTakeDistinctPointsAndOneCentreWithOneRadius)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* d = point(0, 0, 1);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* ray = construct(id::ray_by_two_points3, {a, b});
    sDEObject* two = number(2);
    // An answer of 1 means more picks are wanted, 2 that the construction is complete and 0 that
    // the last pick is refused. A refused case has a null prompt, and the loop then expects the
    // prompt id 0.
    struct Case {
        int classId;
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // Points are refused both as the same object, as in {a, a}, and as another object at the same
    // place, as in {a, point(0, 0, 0)}. For a radius, segments and vectors count as lengths, but
    // rays and lines do not. The final rows refuse a second centre, a second radius and any pick
    // after the construction is full.
    const Case cases[] = {
        {id::sphere_by_center_and_point3, {a}, 1, L"sbcap3_sphere_centered_on_x_string"},
        {id::sphere_by_center_and_point3, {a, b}, 2, L"sbcap3_and_by_x_string"},
        {id::sphere_by_center_and_point3, {a, point(0, 0, 0)}, 0, nullptr},
        {id::sphere_by_center_and_point3, {a, a}, 0, nullptr},
        {id::sphere_by_center_and_point3, {a, segment}, 0, nullptr},
        {id::sphere_by_four_points3, {a}, 1, L"sbfp3_sphere_by_x_string"},
        {id::sphere_by_four_points3, {a, b, c}, 1, L"sbfp3_by_x_string"},
        {id::sphere_by_four_points3, {a, b, c, d}, 2, L"sbfp3_and_by_x_string"},
        {id::sphere_by_four_points3, {a, b, c, b}, 0, nullptr},
        {id::sphere_by_four_points3, {a, b, c, d, point(2, 2, 2)}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a}, 1, L"sbcar3_sphere_centered_on_x_string"},
        {id::sphere_by_center_and_radius3, {two}, 1, L"sbcar3_sphere_with_x_value_as_radius_string"},
        {id::sphere_by_center_and_radius3, {segment}, 1, L"sbcar3_sphere_with_x_length_as_radius_string"},
        {id::sphere_by_center_and_radius3, {segment, a}, 2, L"sbcar3_and_centered_on_x_string"},
        {id::sphere_by_center_and_radius3, {a, two}, 2, L"sbcar3_and_with_x_value_as_radius_string"},
        {id::sphere_by_center_and_radius3, {a, construct(id::vector_by_two_points3, {b, c})}, 2, L"sbcar3_and_with_x_length_as_radius_string"},
        {id::sphere_by_center_and_radius3, {a, number(0)}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a, number(-1)}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a, number(2, 1)}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a, ray}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a, line({0, 0, 0}, {1, 0, 0})}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a, b}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {two, segment}, 0, nullptr},
        {id::sphere_by_center_and_radius3, {a, two, b}, 0, nullptr},
    };
    for (const Case& k : cases) {
        // Each case gets a new prototype, so nothing left from earlier picks can affect the
        // answer.
        sDEObject* prototype = DECreateObject(k.classId, document, nullptr);
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.classId << " " << (k.prompt ? k.prompt : L"refused");
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.classId << " " << k.picks.size();
        if (k.answer == 2) {
            // The relation is created first and its output second. The count is checked with a
            // fatal assertion because both are then read by index.
            ASSERT_EQ(step.created.size(), 2u);
            EXPECT_EQ(DEGetClass(step.created[0]), k.classId);
            EXPECT_EQ(DEGetClass(step.created[1]), id::quadric3);
        }
    }
    // The centre and the radius go to their attributes in whichever order they were picked.
    sDEObject* sphere = construct(id::sphere_by_center_and_radius3, {two, a});
    ASSERT_NE(sphere, nullptr);
    sDEObject* r = DEGetControllingRelation(sphere);
    EXPECT_EQ(DELookupAttributeElement(r, id::in_center, 0, 0, 0), a);
    EXPECT_EQ(DELookupAttributeElement(r, id::in_radius, 0, 0, 0), two);
    EXPECT_TRUE(isDefined(sphere));
}

} // namespace
} // namespace g3::test
