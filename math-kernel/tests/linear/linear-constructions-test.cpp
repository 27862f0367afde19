/*
 * Exercises the LS constructions on points, lines and planes held in homogeneous coordinates,
 * where a point is (x, y, z, w) and weight 0 means a direction. Hand-worked inputs fix exact
 * values, signs and refusals, while seeded random points feed the results of one construction into
 * the incidence predicates, so that constructions and predicates check each other. Results are
 * mostly compared up to a positive scale, which leaves the length free but fixes the orientation;
 * tests that accept either orientation say so with fabs or a pair of alternatives. The small
 * readers at the top copy raw coefficient arrays into std::array to give whole-value comparison.
 * The tests share no state, and the last one needs a started kernel because it builds subsets on
 * the line topology.
 */
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "curves/curve-test-support.h"
#include "kernel-fixture.h"
#include "linear/linear-constructions.h"
#include "linear/linear-measures.h"
#include "linear/linear-test-support.h"
#include "subsets/curve-subset.h"

using namespace linear_test;

namespace {

// Copied into std::array because == on the raw member would compare addresses, not numbers.
std::array<double, 4> coefficients(const Plane3& plane)
{
    return {plane.coefficients[0], plane.coefficients[1], plane.coefficients[2], plane.coefficients[3]};
}

// The first three coefficients only; the fourth places the plane along this normal and changes
// with the point it passes through.
std::array<double, 3> normal(const Plane3& plane)
{
    return {plane.coefficients[0], plane.coefficients[1], plane.coefficients[2]};
}

// The first three Plücker numbers hold the direction. They are all zero for a line at infinity, so
// test for that before treating the result as a direction.
std::array<double, 3> direction(const Line3& line)
{
    return {line.plucker[0], line.plucker[1], line.plucker[2]};
}

// The plane's equation on homogeneous numbers, divided neither by the weight nor by the normal's
// length. It is therefore a scaled signed distance: (0, 0, 2, -1) at (0, 0, 1, 1) gives 2·1 - 1 =
// 1, though the point is 1/2 away. Compare two values only for the same plane and equal weights.
double valueAt(const Plane3& plane, const Point3& point)
{
    const double* c = plane.coefficients;
    return c[0] * point.x + c[1] * point.y + c[2] * point.z + c[3] * point.w;
}

// Random finite points of space in general position (almost surely).
class RandomPoints {
public:
    Point3 next()
    {
        // The order in which the four arguments draw from the engine is up to the compiler, so no
        // test may count on particular coordinates, only on general position.
        return point3(coordinate(engine), coordinate(engine), coordinate(engine), weight(engine));
    }

private:
    // The seed is fixed, so a failing trial number can be reproduced with the same build. Each
    // test makes its own generator and starts again at the beginning of the sequence.
    std::mt19937 engine{7103};
    std::uniform_real_distribution<double> coordinate{-3.0, 3.0};
    // Bounded away from zero: the points are finite and the tests can divide by w. The spread of
    // weights also exposes a construction that forgets to divide.
    std::uniform_real_distribution<double> weight{0.25, 2.0};
};

// Flattens a subset into (edge, from, to) triples. The trees are visited in edge order and the
// index is handed to the collector, so the resulting vector can be compared with a literal list
// that runs from edge 0 to edge 1.
std::vector<Interval> intervals(const mk::CurveSubset& subset)
{
    CollectIntervals collect;
    for (std::size_t edge = 0; edge < subset.trees.size(); ++edge)
        subset.trees[edge]->getSegments(collect, static_cast<int>(edge));
    return collect.intervals;
}

} // namespace

// A suite name of its own, because GoogleTest does not let TEST and TEST_F share one; the
// remaining tests here run without the fixture.
class LinearConstructionsSubline : public StartedKernel {};

