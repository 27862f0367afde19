// Circles and arcs on picked points, axes, spheres and planes: what they compute and write back,
// what they lie on and hand as lying on them, the preview while the third point is chosen, and
// which picks they take.
#include "construction-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

// Two ways of building are used. construct goes through the picks, as a user would, while
// circleRelation sets the attributes directly and can so repeat a set of inputs, leave one out or
// use one that the picks refuse.
class CircleConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        // The fixture is set up before the keys are bound. These are the prompt keys that the pick
        // and preview tests compare through prompt.
        ConstructionTest::SetUp();
        bindKeys({L"cbtp3_circle_by_x_string", L"cbtp3_by_x_string", L"cbtp3_and_x_string",
                  L"cabtp3_circle_arc_from_x_string", L"cabtp3_through_x_string", L"cabtp3_to_x_string",
                  L"cbaap3_circle_around_x_string", L"cbaap3_circle_by_x_string", L"cbaap3_around_x_string",
                  L"cbaap3_by_x_string", L"cbts3_circle_intersection_of_x_string", L"cbts3_and_of_x_string",
                  L"copbcap3_circle_in_the_support_plane_of_x_string", L"copbcap3_circle_in_x_string",
                  L"copbcap3_centered_on_x_string", L"copbcap3_by_x_string",
                  L"copbcas3_circle_in_the_support_plane_of_x_string", L"copbcas3_circle_in_x_string",
                  L"copbcas3_centered_on_x_string", L"copbcas3_with_x_value_as_radius_string",
                  L"copbcas3_with_x_length_as_radius_string"});
    }

    DEConic3Info conicInfo(sDEObject* c)
    {
        DEConic3Info info{};
        // EXPECT and not ASSERT, because the fatal assertions of GoogleTest can be used only in
        // functions that return void. A failed query is recorded and the test goes on.
        EXPECT_GE(DEProcessMessage(c, id::get_conic3_info, &info), 0);
        return info;
    }

    // Centre and radius of a circle output.
    std::array<double, 4> circleOf(sDEObject* c)
    {
        // The conic handle belongs to the object and is left alone. The centre and the real number
        // are created here as scratch values and are destroyed before returning.
        sMKConic3* conic = conicInfo(c).conic;
        sMKPoint3* centre = mk->CreatePoint3();
        sMKReal* r = mk->CreateReal();
        // The values begin as NaN with w of 1. If the kernel finds no centre or no radius, the NaN
        // stays in the result and fails any EXPECT_NEAR, instead of passing for a circle at the
        // origin.
        double xyzw[4] = {NAN, NAN, NAN, 1};
        double radius = NAN;
        if (mk->GetCenterOfConic3(conic, centre) >= 0)
            mk->GetPointDoubleCoordinates3(centre, xyzw);
        if (mk->GetRadiusOfCircle3(conic, r) >= 0)
            mk->GetRealDoubleValue(r, &radius);
        mk->DestroyPoint3(centre);
        mk->DestroyReal(r);
        return {xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3], radius};
    }

    bool passesThrough(sDEObject* c, double x, double y, double z)
    {
        sDEObject* p = point(x, y, z);
        // Compared with 1 and not just tested for nonzero, so that a negative answer does not
        // count as lying on the conic.
        return mk->IsPointOnConic3(pointHandle(p), conicInfo(c).conic) == 1;
    }

    sDEObject* circleRelation(int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs,
                              int outputKind = id::conic3, int outputAttribute = id::out_conic)
    {
        // operate is sent by hand after the inputs are set, so the output is computed, or left
        // undefined, by the time the caller looks at it.
        sDEObject* r = relation(classId, inputs, outputKind, outputAttribute);
        DEProcessMessage(r, de::id::operate, nullptr);
        return r;
    }

    // Looks in out_conic, so it suits the circle relations. The arc has a subconic3 as its output
    // and is reached through construct instead.
    static sDEObject* outputOf(sDEObject* r) { return DELookupAttributeElement(r, id::out_conic, 0, 0, 0); }

    // A quadric3 that calls itself a quadric of that type; its value does not matter.
    sDEObject* quadricOfType(int type)
    {
        // The object is marked as defined by hand. A relation that turns it down then does so for
        // its type and not because it is undefined.
        sDEObject* q = DECreateObject(id::quadric3, document, nullptr);
        DEQuadric3Info info{};
        info.type = type;
        EXPECT_EQ(DEProcessMessage(q, id::set_quadric3_info, &info), 1);
        DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return q;
    }

    // Asks a relation which objects have to move when its output is translated. The objects found
    // are returned; the constrained ones and the answer are handed out when the caller gives a
    // place for them.
    std::vector<sDEObject*> roots(sDEObject* r, std::vector<sDEObject*>* constrained = nullptr, int* answer = nullptr)
    {
        std::vector<sDEObject*> found;
        std::vector<sDEObject*> held;
        DEObjectStreamToVector toRoots(found);
        DEObjectStreamToVector toHeld(held);
        sDEObjectStream rootStream = toRoots.stream();
        sDEObjectStream heldStream = toHeld.stream();
        DEFreeTranslateRoots ftr{&rootStream, &heldStream};
        const int a = DEProcessMessage(r, de::id::get_translation_roots, &ftr);
        if (answer)
            *answer = a;
        // The caller's vector is replaced, not added to, so the same one can be used for several
        // calls.
        if (constrained)
            *constrained = held;
        return found;
    }
};

