// Poles and polars of conics and quadrics: what they compute, which point lies on its own polar
// by construction, and which picks the tools take in either order.
#include "construction-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

// Poles and polars are taken of a unit circle and a unit sphere about the origin, where a point at
// distance d has its polar at distance 1/d, so 2 pairs with 0.5 throughout. construct hands back a
// finished object whose geometry is read at once. offer plays picks to a prototype and returns a
// Step with the answer, prompt and created objects, and settle must run before coordinates of
// those objects are read. An answer of 0 is a refused pick and 2 a completed construction.
class PolarConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"plbpac3_polar_line_of_x_string", L"plbpac3_polar_line_wrt_x_string", L"plbpac3_of_x_string",
                  L"plbpac3_wrt_x_string", L"pplbpaq3_polar_plane_of_x_string", L"pplbpaq3_of_x_string",
                  L"pplc3_pole_of_x_string", L"pplc3_with_respect_to_x_string", L"pppq3_pole_of_x_string",
                  L"pppq3_with_respect_to_x_string"});
    }

    // The three points lie at distance 1 from the origin in z = 0, which fixes the unit circle
    // there. Each call builds a new circle, so two calls give two different conics of equal shape.
    sDEObject* unitCircle()
    {
        return construct(id::circle_by_three_points3, {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0)});
    }
};

TEST_F(PolarConstructionsTest, PolesAndPolarsOfTheUnitCircleAndSphere)
{
    sDEObject* circle = unitCircle();
    sDEObject* ball = sphere({0, 0, 0}, 1);
    ASSERT_NE(circle, nullptr);

    sDEObject* polar = construct(id::polar_line_by_point_and_conic3, {freePoint(2, 0, 0), circle});
    ASSERT_NE(polar, nullptr);
    EXPECT_TRUE(isDefined(polar));
    // The polar of (2, 0) is 2x = 1. Two points with x = 0.5 and different y pin down the whole
    // line, where one point would let any line through it pass.
    for (sDEObject* p : {point(0.5, 0, 0), point(0.5, 3, 0)})
        EXPECT_NEAR(distanceToLine(p, polar), 0, 1e-9);

    // This is the converse: the line x = 2 has its pole at (0.5, 0).
    sDEObject* pole = construct(id::polar_point_by_line_and_conic3, {circle, line({2, 0, 0}, {2, 1, 0})});
    ASSERT_NE(pole, nullptr);
    EXPECT_TRUE(isDefined(pole));
    const auto xyz = at(pole);
    EXPECT_NEAR(xyz[0], 0.5, 1e-9);
    EXPECT_NEAR(xyz[1], 0, 1e-9);

    sDEObject* plane = construct(id::polar_plane_by_point_and_quadric3, {freePoint(0, 0, 2), ball});
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(isDefined(plane));
    for (sDEObject* p : {point(0, 0, 0.5), point(3, -1, 0.5)})
        EXPECT_NEAR(distanceToPlane(p, plane), 0, 1e-9);

    // The coefficients give the plane z = 2, whose pole has z = 0.5. The local variable plane
    // hides the fixture's method of that name, hence this->.
    sDEObject* planePole = construct(id::polar_point_by_plane_and_quadric3, {this->plane(0, 0, 1, -2), ball});
    ASSERT_NE(planePole, nullptr);
    EXPECT_TRUE(isDefined(planePole));
    EXPECT_NEAR(at(planePole)[2], 0.5, 1e-9);
}