// The middle has to be taken between the affine points, whatever weights represent them.
TEST(LinearConstructions, MiddlePoint)
{
    struct Case {
        Point3 a, b;
        std::array<double, 4> expected; // up to a positive scale
    };
    // In the second case (4, 0, 0, 2) stands for (2, 0, 0), so the middle with (0, 2, 0) is (1, 1,
    // 0); averaging the raw numbers would give (2, 1, 0, 1.5), another point. In the third, a
    // direction paired with a finite point gives the direction itself.
    const Case cases[] = {
        {point3(2, 0, 0, 1), point3(0, 0, 0, 1), {1, 0, 0, 1}},
        {point3(4, 0, 0, 2), point3(0, 2, 0, 1), {1, 1, 0, 1}},
        {point3(1, 0, 0, 0), point3(0, 0, 0, 1), {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Point3 out;
        ASSERT_TRUE(LS::middlePoint(c.a, c.b, out, p));
        EXPECT_TRUE(positiveMultiple(coordinates(out), c.expected));
        // The four numbers together have length 1, which the comparison up to scale above cannot
        // see.
        EXPECT_NEAR(std::hypot(std::hypot(out.x, out.y), std::hypot(out.z, out.w)), 1.0, kTolerance);
    }
    Point3 out;
    // Two directions have no middle, here an opposite pair that is one and the same point at
    // infinity.
    EXPECT_FALSE(LS::middlePoint(point3(1, 0, 0, 0), point3(-1, 0, 0, 0), out, p));

    Point2 plane;
    // The points are (2, 0) and, with weight 2, (0, 2), so the middle is (1, 1).
    ASSERT_TRUE(LS::middlePoint(point2(2, 0, 1), point2(0, 4, 2), plane, p));
    EXPECT_NEAR(plane.x / plane.w, 1.0, kTolerance);
    EXPECT_NEAR(plane.y / plane.w, 1.0, kTolerance);
}

TEST(LinearConstructions, PointsAndVectors)
{
    Point3 moved;
    mk::LinearAlgebra::Vector3 v;
    v.x = 1;
    v.y = 2;
    v.z = 3;
    // The vector is multiplied by the weight before it is added: 2 + 2·1 = 4, 2 + 2·2 = 6, 2 + 2·3
    // = 8. The weight stays 2 and nothing is normalised, which is why exact equality holds.
    ASSERT_TRUE(LS::translatePoint(point3(2, 2, 2, 2), v, moved, p));
    EXPECT_EQ(coordinates(moved), (std::array<double, 4>{4, 6, 8, 2}));
    // With weight 0 the added term vanishes, so a direction is left as it is by a translation.
    ASSERT_TRUE(LS::translatePoint(point3(1, 0, 0, 0), v, moved, p));
    EXPECT_EQ(coordinates(moved), (std::array<double, 4>{1, 0, 0, 0}));

    double d = -7;
    // Both weights are 2, so the second point is (3, 4, 0) and the distance 5; raw differences
    // would give 10.
    ASSERT_TRUE(LS::distance(point3(0, 0, 0, 2), point3(6, 8, 0, 2), d, p));
    EXPECT_NEAR(d, 5.0, kTolerance);
    ASSERT_TRUE(LS::distance(point2(0, 0, 1), point2(3, 4, 1), d, p));
    EXPECT_NEAR(d, 5.0, kTolerance);

    // The direction from A to B, and a step of 2 along it from a point off the line.
    const Line3 line = line3(point3(0, 0, 0, 1), point3(2, 0, 0, 2));
    Point3 direction;
    ASSERT_TRUE(LS::pointAtInfinity(line, direction, p));
    // The sign matters here, since the arc length below is measured in this direction.
    EXPECT_TRUE(positiveMultiple(coordinates(direction), {1, 0, 0, 0}));
    Point3 stepped;
    // The start (0, 10, 0, 2) is (0, 5, 0), and 2 along +x leads to (2, 5, 0). The step starts at
    // the given point and not at its foot on the line, so y stays 5.
    ASSERT_TRUE(LS::getPointOnLineFromPointAndArcLength(line, point3(0, 10, 0, 2), 2.0, stepped, p));
    EXPECT_NEAR(stepped.x, 2.0, kTolerance);
    EXPECT_NEAR(stepped.y, 5.0, kTolerance);
    // The result comes back divided through, with weight exactly 1, so x and y can be read
    // directly above.
    EXPECT_EQ(stepped.w, 1.0);
    // A point at infinity is no place to start from.
    EXPECT_FALSE(LS::getPointOnLineFromPointAndArcLength(line, point3(0, 1, 0, 0), 2.0, stepped, p));

    // A plane line's direction is (−b, a).
    Line2 planeLine;
    ASSERT_TRUE(LS::lineByTwoPoints(point2(0, 0, 1), point2(0, 3, 1), planeLine, p));
    Point2 along;
    ASSERT_TRUE(LS::pointAtInfinity(planeLine, along, p));
    // The line is x = 0. Either end of it is accepted, hence the absolute value.
    EXPECT_NEAR(std::fabs(along.y), 1.0, kTolerance);
    EXPECT_EQ(along.w, 0.0);
}

// Where the result is undefined these leave their output as it was.
TEST(LinearConstructions, UndefinedResultsLeaveTheOutputUntouched)
{
    // The value -7 is one no distance can take, so any write would show.
    double d = -7;
    EXPECT_FALSE(LS::distance(point3(1, 0, 0, 0), point3(0, 0, 0, 1), d, p));
    EXPECT_EQ(d, -7);

    Point2 polar = point2(-7, -7, -7);
    const Line2 planeLine = [] {
        Line2 line;
        LS::lineByTwoPoints(point2(0, 0, 1), point2(1, 0, 1), line, p);
        return line;
    }();
    // A plane line has no polar point at infinity, and the call refuses even this ordinary line y
    // = 0.
    EXPECT_FALSE(LS::polarPointAtInfinity(planeLine, polar, p));
    EXPECT_EQ(polar.x, -7);
    EXPECT_EQ(polar.w, -7);

    Plane3 plane = plane3(1, 2, 3, 4);
    const std::array<double, 4> before = coefficients(plane);
    // The point is the direction of z, which lies on each plane x = k. All of those are
    // perpendicular to the line, so none is singled out.
    EXPECT_FALSE(LS::perpendicularPlane(line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1)), point3(0, 0, 1, 0), plane, p));
    EXPECT_EQ(coefficients(plane), before);
}