// Both arrays hold x, y, z and then the radius, so an index of 3 in a failure message means the
// radius.
void expectCircle(const std::array<double, 4>& got, const std::array<double, 4>& want)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST_F(CircleConstructionsTest, ACircleByThreePointsPassesThroughThemAndIsUndefinedOnceTheyLineUp)
{
    // Three points of the unit circle around the origin. The point (0, -1, 0) is not among them
    // and checks that the whole circle is there, not just the part between the picks.
    sDEObject* p[3] = {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0)};
    sDEObject* circle = construct(id::circle_by_three_points3, {p[0], p[1], p[2]});
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(DEGetClass(circle), id::conic3);
    EXPECT_TRUE(isDefined(circle));
    EXPECT_EQ(conicInfo(circle).type, DE_CONIC_CIRCLE);
    EXPECT_TRUE(passesThrough(circle, 0, -1, 0));
    expectCircle(circleOf(circle), {0, 0, 0, 1});

    // At the origin the second point lies on the line through (1, 0, 0) and (-1, 0, 0), and no
    // circle passes through all three.
    moveFree(p[1], 0, 0, 0);
    EXPECT_FALSE(isDefined(circle));
    // On the other side of that line the three points give the same circle again, which shows that
    // being undefined does not last once the inputs are good.
    moveFree(p[1], 0, -1, 0);
    EXPECT_TRUE(isDefined(circle));
    expectCircle(circleOf(circle), {0, 0, 0, 1});

    sDEObject* r = DEGetControllingRelation(circle);
    // Starts at a value that none of the checks expects, so an answer that was not written would
    // show. The two messages differ: the roots answer 1, the stream of incident objects answers 0.
    int answer = -7;
    EXPECT_EQ(roots(r, nullptr, &answer), (std::vector<sDEObject*>{p[0], p[1], p[2]}));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), (std::vector<sDEObject*>{p[0], p[1], p[2]}));
    EXPECT_EQ(answer, 0);
}

// A plane of the owner through the three points carries the circle, which then lies on it.
TEST_F(CircleConstructionsTest, ACircleOnThePointsOfAPlaneOfTheOwnerIsBuiltInItAndLiesOnIt)
{
    sDEObject* p[3] = {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0)};
    // The plane is made before the circle and from the same three point objects, so it is already
    // there when the circle is computed.
    sDEObject* held = construct(id::plane_by_three_points3, {p[0], p[1], p[2]});
    sDEObject* circle = construct(id::circle_by_three_points3, {p[0], p[1], p[2]});
    ASSERT_TRUE(held && circle);
    EXPECT_TRUE(isDefined(circle));
    expectCircle(circleOf(circle), {0, 0, 0, 1});
    sDEObject* r = DEGetControllingRelation(circle);
    // The question is put to the relation and then to the circle itself, and both have to say that
    // it lies on the plane.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, held), 1);
    EXPECT_EQ(DEProcessMessage(circle, de::id::is_incident_to, held), 1);

    // The same three points in another order make the same circle. The third point of otherThree,
    // (0, -1, 0), is on the unit circle as well, but it is another object, so the answer there is
    // 0 although the two circles coincide.
    sDEObject* again = construct(id::circle_by_three_points3, {p[2], p[0], p[1]});
    sDEObject* otherThree = construct(id::circle_by_three_points3, {p[0], p[1], freePoint(0, -1, 0)});
    ASSERT_TRUE(again && otherThree);
    // This one has the same inputs as the circle under test, and then its output is relabelled as
    // an ellipse. The type of the output therefore decides, not the inputs alone.
    sDEObject* notACircle = circleRelation(id::circle_by_three_points3, {{id::in_points, {p[0], p[1], p[2]}}});
    DEConic3Info ellipse = conicInfo(outputOf(notACircle));
    ellipse.type = DE_CONIC_ELLIPSE;
    DEProcessMessage(outputOf(notACircle), id::set_conic3_info, &ellipse);
    struct Case {
        sDEObject* x;
        int answer;
    };
    // The plane z = 0 has the same position as held but is not built on the three points. It gets
    // 0, because incidence follows from the construction and not from comparing coordinates.
    const Case cases[] = {
        {again, 1},
        {otherThree, 0},
        {outputOf(notACircle), 0},
        {plane(0, 0, 1, 0), 0},
        {sphere({0, 0, 0}, 1), 0},
        {p[0], 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, k.x), k.answer) << DEGetClass(k.x);
}