// A point on the conic by construction lies on its polar (the tangent); a free point that only
// happens to lie there is not tested numerically.
TEST_F(PolarConstructionsTest, OnlyAPointOnTheConicByConstructionLiesOnItsPolar)
{
    sDEObject* circle = unitCircle();
    sDEObject* line = construct(id::line_by_two_points3, {freePoint(-2, 0, 0), freePoint(2, 0, 0)});
    sDEObject* prototype = DECreateObject(id::points_by_line_and_conic3, document, nullptr);
    Step crossing = offer(prototype, {line, circle});
    ASSERT_EQ(crossing.answer, 2);
    settle(crossing);
    // created[0] is the relation and the next two are the crossings (-1, 0, 0) and (1, 0, 0).
    // Choosing by the sign of x avoids relying on their order.
    sDEObject* onCircle = at(crossing.created[1])[0] > 0 ? crossing.created[1] : crossing.created[2];

    sDEObject* tangent = construct(id::polar_line_by_point_and_conic3, {onCircle, circle});
    ASSERT_NE(tangent, nullptr);
    EXPECT_EQ(streamed(DEGetControllingRelation(tangent), de::id::stream_incident_objects),
              std::vector<sDEObject*>{onCircle});
    // The first pair lies on the circle in numbers only and the second lies off it; both must
    // report no incident object.
    for (auto [x, y] : {std::pair{1.0, 0.0}, std::pair{2.0, 0.0}}) {
        sDEObject* polar = construct(id::polar_line_by_point_and_conic3, {freePoint(x, y, 0), circle});
        // The start value differs from the expected 0, so the check shows that the message's
        // answer was really stored.
        int answer = -7;
        EXPECT_TRUE(streamed(DEGetControllingRelation(polar), de::id::stream_incident_objects, &answer).empty());
        EXPECT_EQ(answer, 0);
    }
}

TEST_F(PolarConstructionsTest, TheToolsTakeOneOfEachInEitherOrder)
{
    sDEObject* circle = unitCircle();
    sDEObject* p = freePoint(2, 0, 0);
    sDEObject* polarLine = DECreateObject(id::polar_line_by_point_and_conic3, document, nullptr);
    EXPECT_EQ(offer(polarLine, {p}).prompt, prompt(L"plbpac3_polar_line_of_x_string"));
    Step pointThenConic = offer(polarLine, {p, circle});
    EXPECT_EQ(pointThenConic.answer, 2);
    EXPECT_EQ(pointThenConic.prompt, prompt(L"plbpac3_wrt_x_string"));
    EXPECT_EQ(offer(polarLine, {circle}).prompt, prompt(L"plbpac3_polar_line_wrt_x_string"));
    Step conicThenPoint = offer(polarLine, {circle, p});
    EXPECT_EQ(conicThenPoint.answer, 2);
    EXPECT_EQ(conicThenPoint.prompt, prompt(L"plbpac3_of_x_string"));
    ASSERT_EQ(conicThenPoint.created.size(), 2u);
    // The inputs land in their slots by kind: the conic was picked first here, yet the point is
    // still found under in_point.
    EXPECT_EQ(DELookupAttributeElement(conicThenPoint.created[0], id::in_point, 0, 0, 0), p);
    EXPECT_EQ(DELookupAttributeElement(conicThenPoint.created[0], id::in_conic, 0, 0, 0), circle);
    EXPECT_EQ(offer(polarLine, {p, freePoint(0, 0, 1)}).answer, 0);
    EXPECT_EQ(offer(polarLine, {circle, unitCircle()}).answer, 0);
    EXPECT_EQ(offer(polarLine, {p, circle, p}).answer, 0);

    sDEObject* pole = DECreateObject(id::polar_point_by_line_and_conic3, document, nullptr);
    // The segment has the same end points as the line offered next, so its class alone makes the
    // difference.
    sDEObject* segment = construct(id::segment_by_two_points3, {freePoint(2, 0, 0), freePoint(2, 1, 0)});
    EXPECT_EQ(offer(pole, {segment}).answer, 0) << "a segment is no line";
    EXPECT_EQ(offer(pole, {line({2, 0, 0}, {2, 1, 0})}).prompt, prompt(L"pplc3_pole_of_x_string"));
    EXPECT_EQ(offer(pole, {line({2, 0, 0}, {2, 1, 0}), circle}).prompt, prompt(L"pplc3_with_respect_to_x_string"));
}

} // namespace
} // namespace g3::test