TEST(LinearConstructions, LineByTwoPlanes)
{
    Line3 line;
    // The planes are z = 0 and y = 0, and (0, 0, 1) × (0, 1, 0) = (-1, 0, 0): the order of the
    // arguments sets the way the line runs.
    ASSERT_TRUE(LS::lineByTwoPlanes(plane3(0, 0, 1, 0), plane3(0, 1, 0, 0), line, p));
    EXPECT_EQ(direction(line), (std::array<double, 3>{-1, 0, 0}));
    // The last three numbers are the line's moment about the origin, zero because this line passes
    // through it.
    EXPECT_EQ(line.plucker[3], 0.0);
    EXPECT_EQ(line.plucker[4], 0.0);
    EXPECT_EQ(line.plucker[5], 0.0);

    // Parallel planes meet in their line at infinity.
    ASSERT_TRUE(LS::lineByTwoPlanes(plane3(0, 0, 1, 0), plane3(0, 0, 1, -1), line, p));
    EXPECT_EQ(direction(line), (std::array<double, 3>{0, 0, 0}));
    // Both spanning points must be directions, otherwise the line would reach into finite space.
    EXPECT_EQ(line.points[0][3], 0.0);
    EXPECT_EQ(line.points[1][3], 0.0);

    // Proportional planes, opposite ones included, have no line in common.
    const Plane3 plane = plane3(1, 2, 3, 4);
    for (double scale : {1.0, 2.0, -1.0})
        EXPECT_FALSE(LS::lineByTwoPlanes(plane, plane3(scale, 2 * scale, 3 * scale, 4 * scale), line, p)) << scale;
}

// For planes in general position the line lies on both and runs along N1 × N2.
TEST(LinearConstructions, LineByTwoPlanesLiesOnBoth)
{
    // Two planes through random triples are almost surely neither parallel nor equal, so each
    // trial must succeed.
    RandomPoints random;
    for (int trial = 0; trial < 50; ++trial) {
        Plane3 first, second;
        ASSERT_TRUE(LS::planeByThreePoints(random.next(), random.next(), random.next(), first, p));
        ASSERT_TRUE(LS::planeByThreePoints(random.next(), random.next(), random.next(), second, p));
        Line3 line;
        ASSERT_TRUE(LS::lineByTwoPlanes(first, second, line, p));
        EXPECT_TRUE(LS::isLineOnPlane(line, first, p)) << trial;
        EXPECT_TRUE(LS::isLineOnPlane(line, second, p)) << trial;
        const double* n1 = first.coefficients;
        const double* n2 = second.coefficients;
        const std::array<double, 3> cross = {n1[1] * n2[2] - n1[2] * n2[1], n1[2] * n2[0] - n1[0] * n2[2],
                                             n1[0] * n2[1] - n1[1] * n2[0]};
        // Only a positive multiple passes, so exchanging the two planes inside the construction
        // would fail here although both incidence tests above would still hold.
        EXPECT_TRUE(positiveMultiple(direction(line), cross)) << trial;
    }
}