TEST_F(CircleConstructionsTest, ThePreviewShowsTheSegmentUntilTheSecondPointIsAUnitAwayThenTheCircleThroughThatPlace)
{
    sDEObject* prototype = DECreateObject(id::circle_by_three_points3, document, nullptr);
    // The prototype's own data are four doubles, the homogeneous place of the anchor. All zeros,
    // with a w of 0, mean that there is no anchor yet.
    auto* anchor = static_cast<double*>(DEGetRep(prototype, id::circle_by_three_points3));
    ASSERT_NE(anchor, nullptr);
    sDEObject* first = point(0, 0, 0);
    auto anchorIs = [&](std::array<double, 4> want) {
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(anchor[i], want[i]) << i;
    };
    // Offers two picks as a hover and checks what holds for any preview here: the step is taken,
    // nothing is created, and one defined hint of the given class comes back, owned by the
    // document.
    auto shown = [&](sDEObject* second, int kind) {
        Step step = offer(prototype, {first, second}, {.hover = true});
        EXPECT_EQ(step.answer, 1);
        EXPECT_EQ(step.prompt, prompt(L"cbtp3_by_x_string"));
        EXPECT_TRUE(step.created.empty());
        EXPECT_EQ(step.hints.size(), 1u);
        // The EXPECT above does not stop the test, so the size is tested again before front is
        // called. The cast gives both return statements the same type, which the deduced return
        // type of the lambda needs.
        if (step.hints.size() != 1)
            return static_cast<sDEObject*>(nullptr);
        sDEObject* preview = step.hints.front();
        EXPECT_EQ(DEGetClass(preview), kind);
        EXPECT_EQ(DEGetOwner(preview), document);
        EXPECT_TRUE(isDefined(preview));
        return preview;
    };

    EXPECT_EQ(offer(prototype, {first}).answer, 1);
    // At 0.5 from the first point the place is too near and no anchor is set. At 1.5 it becomes
    // the anchor, though this step still shows the segment; the circle comes with the next place.
    shown(point(0.5, 0, 0), id::subline3);
    anchorIs({0, 0, 0, 0});
    shown(point(1.5, 0, 0), id::subline3);
    anchorIs({1.5, 0, 0, 1});
    // The circle runs through (0, 0, 0), the anchor (1.5, 0, 0) and (0, 2, 0). The angle at the
    // origin is right, so the centre is the middle of the other two, (0.75, 1, 0), and the radius
    // is half of 2.5, which is 1.25.
    sDEObject* circle = shown(point(0, 2, 0), id::conic3);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(conicInfo(circle).type, DE_CONIC_CIRCLE);
    expectCircle(circleOf(circle), {0.75, 1, 0, 1.25});
    // The preview is a plain value with no relation behind it, so it does not follow the points.
    EXPECT_EQ(DEGetControllingRelation(circle), nullptr);

    // Back to one pick: the anchor goes and the segment shows again.
    EXPECT_EQ(offer(prototype, {first}).answer, 1);
    anchorIs({0, 0, 0, 0});
    shown(point(0, 0.5, 0), id::subline3);

    // A second point too far out for its w to be divided out is kept as it is.
    EXPECT_EQ(offer(prototype, {first}).answer, 1);
    sDEObject* far = point(1, 0, 0, std::ldexp(1.0, -21));
    // The coordinates are read back instead of assumed, and the assertion makes sure that the
    // stored w really is below the limit of 2 to the power -19, so that the check covers the
    // undivided case.
    const auto stored = coordinates(far);
    ASSERT_LT(std::fabs(stored[3]), std::ldexp(1.0, -19));
    shown(far, id::subline3);
    anchorIs(stored);
    EXPECT_EQ(offer(prototype, {first}).answer, 1);
    // Here w is 0.5, large enough to divide by, so (1.5, 0, 0, 0.5) is kept as (3, 0, 0, 1).
    shown(point(1.5, 0, 0, 0.5), id::subline3);
    anchorIs({3, 0, 0, 1});

    // Picks the preview cannot use show nothing and still take the step.
    EXPECT_EQ(offer(prototype, {first}).answer, 1);
    sDEObject* undefined = point(2, 0, 0);
    // The point is 2 away and would set the anchor if it were defined. With the bit cleared it
    // leaves the anchor at zero and yields no hint.
    DESetObjectStateBits(undefined, DE_STATE_DEFINED, 0);
    Step none = offer(prototype, {first, undefined});
    EXPECT_EQ(none.answer, 1);
    EXPECT_TRUE(none.hints.empty());
    anchorIs({0, 0, 0, 0});
}

TEST_F(CircleConstructionsTest, ACircleAroundAnAxisThroughAPoint)
{
    // The end of the axis is kept as a free point so that the axis can be collapsed later. The
    // point (1, 0, 0) turning about the z axis gives the unit circle in z = 0.
    sDEObject* axisEnd = freePoint(0, 0, 1);
    sDEObject* axis = construct(id::segment_by_two_points3, {point(0, 0, 0), axisEnd});
    sDEObject* onIt = point(1, 0, 0);
    sDEObject* circle = construct(id::circle_by_axis_and_point3, {axis, onIt});
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(isDefined(circle));
    EXPECT_EQ(conicInfo(circle).type, DE_CONIC_CIRCLE);
    expectCircle(circleOf(circle), {0, 0, 0, 1});
    EXPECT_TRUE(passesThrough(circle, 0, 1, 0));
    // A segment whose ends meet has no line.
    moveFree(axisEnd, 0, 0, 0);
    EXPECT_FALSE(isDefined(circle));

    sDEObject* r = DEGetControllingRelation(circle);
    // The point is handed as lying on the circle, but the axis is not, since the circle goes
    // around it.
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects), std::vector<sDEObject*>{onIt});
    int answer = 0;
    roots(r, nullptr, &answer);
    EXPECT_EQ(answer, 0) << "no roots of its own";

    sDEObject* z = line({0, 0, 0}, {0, 0, 1});
    // Two relations on the same axis and the same point object make equal circles. Another point
    // makes a different one, and a relation without its point cannot compare at all and answers
    // -1.
    sDEObject* same = outputOf(circleRelation(id::circle_by_axis_and_point3, {{id::in_line, {z}}, {id::in_point, {onIt}}}));
    sDEObject* sameAgain = outputOf(circleRelation(id::circle_by_axis_and_point3, {{id::in_line, {z}}, {id::in_point, {onIt}}}));
    sDEObject* otherPoint = outputOf(circleRelation(id::circle_by_axis_and_point3, {{id::in_line, {z}}, {id::in_point, {point(2, 0, 0)}}}));
    sDEObject* noPoint = circleRelation(id::circle_by_axis_and_point3, {{id::in_line, {z}}});
    sDEObject* mine = DEGetControllingRelation(same);
    EXPECT_EQ(DEProcessMessage(mine, de::id::is_incident_to, sameAgain), 1);
    EXPECT_EQ(DEProcessMessage(mine, de::id::is_incident_to, otherPoint), 0);
    EXPECT_EQ(DEProcessMessage(mine, de::id::is_incident_to, plane(0, 0, 1, 0)), 0);
    EXPECT_EQ(DEProcessMessage(noPoint, de::id::is_incident_to, same), -1);
}

TEST_F(CircleConstructionsTest, TwoSpheresMeetInACircleThatBothHold)
{
    sDEObject* a = sphere({0, 0, 0}, 1);
    sDEObject* b = sphere({1, 0, 0}, 1);
    sDEObject* circle = construct(id::circle_by_two_spheres3, {a, b});
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(isDefined(circle));
    EXPECT_EQ(conicInfo(circle).type, DE_CONIC_CIRCLE);
    // Unit spheres at a distance of 1 meet halfway, at x = 0.5. The radius is the root of 1 -
    // 0.25, which is half the root of 3.
    expectCircle(circleOf(circle), {0.5, 0, 0, std::sqrt(3.0) / 2});
    // With centres 3 apart and radii that add up to 2, the spheres do not touch and the circle is
    // undefined.
    sDEObject* apart = outputOf(circleRelation(id::circle_by_two_spheres3, {{id::in_spheres, {a, sphere({3, 0, 0}, 1)}}}));
    EXPECT_FALSE(isDefined(apart));
    // A cone gets here because the attributes are set directly; the picks refuse it. operate looks
    // at the type as well and leaves the output undefined.
    sDEObject* notSphere = outputOf(circleRelation(id::circle_by_two_spheres3, {{id::in_spheres, {a, quadricOfType(DE_QUADRIC_CONE)}}}));
    EXPECT_FALSE(isDefined(notSphere));

    sDEObject* r = DEGetControllingRelation(circle);
    // The same two spheres in the other order, which has to count as the same circle.
    sDEObject* again = outputOf(circleRelation(id::circle_by_two_spheres3, {{id::in_spheres, {b, a}}}));
    sDEObject* other = outputOf(circleRelation(id::circle_by_two_spheres3, {{id::in_spheres, {a, sphere({0, 1, 0}, 1)}}}));
    // Emptied so that the messages can be counted. The question about an input sphere is answered
    // without any message, while comparing with another circle of two spheres writes two.
    console.messages.clear();
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, a), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, b), 1);
    EXPECT_TRUE(console.messages.empty());
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, again), 1);
    ASSERT_EQ(console.messages.size(), 2u);
    EXPECT_EQ(console.messages[0], L"<1>Comparing two circles intersection of two spheres");
    EXPECT_NE(console.messages[1].find(L", "), std::wstring::npos);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, other), 0);
    // This sphere has the value of a but is another object, so the circle is not held to lie on
    // it. A conic with no relation has nothing to compare with and gets 0 too.
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, sphere({0, 0, 0}, 1)), 0);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, DECreateObject(id::conic3, document, nullptr)), 0);
}

// What both spheres hold by construction lies on their circle.
TEST_F(CircleConstructionsTest, TheCircleOfTwoSpheresHandsWhatBothHold)
{
    sDEObject* shared = point(0, 1, 0);
    // Both spheres are built through the same point object, with radii of 1 and the root of 2.
    // That shared object is what the circle can hand on as lying on both.
    sDEObject* a = construct(id::sphere_by_center_and_point3, {point(0, 0, 0), shared});
    sDEObject* b = construct(id::sphere_by_center_and_point3, {point(1, 0, 0), shared});
    ASSERT_TRUE(a && b);
    sDEObject* circle = construct(id::circle_by_two_spheres3, {a, b});
    ASSERT_NE(circle, nullptr);
    int answer = -7;
    EXPECT_EQ(streamed(DEGetControllingRelation(circle), de::id::stream_incident_objects, &answer),
              std::vector<sDEObject*>{shared});
    EXPECT_EQ(answer, 0);
    // With a single sphere there is no pair to look through, and the stream answers -1 instead of
    // 0.
    sDEObject* lonely = circleRelation(id::circle_by_two_spheres3, {{id::in_spheres, {a}}});
    streamed(lonely, de::id::stream_incident_objects, &answer);
    EXPECT_EQ(answer, -1);
}