TEST(LinearConstructions, LineAtInfinity)
{
    RandomPoints random;
    for (int trial = 0; trial < 20; ++trial) {
        Plane3 plane;
        ASSERT_TRUE(LS::planeByThreePoints(random.next(), random.next(), random.next(), plane, p));
        Line3 line;
        ASSERT_TRUE(LS::lineAtInfinity(plane, line, p));
        EXPECT_TRUE(LS::isLineOnPlane(line, plane, p)) << trial;
        // The plane (0, 0, 0, 1) has the equation w = 0, so lying on it means that the whole line
        // is at infinity.
        EXPECT_TRUE(LS::isLineOnPlane(line, plane3(0, 0, 0, 1), p)) << trial;
    }
    // The plane at infinity has no line at infinity of its own.
    Plane3 atInfinity;
    // Three independent directions span the plane at infinity.
    ASSERT_TRUE(LS::planeByThreePoints(point3(1, 0, 0, 0), point3(0, 1, 0, 0), point3(0, 0, 1, 0), atInfinity, p));
    Line3 line;
    EXPECT_FALSE(LS::lineAtInfinity(atInfinity, line, p));
}

TEST(LinearConstructions, PolarsAtInfinity)
{
    // The plane 2z - 1 = 0, that is z = 1/2. Its normal (0, 0, 2) is expected back at unit length
    // with weight 0.
    const Plane3 plane = plane3(0, 0, 2, -1);
    Point3 out;
    ASSERT_TRUE(LS::polarPointAtInfinity(plane, out, p));
    EXPECT_EQ(coordinates(out), (std::array<double, 4>{0, 0, 1, 0}));

    // Within z = 1/2, perpendicular to the x axis: ±y.
    const Line3 xAxis = line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1));
    ASSERT_TRUE(LS::polarPointAtInfinity(plane, xAxis, out, p));
    EXPECT_NEAR(std::fabs(out.y), 1.0, kTolerance);
    // A line along the normal is perpendicular to every direction within the plane, so there is no
    // single answer.
    EXPECT_FALSE(LS::polarPointAtInfinity(plane, line3(point3(0, 0, 0, 1), point3(0, 0, 1, 1)), out, p));

    // The line at infinity of the planes perpendicular to the x axis, and it may be its own output.
    Line3 polar = xAxis;
    // Input and output are the same object, so the direction must be read before anything is
    // written.
    ASSERT_TRUE(LS::polarLineAtInfinity(polar, polar, p));
    EXPECT_TRUE(LS::isLineOnPlane(polar, plane3(1, 0, 0, -3), p));
    EXPECT_TRUE(LS::isLineOnPlane(polar, plane3(0, 0, 0, 1), p));
    // By now polar lies at infinity and has no direction, so there are no planes perpendicular to
    // it.
    EXPECT_FALSE(LS::polarLineAtInfinity(polar, polar, p));
}