TEST_F(CircleConstructionsTest, CirclesInAPlaneTakeTheirCentreOnItAndAPointOrARadius)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* centre = point(1, 1, 0);
    // The radius is the distance from (1, 1, 0) to (1, 3, 0), which is 2.
    sDEObject* byPoint = construct(id::circle_on_plane_by_center_and_point3, {ground, centre, point(1, 3, 0)});
    ASSERT_NE(byPoint, nullptr);
    EXPECT_TRUE(isDefined(byPoint));
    EXPECT_EQ(conicInfo(byPoint).type, DE_CONIC_CIRCLE);
    expectCircle(circleOf(byPoint), {1, 1, 0, 2});

    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(0, 0, 2);
    // The segment stands upright on the plane. It serves as a radius all the same, because its
    // length counts and not its direction.
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    struct Case {
        sDEObject* radius;
        bool defined;
        double value;
    };
    // The vector (0, 3, 4) has length 5 and the segment length 2. The number made with a second
    // argument of 1 gives no circle although its value is again 1.5, and neither does a line,
    // which has no length.
    const Case cases[] = {
        {number(1.5), true, 1.5},
        {number(1.5, 1), false, 0},
        {vector({0, 3, 4}), true, 5},
        {segment, true, 2},
        {line({0, 0, 0}, {1, 0, 0}), false, 0},
    };
    for (const Case& k : cases) {
        sDEObject* r = circleRelation(id::circle_on_plane_by_center_and_radius3,
                                      {{id::in_center, {centre}}, {id::in_radius, {k.radius}}, {id::in_plane, {ground}}});
        EXPECT_EQ(isDefined(outputOf(r)), k.defined) << k.value;
        if (k.defined)
            expectCircle(circleOf(outputOf(r)), {1, 1, 0, k.value});
    }
    // The circle follows the length of its radius segment.
    sDEObject* r = circleRelation(id::circle_on_plane_by_center_and_radius3,
                                  {{id::in_center, {centre}}, {id::in_radius, {segment}}, {id::in_plane, {ground}}});
    // Moving one end makes the segment 3 long, and the output has to follow without operate being
    // sent again by the test.
    moveFree(b, 0, 0, 3);
    EXPECT_TRUE(isDefined(outputOf(r)));
    expectCircle(circleOf(outputOf(r)), {1, 1, 0, 3});

    for (int classId : {id::circle_on_plane_by_center_and_point3, id::circle_on_plane_by_center_and_radius3}) {
        sDEObject* relation = DECreateObject(classId, document, nullptr);
        // The plane is the one input set here, and it is enough for the answer about the
        // constraint. Without a structure to fill in, the message answers 0.
        DESetAttribute(relation, id::in_plane, 1, &ground);
        DEQueryFreeTranslate q{};
        EXPECT_EQ(DEProcessMessage(relation, de::id::query_translation_constraint, &q), 1) << classId;
        EXPECT_EQ(q.kind, 2) << classId;
        EXPECT_EQ(DEProcessMessage(relation, de::id::query_translation_constraint, nullptr), 0) << classId;
    }
}

TEST_F(CircleConstructionsTest, CirclesInAPlaneLieOnWhatHoldsThePlaneAndHandTheirPointsAndRoots)
{
    sDEObject* p[3] = {freePoint(0, 0, 0), freePoint(2, 0, 0), freePoint(0, 2, 0)};
    sDEObject* flat = construct(id::plane_by_three_points3, {p[0], p[1], p[2]});
    ASSERT_NE(flat, nullptr);
    // The relations are made directly so that several with equal inputs stand side by side. With
    // p[0] as centre, both p[1] and p[2] are at distance 2, so all these circles have the same
    // place and size.
    sDEObject* byPoint = circleRelation(id::circle_on_plane_by_center_and_point3,
                                        {{id::in_center, {p[0]}}, {id::in_point, {p[1]}}, {id::in_plane, {flat}}});
    sDEObject* byPointAgain = circleRelation(id::circle_on_plane_by_center_and_point3,
                                             {{id::in_center, {p[0]}}, {id::in_point, {p[1]}}, {id::in_plane, {flat}}});
    sDEObject* byOtherPoint = circleRelation(id::circle_on_plane_by_center_and_point3,
                                             {{id::in_center, {p[0]}}, {id::in_point, {p[2]}}, {id::in_plane, {flat}}});
    sDEObject* two = number(2);
    sDEObject* byRadius = circleRelation(id::circle_on_plane_by_center_and_radius3,
                                         {{id::in_center, {p[0]}}, {id::in_radius, {two}}, {id::in_plane, {flat}}});
    sDEObject* byRadiusAgain = circleRelation(id::circle_on_plane_by_center_and_radius3,
                                              {{id::in_center, {p[0]}}, {id::in_radius, {two}}, {id::in_plane, {flat}}});
    sDEObject* noPlane = circleRelation(id::circle_on_plane_by_center_and_point3, {{id::in_center, {p[0]}}, {id::in_point, {p[1]}}});
    struct Case {
        sDEObject* r;
        sDEObject* x;
        int answer;
    };
    // Equal geometry is not enough here: the circle through p[2], the one with radius 2 and the
    // plane z = 0 all coincide with their counterparts and still get 0. The same inputs in the
    // same kind of relation give 1, and a relation without a plane gives -1.
    const Case cases[] = {
        {byPoint, flat, 1},
        {byPoint, outputOf(byPointAgain), 1},
        {byPoint, outputOf(byOtherPoint), 0},
        {byPoint, outputOf(byRadius), 0},
        {byRadius, outputOf(byRadiusAgain), 1},
        {byRadius, plane(0, 0, 1, 0), 0},
        {noPlane, flat, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(k.r, de::id::is_incident_to, k.x), k.answer);

    std::vector<sDEObject*> constrained;
    int answer = 0;
    // The order is part of the check. Both points are roots of the circle by a point, while the
    // circle by a radius has just its centre, since a number has no place to move.
    EXPECT_EQ(roots(byPoint, &constrained, &answer), (std::vector<sDEObject*>{p[1], p[0]})) << "the point, then the centre";
    EXPECT_EQ(constrained, std::vector<sDEObject*>{byPoint});
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(roots(byRadius, &constrained), std::vector<sDEObject*>{p[0]});
    EXPECT_EQ(constrained, std::vector<sDEObject*>{byRadius});
    // The centre is a root but does not lie on the circle, so the point on the rim is the one
    // handed here.
    EXPECT_EQ(streamed(byPoint, de::id::stream_incident_objects), std::vector<sDEObject*>{p[1]});

    // The far end of a radius from the centre that lies in the plane by construction.
    sDEObject* offPlane = freePoint(0, 0, 5);
    struct Radius {
        sDEObject* radius;
        std::vector<sDEObject*> handed;
    };
    // Either end of the segment may be the centre, and the other end is handed. Nothing is handed
    // if the segment misses the centre, as from p[1] to p[2], if its far end is not known to lie
    // in the plane, or if the radius is a number.
    const Radius radii[] = {
        {construct(id::segment_by_two_points3, {p[0], p[1]}), {p[1]}},
        {construct(id::segment_by_two_points3, {p[2], p[0]}), {p[2]}},
        {construct(id::segment_by_two_points3, {p[1], p[2]}), {}},
        {construct(id::segment_by_two_points3, {p[0], offPlane}), {}},
        {two, {}},
    };
    for (const Radius& k : radii) {
        sDEObject* r = circleRelation(id::circle_on_plane_by_center_and_radius3,
                                      {{id::in_center, {p[0]}}, {id::in_radius, {k.radius}}, {id::in_plane, {flat}}});
        EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), k.handed);
        // Handing nothing is no failure, so the answer is 0 in all these cases.
        EXPECT_EQ(answer, 0);
    }
}