// Each construction's result passes the incidence tests of its inputs.
TEST(LinearConstructions, ResultsLieOnTheirInputs)
{
    RandomPoints random;
    for (int trial = 0; trial < 50; ++trial) {
        // Four points in general position form a tetrahedron: c is off the line ab, d is off the
        // plane abc, and the lines ab and cd are skew. The negative checks below rely on this.
        const Point3 a = random.next(), b = random.next(), c = random.next(), d = random.next();
        Line3 line;
        ASSERT_TRUE(LS::lineByTwoPoints(a, b, line, p));
        EXPECT_TRUE(LS::isPointOnLine(a, line, p));
        EXPECT_TRUE(LS::isPointOnLine(b, line, p));
        EXPECT_FALSE(LS::isPointOnLine(c, line, p));

        Plane3 plane;
        ASSERT_TRUE(LS::planeByThreePoints(a, b, c, plane, p));
        EXPECT_TRUE(LS::isPointOnPlane(a, plane, p) && LS::isPointOnPlane(b, plane, p) &&
                    LS::isPointOnPlane(c, plane, p));
        EXPECT_TRUE(LS::isLineOnPlane(line, plane, p));

        Plane3 throughLine;
        ASSERT_TRUE(LS::planeByLineAndPoint(line, d, throughLine, p));
        EXPECT_TRUE(LS::isLineOnPlane(line, throughLine, p) && LS::isPointOnPlane(d, throughLine, p));

        Point3 meeting;
        const Line3 other = line3(c, d);
        ASSERT_TRUE(LS::pointByLineAndPlane(other, plane, meeting, p));
        EXPECT_TRUE(LS::isPointOnLine(meeting, other, p) && LS::isPointOnPlane(meeting, plane, p));

        Plane3 second, third;
        ASSERT_TRUE(LS::planeByThreePoints(b, c, d, second, p));
        ASSERT_TRUE(LS::planeByThreePoints(a, c, d, third, p));
        // The planes abc, bcd and acd share only the corner c: the first two meet in the line bc,
        // which crosses the third at c.
        ASSERT_TRUE(LS::pointByThreePlanes(plane, second, third, meeting, p));
        EXPECT_TRUE(LS::arePointsEqual(meeting, c, p)) << trial;

        // Two lines through c in the plane of a, b, c.
        const Line3 ca = line3(c, a), cb = line3(c, b);
        // Coplanarity is asserted first because the two constructions that follow are meant for
        // such lines.
        ASSERT_TRUE(LS::areLinesCoplanar(ca, cb, p));
        EXPECT_FALSE(LS::areLinesCoplanar(line, other, p));
        ASSERT_TRUE(LS::pointByTwoCoplanarLines(ca, cb, meeting, p));
        EXPECT_TRUE(LS::arePointsEqual(meeting, c, p)) << trial;
        Plane3 spanned;
        ASSERT_TRUE(LS::planeByTwoCoplanarLines(ca, cb, spanned, p));
        EXPECT_TRUE(LS::arePlanesEqual(spanned, plane, p)) << trial;
    }
}

TEST(LinearConstructions, MeetingsAtInfinityAndDegenerateMeetings)
{
    // A line parallel to the plane meets it at infinity; a line on it does not meet it once.
    Point3 out;
    ASSERT_TRUE(LS::pointByLineAndPlane(line3(point3(0, 0, 1, 1), point3(1, 0, 1, 1)), plane3(0, 0, 1, 0), out, p));
    EXPECT_EQ(out.w, 0.0);
    // Each point of this line is on the plane, so no single meeting point exists.
    EXPECT_FALSE(LS::pointByLineAndPlane(line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1)), plane3(0, 0, 1, 0), out, p));

    // Parallel lines of the plane meet at their common point at infinity; a line with itself not.
    const Line3 first = line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1));
    const Line3 second = line3(point3(0, 1, 0, 1), point3(1, 1, 0, 1));
    // The lines y = 0 and y = 1 both run along x, so the meeting point is the direction of x; its
    // sign is left open.
    ASSERT_TRUE(LS::pointByTwoCoplanarLines(first, second, out, p));
    EXPECT_EQ(out.w, 0.0);
    EXPECT_NEAR(std::fabs(out.x), 1.0, kTolerance);
    EXPECT_FALSE(LS::pointByTwoCoplanarLines(first, first, out, p));
    Plane3 plane;
    EXPECT_FALSE(LS::planeByTwoCoplanarLines(first, first, plane, p));
    ASSERT_TRUE(LS::planeByTwoCoplanarLines(first, second, plane, p));
    // Either side of the plane may carry the normal, as the lines alone do not prefer one.
    EXPECT_TRUE(positiveMultiple(normal(plane), {0, 0, 1}) || positiveMultiple(normal(plane), {0, 0, -1}));

    Line2 l1, l2;
    ASSERT_TRUE(LS::lineByTwoPoints(point2(0, 0, 1), point2(1, 0, 1), l1, p));
    ASSERT_TRUE(LS::lineByTwoPoints(point2(0, 1, 1), point2(1, 1, 1), l2, p));
    Point2 meeting;
    ASSERT_TRUE(LS::pointByTwoLines(l1, l2, meeting, p));
    EXPECT_NEAR(meeting.w, 0.0, kTolerance);
    // l2 is reused as x = 2, which crosses y = 0 at (2, 0); before that it was y = 1, parallel to
    // l1.
    ASSERT_TRUE(LS::lineByTwoPoints(point2(2, -1, 1), point2(2, 1, 1), l2, p));
    ASSERT_TRUE(LS::pointByTwoLines(l1, l2, meeting, p));
    EXPECT_NEAR(meeting.x / meeting.w, 2.0, kTolerance);
    EXPECT_NEAR(meeting.y / meeting.w, 0.0, kTolerance);
    EXPECT_FALSE(LS::pointByTwoLines(l1, l1, meeting, p));
}

TEST(LinearConstructions, PlaneLines)
{
    Line2 line;
    // The inputs stand for (1, 0) and (1.5, 2), so the line is y = 4(x - 1) and misses the origin.
    ASSERT_TRUE(LS::lineByTwoPoints(point2(-1, 0, -1), point2(3, 4, 2), line, p));
    EXPECT_EQ(line.points[0][2], 1.0); // turned to a non-negative weight
    EXPECT_TRUE(LS::isPointOnLine(point2(1, 0, 1), line, p));
    EXPECT_TRUE(LS::isPointOnLine(point2(1.5, 2, 1), line, p));
    EXPECT_FALSE(LS::isPointOnLine(point2(0, 0, 1), line, p));

    mk::LinearAlgebra::Vector2 v;
    v.x = 1;
    v.y = 1;
    // From (1, 0) along (1, 1) the line is y = x - 1, which holds (3, 2).
    ASSERT_TRUE(LS::lineByPointAndVector(point2(2, 0, 2), v, line, p));
    EXPECT_TRUE(LS::isPointOnLine(point2(3, 2, 1), line, p));
    EXPECT_FALSE(LS::lineByPointAndVector(point2(2, 0, 0), v, line, p));
    // The same affine point with two weights does not determine a line.
    EXPECT_FALSE(LS::lineByTwoPoints(point2(1, 1, 1), point2(2, 2, 2), line, p));

    Line3 space;
    mk::LinearAlgebra::Vector3 w;
    w.x = 0;
    w.y = 0;
    w.z = 2;
    ASSERT_TRUE(LS::lineByPointAndVector(point3(1, 1, 0, 1), w, space, p));
    EXPECT_TRUE(LS::isPointOnLine(point3(1, 1, 5, 1), space, p));
    Point3 along;
    ASSERT_TRUE(LS::pointAtInfinity(space, along, p));
    // The vector's length of 2 is lost, but its sign is kept in the direction of the line.
    EXPECT_TRUE(positiveMultiple(coordinates(along), {0, 0, 1, 0}));
}

TEST(LinearConstructions, PerpendicularPlaneMakesTheLargestNormalComponentPositive)
{
    Plane3 plane;
    // The point (0, 0, 10, 2) is (0, 0, 5), so the plane is z - 5 = 0.
    ASSERT_TRUE(LS::perpendicularPlane(line3(point3(0, 0, 0, 1), point3(0, 0, 1, 1)), point3(0, 0, 10, 2), plane, p));
    EXPECT_TRUE(positiveMultiple(coefficients(plane), {0, 0, 1, -5}));

    RandomPoints random;
    for (int trial = 0; trial < 30; ++trial) {
        const Line3 line = line3(random.next(), random.next());
        const Point3 point = random.next();
        ASSERT_TRUE(LS::perpendicularPlane(line, point, plane, p));
        EXPECT_TRUE(LS::isPointOnPlane(point, plane, p));
        const std::array<double, 3> n = normal(plane), d = direction(line);
        // Finds the component of largest magnitude, whose sign the construction is expected to
        // make positive.
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(n[static_cast<std::size_t>(i)]) > std::fabs(n[static_cast<std::size_t>(k)]))
                k = i;
        EXPECT_GT(n[static_cast<std::size_t>(k)], 0.0);
        // As the sign follows that component, the normal may point against the line; both cases
        // are accepted.
        EXPECT_TRUE(positiveMultiple(n, d) || positiveMultiple(n, {-d[0], -d[1], -d[2]})) << trial;
    }
}