TEST_F(CircleConstructionsTest, AnArcRunsFromTheFirstPointThroughTheSecondToTheThird)
{
    sDEObject* p[3] = {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0)};
    sDEObject* arc = construct(id::circle_arc_by_three_points3, {p[0], p[1], p[2]});
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(DEGetClass(arc), id::subconic3);
    EXPECT_TRUE(isDefined(arc));
    DESubconic3Info info{};
    ASSERT_GE(DEProcessMessage(arc, id::get_subconic3_info, &info), 0);
    EXPECT_EQ(info.arcType, 1);
    // An assertion, since the loop reads three vertices. They have to come in the order of the
    // picks: start, point on the way, end.
    ASSERT_EQ(info.nVertices, 3);
    for (int i = 0; i < 3; ++i) {
        double xyzw[4] = {};
        mk->GetPointDoubleCoordinates3(info.vertices[i], xyzw);
        const auto want = at(p[i]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(xyzw[c] / xyzw[3], want[c], 1e-12) << i;
    }
    // The arc covers the upper half, so (0, -1, 0) is not on it. It is on the conic that carries
    // the arc, which is the full circle.
    EXPECT_EQ(mk->IsPointOnConic3(pointHandle(point(0, -1, 0)), info.conic), 1);
    // As with the full circle, a second point in line with the other two leaves the arc undefined
    // until it moves away again.
    moveFree(p[1], 0, 0, 0);
    EXPECT_FALSE(isDefined(arc));
    moveFree(p[1], 0, 1, 0);
    EXPECT_TRUE(isDefined(arc));

    // The way round is the one through the second point: a quarter turn, then the long way on.
    sDEObject* end = freePoint(0.6, -0.8, 0);
    // Start at 0 degrees, through the second point at 90, to an end at about 307. Going the other
    // way would be shorter but would miss the second point.
    sDEObject* longWay = construct(id::circle_arc_by_three_points3, {p[0], p[1], end});
    ASSERT_NE(longWay, nullptr);
    DESubconic3Info longInfo{};
    ASSERT_GE(DEProcessMessage(longWay, id::get_subconic3_info, &longInfo), 0);
    sMKReal* length = mk->CreateReal();
    double value = NAN;
    // The length is taken from the conic together with the subset, since the conic alone does not
    // say which part of it the arc covers.
    EXPECT_EQ(mk->GetLengthOfConicArc3(longInfo.conic, longInfo.subset, length), 1);
    mk->GetRealDoubleValue(length, &value);
    mk->DestroyReal(length);
    // On a unit circle the length equals the angle. The short way from the start to the end is
    // atan2(0.8, 0.6), about 0.927, so the long way is about 5.356.
    EXPECT_NEAR(value, 2 * M_PI - std::atan2(0.8, 0.6), 1e-9);

    sDEObject* r = DEGetControllingRelation(arc);
    // The arc lies on the full circle through the same three points, and their order does not
    // matter for that.
    sDEObject* circle = construct(id::circle_by_three_points3, {p[1], p[2], p[0]});
    sDEObject* circular = circleRelation(id::circle_by_three_points3, {{id::in_points, {p[0], p[1], p[2]}}});
    // The output is read, given another type and written back, so that the relations differ in
    // nothing but the type. Both circle and circular are accepted as carriers of the arc, a
    // hyperbola is not.
    DEConic3Info asCircular = conicInfo(outputOf(circular));
    asCircular.type = DE_CONIC_CIRCULAR;
    DEProcessMessage(outputOf(circular), id::set_conic3_info, &asCircular);
    sDEObject* hyperbola = circleRelation(id::circle_by_three_points3, {{id::in_points, {p[0], p[1], p[2]}}});
    DEConic3Info asHyperbola = conicInfo(outputOf(hyperbola));
    asHyperbola.type = DE_CONIC_HYPERBOLA;
    DEProcessMessage(outputOf(hyperbola), id::set_conic3_info, &asHyperbola);
    struct Case {
        sDEObject* x;
        int answer;
    };
    // The plane built on the same three points holds the arc. The plane z = 0 and the circle
    // through (0, -1, 0) coincide with accepted ones but are built from other objects, so they get
    // 0.
    const Case cases[] = {
        {circle, 1},
        {outputOf(circular), 1},
        {outputOf(hyperbola), 0},
        {construct(id::circle_by_three_points3, {p[0], p[1], freePoint(0, -1, 0)}), 0},
        {construct(id::plane_by_three_points3, {p[0], p[1], p[2]}), 1},
        {plane(0, 0, 1, 0), 0},
        {p[0], 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, k.x), k.answer) << DEGetClass(k.x);
    int answer = 0;
    EXPECT_EQ(roots(r, nullptr, &answer), (std::vector<sDEObject*>{p[0], p[1], p[2]}));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), (std::vector<sDEObject*>{p[0], p[1], p[2]}));
    EXPECT_EQ(answer, 0);
}