TEST(LinearConstructions, PlaneBisector)
{
    // The angle a-b-c at the origin between the x and y axes: the plane x = y.
    Plane3 plane;
    // The arms have lengths 3 and 1, so a plane through the middle of a and c would fail; only the
    // directions from b may count.
    ASSERT_TRUE(LS::planeBisectorByThreePoints(point3(3, 0, 0, 1), point3(0, 0, 0, 1), point3(0, 1, 0, 1), plane, p));
    EXPECT_TRUE(LS::isPointOnPlane(point3(0, 0, 0, 1), plane, p));
    EXPECT_TRUE(LS::isPointOnPlane(point3(1, 1, 0, 1), plane, p));
    EXPECT_TRUE(LS::isPointOnPlane(point3(0, 0, 1, 1), plane, p));
    // The two test points have equal weights and lie equally far from the plane on opposite sides,
    // so the values cancel.
    EXPECT_NEAR(valueAt(plane, point3(1, 0, 0, 1)), -valueAt(plane, point3(0, 1, 0, 1)), kTolerance);

    // With b a direction: through the middle of a and c, along b.
    ASSERT_TRUE(LS::planeBisectorByThreePoints(point3(0, 0, 0, 1), point3(0, 1, 0, 0), point3(2, 0, 0, 1), plane, p));
    EXPECT_TRUE(positiveMultiple(coefficients(plane), {1, 0, 0, -1}) ||
                positiveMultiple(coefficients(plane), {-1, 0, 0, 1}));

    // a and b are the same point with weights 1 and 2, so one arm of the angle has no direction.
    EXPECT_FALSE(
        LS::planeBisectorByThreePoints(point3(1, 0, 0, 1), point3(2, 0, 0, 2), point3(0, 1, 0, 1), plane, p));
}

TEST(LinearConstructions, DistanceBetweenTwoLines)
{
    const Line3 xAxis = line3(point3(0, 0, 0, 1), point3(1, 0, 0, 1));
    const Line3 skew = line3(point3(0, 1, 1, 1), point3(0, 1, 2, 1));
    Point3 x1, x2;
    double d = 0;
    // The nearest point on the second line is (0, 1, 0), outside the stretch from z = 1 to z = 2
    // that defined it: without a subset the lines count as unlimited.
    ASSERT_TRUE(LS::distanceBetweenTwoLines(xAxis, nullptr, skew, nullptr, x1, x2, d, p));
    EXPECT_NEAR(d, 1.0, kTolerance);
    EXPECT_TRUE(positiveMultiple(coordinates(x1), {0, 0, 0, 1}));
    EXPECT_TRUE(positiveMultiple(coordinates(x2), {0, 1, 0, 1}));
    // The point (0, 1, 0, 1) is stored at unit length, so y is 1/√2 and not 1.
    EXPECT_NEAR(x2.y, 1 / std::sqrt(2.0), kTolerance);

    // Parallel lines, running the same way or not: the foot on the first is its own point.
    for (double sign : {1.0, -1.0}) {
        // The second line keeps its first point (5, 0, 3) and only reverses its run. The foot on
        // it is (0, 0, 3), opposite the first line's own point.
        const Line3 parallel = line3(point3(5, 0, 3, 1), point3(5 + sign, 0, 3, 1));
        ASSERT_TRUE(LS::distanceBetweenTwoLines(xAxis, nullptr, parallel, nullptr, x1, x2, d, p));
        EXPECT_NEAR(d, 3.0, kTolerance) << sign;
        EXPECT_TRUE(positiveMultiple(coordinates(x1), {0, 0, 0, 1}));
        EXPECT_TRUE(positiveMultiple(coordinates(x2), {0, 0, 3, 1})) << sign;
    }

    // The common perpendicular is orthogonal to both lines, with its feet on them.
    RandomPoints random;
    for (int trial = 0; trial < 30; ++trial) {
        const Line3 first = line3(random.next(), random.next()), second = line3(random.next(), random.next());
        ASSERT_TRUE(LS::distanceBetweenTwoLines(first, nullptr, second, nullptr, x1, x2, d, p));
        EXPECT_TRUE(LS::isPointOnLine(x1, first, p) && LS::isPointOnLine(x2, second, p)) << trial;
        // The feet are divided by their weights first, as differences of homogeneous numbers mean
        // nothing while the weights differ.
        const double gap[3] = {x1.x / x1.w - x2.x / x2.w, x1.y / x1.w - x2.y / x2.w, x1.z / x1.w - x2.z / x2.w};
        EXPECT_NEAR(std::hypot(gap[0], gap[1], gap[2]), d, 1e-7);
        // The gap must have a zero dot product with both directions; a zero with one alone would
        // hold for other points too.
        for (const Line3* line : {&first, &second})
            EXPECT_NEAR(gap[0] * line->plucker[0] + gap[1] * line->plucker[1] + gap[2] * line->plucker[2], 0.0,
                        1e-7);
    }

    const Line3 atInfinity = line3(point3(1, 0, 0, 0), point3(0, 1, 0, 0));
    // A line at infinity is at no finite distance from another.
    EXPECT_FALSE(LS::distanceBetweenTwoLines(atInfinity, nullptr, xAxis, nullptr, x1, x2, d, p));
}