TEST_F(CircleConstructionsTest, DescriptionsNameTheirInputsThePlaneFirst)
{
    // The four texts begin with different words, so the result shows which key the relation chose.
    // The order of the three places shows in which order it named its inputs.
    addString(L"copbcap3_description_string", L"in plane ${0} ${1} ${2}");
    addString(L"cospbcap3_description_string", L"in piece ${0} ${1} ${2}");
    addString(L"copbcar3_description_string", L"number ${0} ${1} ${2}");
    addString(L"copbcas3_description_string", L"length ${0} ${1} ${2}");
    // An input is named by its id in a placeholder: an object with id 12 would appear as ${12}.
    auto id = [](sDEObject* o) { return L"${" + std::to_wstring(DEAssignID(o)) + L"}"; };
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* piece = construct(id::triangle_by_three_points3, {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)});
    sDEObject* centre = point(0, 0, 0);
    sDEObject* onIt = point(1, 0, 0);
    sDEObject* n = number(2);
    sDEObject* s = construct(id::segment_by_two_points3, {centre, onIt});
    ASSERT_TRUE(piece && s);
    // The same call with a plane or with a triangle in its place, which decides between the first
    // two texts. The parameter hides the fixture's plane function inside the lambda.
    auto byPoint = [&](sDEObject* plane) {
        return circleRelation(id::circle_on_plane_by_center_and_point3,
                              {{id::in_center, {centre}}, {id::in_point, {onIt}}, {id::in_plane, {plane}}});
    };
    // Here the plane stays the same and the radius varies: a number chooses one text, a segment
    // the other.
    auto byRadius = [&](sDEObject* radius) {
        return circleRelation(id::circle_on_plane_by_center_and_radius3,
                              {{id::in_center, {centre}}, {id::in_radius, {radius}}, {id::in_plane, {ground}}});
    };
    const std::wstring g = id(ground), t = id(piece), o = id(centre), q = id(onIt), v = id(n), l = id(s);
    EXPECT_EQ(description(byPoint(ground)), L"in plane " + g + L" " + o + L" " + q);
    EXPECT_EQ(description(byPoint(piece)), L"in piece " + t + L" " + o + L" " + q);
    EXPECT_EQ(description(byRadius(n)), L"number " + g + L" " + o + L" " + v);
    EXPECT_EQ(description(byRadius(s)), L"length " + g + L" " + o + L" " + l);

    // Without a radius there is no text to choose. The request answers 0 and nothing is written to
    // the stream.
    sDEObject* noRadius = circleRelation(id::circle_on_plane_by_center_and_radius3,
                                         {{id::in_center, {centre}}, {id::in_plane, {ground}}});
    Pieces out;
    DEGetTextField gtf{};
    gtf.name = L"desc";
    gtf.out = &out.stream;
    EXPECT_EQ(DEProcessMessage(noRadius, de::id::get_text_field, &gtf), 0);
    EXPECT_EQ(out.all(), L"");
}

TEST_F(CircleConstructionsTest, PickStepsTakeTheirKindsInTheirOrder)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    // Straight above the origin, so it serves as the point that is not in the plane z = 0.
    sDEObject* above = point(0, 0, 1);
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* piece = construct(id::triangle_by_three_points3, {a, b, c});
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* ray = construct(id::ray_by_two_points3, {a, b});
    sDEObject* vec = construct(id::vector_by_two_points3, {b, c});
    sDEObject* zAxis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* two = number(2);
    sDEObject* s1 = sphere({0, 0, 0}, 1);
    sDEObject* s2 = sphere({1, 0, 0}, 1);
    sDEObject* cone = quadricOfType(DE_QUADRIC_CONE);
    ASSERT_TRUE(piece && segment && ray && vec);
    struct Case {
        int classId;
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // An answer of 0 refuses the last pick, 1 takes it and waits for more, and 2 completes the
    // construction. Places count as well as objects: a new point at (1, 0, 0) is refused after b.
    // Planes have to come first, but centre and radius may follow in either order. A radius needs
    // a positive number or something with a length, so a ray and a line are refused.
    const Case cases[] = {
        {id::circle_by_three_points3, {a}, 1, L"cbtp3_circle_by_x_string"},
        {id::circle_by_three_points3, {a, b}, 1, L"cbtp3_by_x_string"},
        {id::circle_by_three_points3, {a, b, c}, 2, L"cbtp3_and_x_string"},
        {id::circle_by_three_points3, {a, b, point(1, 0, 0)}, 0, nullptr},
        {id::circle_by_three_points3, {a, b, a}, 0, nullptr},
        {id::circle_by_three_points3, {a, segment}, 0, nullptr},
        {id::circle_by_three_points3, {a, b, c, above}, 0, nullptr},
        {id::circle_arc_by_three_points3, {a}, 1, L"cabtp3_circle_arc_from_x_string"},
        {id::circle_arc_by_three_points3, {a, b}, 1, L"cabtp3_through_x_string"},
        {id::circle_arc_by_three_points3, {a, b, c}, 2, L"cabtp3_to_x_string"},
        {id::circle_arc_by_three_points3, {a, b, b}, 0, nullptr},
        {id::circle_arc_by_three_points3, {a, b, c, above}, 0, nullptr},
        {id::circle_by_axis_and_point3, {zAxis}, 1, L"cbaap3_circle_around_x_string"},
        {id::circle_by_axis_and_point3, {b}, 1, L"cbaap3_circle_by_x_string"},
        {id::circle_by_axis_and_point3, {zAxis, b}, 2, L"cbaap3_by_x_string"},
        {id::circle_by_axis_and_point3, {b, segment}, 2, L"cbaap3_around_x_string"},
        {id::circle_by_axis_and_point3, {b, vec}, 2, L"cbaap3_around_x_string"},
        {id::circle_by_axis_and_point3, {ground}, 0, nullptr},
        {id::circle_by_axis_and_point3, {a, b}, 0, nullptr},
        {id::circle_by_axis_and_point3, {zAxis, segment}, 0, nullptr},
        {id::circle_by_axis_and_point3, {zAxis, b, c}, 0, nullptr},
        {id::circle_by_two_spheres3, {s1}, 1, L"cbts3_circle_intersection_of_x_string"},
        {id::circle_by_two_spheres3, {s1, s2}, 2, L"cbts3_and_of_x_string"},
        {id::circle_by_two_spheres3, {s1, s1}, 0, nullptr},
        {id::circle_by_two_spheres3, {cone}, 0, nullptr},
        {id::circle_by_two_spheres3, {s1, cone}, 0, nullptr},
        {id::circle_by_two_spheres3, {a}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {ground}, 1, L"copbcap3_circle_in_x_string"},
        {id::circle_on_plane_by_center_and_point3, {piece}, 1, L"copbcap3_circle_in_the_support_plane_of_x_string"},
        {id::circle_on_plane_by_center_and_point3, {ground, a}, 1, L"copbcap3_centered_on_x_string"},
        {id::circle_on_plane_by_center_and_point3, {ground, a, b}, 2, L"copbcap3_by_x_string"},
        {id::circle_on_plane_by_center_and_point3, {ground, above}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {ground, a, above}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {ground, a, point(0, 0, 0)}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {a}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {segment}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {ground, segment}, 0, nullptr},
        {id::circle_on_plane_by_center_and_point3, {ground, a, b, c}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground}, 1, L"copbcas3_circle_in_x_string"},
        {id::circle_on_plane_by_center_and_radius3, {piece}, 1, L"copbcas3_circle_in_the_support_plane_of_x_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, a}, 1, L"copbcas3_centered_on_x_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, two}, 1, L"copbcas3_with_x_value_as_radius_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, segment}, 1, L"copbcas3_with_x_length_as_radius_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, two, a}, 2, L"copbcas3_centered_on_x_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, two}, 2, L"copbcas3_with_x_value_as_radius_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, vec}, 2, L"copbcas3_with_x_length_as_radius_string"},
        {id::circle_on_plane_by_center_and_radius3, {ground, above, two}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, number(0)}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, number(-1)}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, ray}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, zAxis}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, b}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {two}, 0, nullptr},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, two, b}, 0, nullptr},
    };
    for (const Case& k : cases) {
        // A new prototype for each case, because a prototype can keep data between offers, as the
        // anchor of the preview shows.
        sDEObject* prototype = DECreateObject(k.classId, document, nullptr);
        Step step = offer(prototype, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.classId << " " << (k.prompt ? k.prompt : L"refused") << " " << k.picks.size();
        // A refused pick has no key in the table and is expected to leave the prompt at 0.
        EXPECT_EQ(step.prompt, k.prompt ? prompt(k.prompt) : 0) << k.classId << " " << k.picks.size();
        if (k.answer == 2) {
            // A completed construction hands over two objects, the relation first and its output
            // second. The output is a subconic3 for the arc and a conic3 for all the other classes
            // in the table.
            ASSERT_EQ(step.created.size(), 2u);
            EXPECT_EQ(DEGetClass(step.created[0]), k.classId);
            EXPECT_EQ(DEGetClass(step.created[1]), k.classId == id::circle_arc_by_three_points3 ? id::subconic3 : id::conic3);
        }
    }
    // Picks in either order go to their attributes, and the circle comes out defined.
    struct Made {
        int classId;
        std::vector<sDEObject*> picks;
        int attribute;
        sDEObject* expected;
    };
    // These orders and kinds could go wrong without a refusal: the point before the axis, the
    // radius before the centre, and a triangle as the plane. The triangle itself is stored, not a
    // plane derived from it.
    const Made made[] = {
        {id::circle_by_axis_and_point3, {b, zAxis}, id::in_line, zAxis},
        {id::circle_on_plane_by_center_and_radius3, {ground, two, a}, id::in_center, a},
        {id::circle_on_plane_by_center_and_radius3, {ground, two, a}, id::in_plane, ground},
        {id::circle_on_plane_by_center_and_point3, {piece, a, b}, id::in_plane, piece},
    };
    for (const Made& k : made) {
        sDEObject* circle = construct(k.classId, k.picks);
        ASSERT_NE(circle, nullptr) << k.classId;
        EXPECT_TRUE(isDefined(circle)) << k.classId;
        // Read from the relation behind the finished circle, so the check concerns the attributes
        // that were really linked and not the list of picks.
        EXPECT_EQ(DELookupAttributeElement(DEGetControllingRelation(circle), k.attribute, 0, 0, 0), k.expected) << k.classId;
    }
}

} // namespace
} // namespace g3::test