// Checks both the returned code and the part of the line it stands for: 2 for a segment, 3 for a
// ray, 1 for a segment between equal points, and -1 where no such subset can be made.
TEST_F(LinearConstructionsSubline, SegmentsAndRays)
{
    struct Case {
        Point3 a, b;
        bool ray;
        int code;
        std::vector<Interval> inside; // checked when the code is 2 or 3
    };
    // The segment leaves A at t = 0 on edge 0 and arrives at B at t = 0 on edge 1, having entered
    // that edge at t = -1. A ray goes on past B until the weight becomes zero. Equal points give 1
    // for a segment but -1 for a ray, which needs a direction.
    const Case cases[] = {
        {point3(0, 0, 0, 1), point3(1, 0, 0, 1), false, 2, {{0, 0, 1}, {1, -1, 0}}},
        {point3(0, 0, 0, 1), point3(1, 0, 0, 1), true, 3, {{0, 0, 1}, {1, -1, 1}}},
        // A.w > B.w puts the point at infinity on edge 1 at t = B.w/A.w.
        {point3(0, 0, 0, 2), point3(1, 0, 0, 1), true, 3, {{0, 0, 1}, {1, -1, 0.5}}},
        {point3(0, 0, 0, 1), point3(0, 0, 0, 3), false, 1, {}},
        {point3(0, 0, 0, 1), point3(0, 0, 0, 3), true, -1, {}},
        {point3(0, 0, 0, 1), point3(1, 0, 0, 0), false, -1, {}},
        {point3(1, 0, 0, 0), point3(0, 0, 0, 1), true, -1, {}},
    };
    for (const Case& c : cases) {
        // A new subset for each case, so no intervals are carried over from the one before.
        mk::CurveSubset subset(*mk::gLineTopology);
        Line3 line;
        EXPECT_EQ(LS::sublineByTwoPoints(c.a, c.b, line, subset, c.ray, p), c.code);
        if (c.code < 2)
            continue;
        EXPECT_EQ(intervals(subset), c.inside) << c.code;
        // The chart's points at edge 0, t = 0 and edge 1, t = 0 are the two points.
        double x[4];
        ASSERT_TRUE(line.getPointOnCurve(0, 0.0, x, p));
        EXPECT_TRUE(LS::arePointsEqual(point3(x[0], x[1], x[2], x[3]), c.a, p));
        ASSERT_TRUE(line.getPointOnCurve(1, 0.0, x, p));
        EXPECT_TRUE(LS::arePointsEqual(point3(x[0], x[1], x[2], x[3]), c.b, p));
    }

    mk::CurveSubset subset(*mk::gLineTopology);
    Line3 line;
    mk::LinearAlgebra::Vector3 v;
    v.x = v.y = v.z = 0;
    // A zero vector ends where it starts, so it gets the same code as a segment between equal
    // points.
    EXPECT_EQ(LS::sublineByPointAndVector(point3(1, 2, 3, 1), v, line, subset, p), 1);
    v.x = 1;
    // A start at infinity also answers 1 here, whereas the two-point form answers -1 for a point
    // at infinity.
    EXPECT_EQ(LS::sublineByPointAndVector(point3(1, 2, 3, 0), v, line, subset, p), 1);
    EXPECT_EQ(LS::sublineByPointAndVector(point3(1, 2, 3, 1), v, line, subset, p), 2);
    EXPECT_TRUE(LS::isPointOnLine(point3(2, 2, 3, 1), line, p));
}
