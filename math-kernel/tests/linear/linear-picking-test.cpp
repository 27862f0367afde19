/*
 * Checks how points pass between homogeneous coordinates and the face and parameter charts of
 * lines and planes, and how picking rays, nearest-point projection and polygon parameters build on
 * those charts. Picks report a face or edge with parameters, which the tests feed back into the
 * matching evaluation call, so the point is checked and not the parameterisation. Points carry a
 * weight: weight 0 means a point at infinity, which point picks, projections and polygon
 * parameters refuse. Values that a call must leave alone are preloaded with recognisable numbers
 * such as -7, 3 or 9 and compared afterwards.
 */
#include <array>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "kernel-fixture.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"
#include "linear/linear-test-support.h"
#include "linear/point-in-polygon-rep.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"
#include "triangulation/triangulation.h"

using namespace linear_test;
using Rep = LS::PointInPolygonRep;

namespace {

// Owns the arrays that the picking ray points to. The constructor fills them after ray has been
// initialised, which works because ray holds their addresses; a copied Ray would still point into
// the original, so pass &ray.ray of a living object.
struct Ray {
    double origin[3];
    double direction[3];
    sMKPickingRay ray{origin, direction, 0.0, 0.0};

    // The default distance of 1e300 lets practically any finite hit count as nearer, while the
    // default depth of -7 shows whether a call wrote it.
    Ray(std::array<double, 3> o, std::array<double, 3> d, double distance = 1e300, double depth = -7)
    {
        for (int i = 0; i < 3; ++i) {
            origin[i] = o[static_cast<std::size_t>(i)];
            direction[i] = d[static_cast<std::size_t>(i)];
        }
        ray.distance = distance;
        ray.depth = depth;
    }
};

::testing::AssertionResult samePoint(const double* x, const Point3& expected)
{
    // Compares as homogeneous points, without dividing by x[3], so it also serves points whose
    // weight is negative or close to zero.
    if (LS::arePointsEqual(point3(x[0], x[1], x[2], x[3]), expected, p))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x[0] << ", " << x[1] << ", " << x[2] << ", " << x[3] << ")";
}

// Needs a non-zero weight: (3, 4, 10, 2) becomes (1.5, 2, 5), while a point at infinity would give
// infinities or NaN.
std::array<double, 3> affine(const Point3& x)
{
    return {x.x / x.w, x.y / x.w, x.z / x.w};
}

void expectNear(const std::array<double, 3>& actual, const std::array<double, 3>& expected, double tolerance)
{
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "coordinate " << i;
}

// Random finite points.
class RandomPoints {
public:
    // The weight stays at 0.25 or more, so no point is at infinity and affine coordinates stay
    // within 3 / 0.25 = 12. C++ leaves the order of the four draws open, so another compiler may
    // deal the same numbers to different coordinates.
    Point3 next() { return point3(coordinate(engine), coordinate(engine), coordinate(engine), weight(engine)); }
    double unit() { return parameter(engine); }

private:
    // The fixed seed repeats the same sequence for each new RandomPoints, so a failing trial
    // number can be reproduced with the same build.
    std::mt19937 engine{7102};
    std::uniform_real_distribution<double> coordinate{-3.0, 3.0};
    std::uniform_real_distribution<double> weight{0.25, 2.0};
    std::uniform_real_distribution<double> parameter{-1.0, 1.0};
};

// Turns a subset of the plane z = 0 into the square |x|, |y| ≤ 1 of face 0, whose chart is
// the plane's Cartesian coordinates.
void keepTheUnitSquare(mk::PolygonalSurfaceSubset& subset)
{
    // Starts at 1 because face 0 keeps its whole chart. The line has coefficients 0 for both
    // variables and a constant of -1, so it does not split the chart, and the half-space step
    // empties the face as a whole. A failed ASSERT returns from this helper alone; the calling
    // test carries on.
    for (int face = 1; face < 3; ++face) {
        double ua, va, ub, vb;
        ASSERT_EQ(mk::Triangulation::P2_AlgebraicLine2EndPoints(0, 0, -1, 1, ua, va, ub, vb, p), 1);
        ASSERT_EQ(subset.faceTriangulations[static_cast<std::size_t>(face)]->processHalfSpace(
                      ua, va, ub, vb, mk::Triangulation::kChannel1, nullptr, p),
                  1);
    }
}

// A polygon subset of the plane z = 0 with the given vertices in face 0.
void setPolygon(mk::PolygonalSurfaceSubset& subset, std::initializer_list<std::array<double, 2>> vertices)
{
    // Expects a subset that has no vertex records yet: kind, count, capacity and pointer are
    // overwritten, not appended to. The vertices must come in order around the polygon, since
    // consecutive ones form its sides.
    subset.subsetKind = 5;
    subset.vertexRecordCount = subset.vertexRecordCapacity = static_cast<int>(vertices.size());
    subset.vertexRecords = new mk::PolygonalSurfaceSubset::VertexRecord[vertices.size()];
    int i = 0;
    for (const auto& v : vertices)
        subset.vertexRecords[i++] = {0, 0, v[0], v[1]};
}

} // namespace

// Tests that build subsets on gLineTopology or gPlaneTopology run on this fixture; the plain TEST
// cases work on bare lines, planes and points.
class LinearPickingWithSubsets : public StartedKernel {};

// The plane z = 0 spanned by the origin and the x and y directions: face 0 is its Cartesian
// chart and T keeps the affine coordinates with the weight last.
TEST(LinearPicking, ChartsOfThePlaneZEqualsZero)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    double x[4];
    ASSERT_TRUE(plane.getPointOnSurface(0, 0.25, -0.5, x, p));
    EXPECT_TRUE(samePoint(x, point3(0.25, -0.5, 0, 1)));
    int face = -1;
    double u = 0, v = 0;
    ASSERT_TRUE(plane.getPointParameter(x, face, u, v, p));
    EXPECT_EQ(face, 0);
    EXPECT_NEAR(u, 0.25, kTolerance);
    EXPECT_NEAR(v, -0.5, kTolerance);

    // The result is compared up to a positive factor, since (3, 4, 1) and any positive multiple of
    // it name the same point.
    const double point[4] = {3, 4, 0, 1};
    double y[3], t[3];
    ASSERT_TRUE(LS::convertXToY(plane, point, y, p));
    ASSERT_TRUE(LS::convertYToT(plane, y, t, p));
    EXPECT_TRUE(positiveMultiple(std::array<double, 3>{t[0], t[1], t[2]}, {3, 4, 1}));

    // Four zeros name no point, not even one at infinity, so the conversion must fail before it
    // writes its output.
    const double zero[4] = {0, 0, 0, 0};
    double untouched[3] = {-7, -7, -7};
    EXPECT_FALSE(LS::convertXToY(plane, zero, untouched, p));
    EXPECT_EQ(untouched[0], -7);
}

// X → Y → T → Y → X gives back the point, on lines and planes.
TEST(LinearPicking, ConversionsRoundTrip)
{
    RandomPoints random;
    for (int trial = 0; trial < 40; ++trial) {
        const Point3 a = random.next(), b = random.next(), c = random.next();
        const Line3 line = line3(a, b);
        Plane3 plane;
        ASSERT_TRUE(LS::planeByThreePoints(a, b, c, plane, p));
        const double s = random.unit(), r = random.unit();
        // A sum of homogeneous points on a line lies on that line, and adding a multiple of c
        // keeps it in the plane of a, b and c. With s or r negative the weight may come near zero
        // or below it, so the trials also reach far points.
        const double onLine[4] = {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        const double onPlane[4] = {onLine[0] + r * c.x, onLine[1] + r * c.y, onLine[2] + r * c.z,
                                   onLine[3] + r * c.w};
        const Point3 X = point3(onLine[0], onLine[1], onLine[2], onLine[3]);
        const Point3 Z = point3(onPlane[0], onPlane[1], onPlane[2], onPlane[3]);

        double y[3], t[3], back[3], x[4];
        // Each conversion reads the output of the one before, and && stops at the first failure,
        // so no step works on unwritten values.
        ASSERT_TRUE(LS::convertXToY(line, onLine, y, p) && LS::convertYToT(line, y, t, p) &&
                    LS::convertTToY(line, t, back, p) && LS::convertYToX(line, back, x, p));
        EXPECT_TRUE(samePoint(x, X)) << trial;

        ASSERT_TRUE(LS::convertXToY(plane, onPlane, y, p) && LS::convertYToT(plane, y, t, p) &&
                    LS::convertTToY(plane, t, back, p) && LS::convertYToX(plane, back, x, p));
        EXPECT_TRUE(samePoint(x, Z)) << trial;
    }
}

TEST(LinearPicking, PlaneLinePointAndPick)
{
    // The line y = 1, given by (0, 1) and (2, 1); parameter 1 on edge 0 is expected to land on (1,
    // 1).
    Line2 line;
    ASSERT_TRUE(LS::lineByTwoPoints(point2(0, 1, 1), point2(2, 1, 1), line, p));
    double x[3];
    ASSERT_TRUE(line.getPointOnCurve(0, 1.0, x, p));
    EXPECT_NEAR(x[0] / x[2], 1.0, kTolerance);
    EXPECT_NEAR(x[1] / x[2], 1.0, kTolerance);

    // The foot of the perpendicular from the origin's x and y; only the distance is written.
    Ray ray({3, 5, 9}, {0, 0, -1}, 0.0, -7);
    int edge = -1;
    double t = -7;
    // The distance starts at 0 and the pick still succeeds, replacing it with 5 - 1 = 4. Unlike
    // the point pick below, this one does not ask whether the hit is nearer than the distance
    // already held.
    ASSERT_TRUE(line.pickPointOnCurve(&ray.ray, edge, t, p));
    ASSERT_TRUE(line.getPointOnCurve(edge, t, x, p));
    EXPECT_NEAR(x[0] / x[2], 3.0, kTolerance);
    EXPECT_NEAR(x[1] / x[2], 1.0, kTolerance);
    EXPECT_NEAR(ray.ray.distance, 4.0, kTolerance);
    EXPECT_EQ(ray.ray.depth, -7);
}

TEST(LinearPicking, TexturePoints)
{
    double x[4], tex[3];
    // This is the plane z = 2. The texture coordinates are compared exactly because they are
    // expected to be plain copies of the point's x, y and w.
    const Plane3 plane = plane3(0, 0, 1, -2);
    ASSERT_TRUE(plane.getTexPointOnSurface(0, 0.5, 0.25, x, tex, p));
    // Across the dominant normal axis z: (x, y, w).
    EXPECT_EQ(tex[0], x[0]);
    EXPECT_EQ(tex[1], x[1]);
    EXPECT_EQ(tex[2], x[3]);

    Plane3 atInfinity;
    // Three points of weight 0 span the plane at infinity, which has no normal to choose an axis
    // from; the texture point is then the chart's own (u, v, 1).
    ASSERT_TRUE(LS::planeByThreePoints(point3(1, 0, 0, 0), point3(0, 1, 0, 0), point3(0, 0, 1, 0), atInfinity, p));
    ASSERT_TRUE(atInfinity.getTexPointOnSurface(1, 0.5, 0.25, x, tex, p));
    EXPECT_EQ(tex[0], 0.5);
    EXPECT_EQ(tex[1], 0.25);
    EXPECT_EQ(tex[2], 1.0);
}

TEST(LinearPicking, PointsKeepTheNearest)
{
    const Point3 point = point3(2, 6, 0, 2); // (1, 3, 0)
    // Nothing can be nearer than distance 0, so the pick must fail and leave the ray as it was.
    Ray closed({0, 0, 5}, {0, 0, -1}, 0.0);
    EXPECT_FALSE(LS::pick(point, &closed.ray, p));
    EXPECT_EQ(closed.ray.distance, 0.0);

    Ray ray({0, 0, 5}, {0, 0, -1});
    // The ray runs down the z axis, so (1, 3, 0) lies sqrt(1 + 9) away from it, at depth 5 below
    // the origin.
    ASSERT_TRUE(LS::pick(point, &ray.ray, p));
    EXPECT_NEAR(ray.ray.distance, std::sqrt(10.0), kTolerance);
    EXPECT_NEAR(ray.ray.depth, 5.0, kTolerance);
    // A repeat at the same distance fails, so a hit must be strictly nearer; (1, 1, 0) then wins
    // with sqrt(2) against sqrt(10).
    EXPECT_FALSE(LS::pick(point, &ray.ray, p));
    EXPECT_TRUE(LS::pick(point3(1, 1, 0, 1), &ray.ray, p));
    EXPECT_NEAR(ray.ray.distance, std::sqrt(2.0), kTolerance);
    EXPECT_FALSE(LS::pick(point3(1, 1, 0, 0), &ray.ray, p));
    EXPECT_FALSE(LS::pick(point, nullptr, p));
}

TEST(LinearPicking, SpaceLines)
{
    // The line y = 1, z = 0 seen straight down from (0, 0, 5): the common perpendicular's foot.
    const Line3 line = line3(point3(0, 1, 0, 1), point3(1, 1, 0, 1));
    Ray ray({0, 0, 5}, {0, 0, -1});
    int edge = -1;
    double t = 0;
    ASSERT_TRUE(line.pickPointOnCurve(&ray.ray, edge, t, p));
    double x[4];
    ASSERT_TRUE(line.getPointOnCurve(edge, t, x, p));
    EXPECT_TRUE(samePoint(x, point3(0, 1, 0, 1)));
    EXPECT_NEAR(ray.ray.distance, 1.0, kTolerance);
    EXPECT_NEAR(ray.ray.depth, 5.0, kTolerance);

    // A ray along the line finds no single point and leaves the ray alone.
    Ray parallel({0, 0, 5}, {1, 0, 0}, 3.0, 4.0);
    EXPECT_FALSE(line.pickPointOnCurve(&parallel.ray, edge, t, p));
    EXPECT_EQ(parallel.ray.distance, 3.0);
    EXPECT_EQ(parallel.ray.depth, 4.0);
}

TEST(LinearPicking, Planes)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    // The distance of 9 must survive: a plane pick meets the surface itself and writes just the
    // depth, here 5 from z = 5 down to z = 0.
    Ray ray({1, 0.5, 5}, {0, 0, -1}, 9.0);
    int face = -1;
    double u = 0, v = 0;
    ASSERT_TRUE(plane.pickPointOnSurface(&ray.ray, face, u, v, p));
    double x[4];
    ASSERT_TRUE(plane.getPointOnSurface(face, u, v, x, p));
    EXPECT_TRUE(samePoint(x, point3(1, 0.5, 0, 1)));
    EXPECT_NEAR(ray.ray.depth, 5.0, kTolerance);
    EXPECT_EQ(ray.ray.distance, 9.0);

    // The direction lies in the plane's own directions, so the ray at height 5 never meets z = 0.
    Ray parallel({0, 0, 5}, {0, 1, 0}, 9.0, 4.0);
    EXPECT_FALSE(plane.pickPointOnSurface(&parallel.ray, face, u, v, p));
    EXPECT_EQ(parallel.ray.depth, 4.0);
}

TEST_F(LinearPickingWithSubsets, ProjectOntoLinesAndSegments)
{
    const Point3 a = point3(0, 0, 0, 1), b = point3(2, 0, 0, 1);
    Point3 out;
    double distance = 0;
    // Without a subset the whole line counts, so the foot at x = 5 is accepted although it lies
    // beyond b at x = 2.
    ASSERT_TRUE(LS::projectPointOnLine(point3(5, 3, 0, 1), line3(a, b), nullptr, out, distance, p));
    expectNear(affine(out), {5, 0, 0}, kTolerance);
    EXPECT_NEAR(distance, 3.0, kTolerance);

    mk::CurveSubset segment(*mk::gLineTopology);
    Line3 line;
    // Fills both line and segment, which the cases below use together.
    ASSERT_EQ(LS::sublineByTwoPoints(a, b, line, segment, false, p), 2);
    struct Case {
        Point3 point;
        std::array<double, 3> foot;
    };
    // The first two feet fall beyond an end and move to it: (-4, 0, 3) goes to a at distance 5.
    // The third point is (0.5, 0, 2), whose foot lies within the segment at distance 2.
    const Case cases[] = {
        {point3(5, 3, 0, 1), {2, 0, 0}},
        {point3(-4, 0, 3, 1), {0, 0, 0}},
        {point3(1, 0, 4, 2), {0.5, 0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LS::projectPointOnLine(c.point, line, &segment, out, distance, p));
        expectNear(affine(out), c.foot, kTolerance);
        const auto q = affine(c.point);
        EXPECT_NEAR(distance, std::hypot(q[0] - c.foot[0], q[1] - c.foot[1], q[2] - c.foot[2]), kTolerance);
    }

    // Neither a point at infinity nor a line through two points at infinity has a finite distance
    // to measure.
    EXPECT_FALSE(LS::projectPointOnLine(point3(1, 0, 0, 0), line, nullptr, out, distance, p));
    EXPECT_FALSE(LS::projectPointOnLine(a, line3(point3(1, 0, 0, 0), point3(0, 1, 0, 0)), nullptr, out, distance, p));
}

TEST_F(LinearPickingWithSubsets, ProjectOntoPlanesAndRegions)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    Point3 out;
    double distance = 0;
    ASSERT_TRUE(LS::projectPointOnPlane(point3(3, 4, 10, 2), plane, nullptr, out, distance, p));
    expectNear(affine(out), {1.5, 2, 0}, kTolerance);
    EXPECT_NEAR(distance, 5.0, kTolerance);

    mk::PolygonalSurfaceSubset square(*mk::gPlaneTopology, p);
    keepTheUnitSquare(square);
    struct Case {
        Point3 point;
        std::array<double, 3> nearest;
        double tolerance; // the search outside the region is approximate
    };
    // Inside the square the foot of the perpendicular is the answer. Outside, the nearest border
    // point is: (3, 0.5, 2) goes to (1, 0.5, 0), at distance sqrt(4 + 4), and (-4, -5, 1) to the
    // corner (-1, -1, 0), at sqrt(9 + 16 + 1).
    const Case cases[] = {
        {point3(0.5, 0.25, 2, 1), {0.5, 0.25, 0}, kTolerance}, // in a triangle
        {point3(0.5, 0.5, 3, 1), {0.5, 0.5, 0}, kTolerance},   // on the diagonal of the square
        {point3(1, -1, 3, 1), {1, -1, 0}, kTolerance},         // on a corner
        {point3(3, 0.5, 2, 1), {1, 0.5, 0}, 1e-6},
        {point3(-4, -5, 1, 1), {-1, -1, 0}, 1e-6},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LS::projectPointOnPlane(c.point, plane, &square, out, distance, p));
        expectNear(affine(out), c.nearest, c.tolerance);
        const auto q = affine(c.point);
        EXPECT_NEAR(distance, std::hypot(q[0] - c.nearest[0], q[1] - c.nearest[1], q[2] - c.nearest[2]),
                    c.tolerance);
    }

    EXPECT_FALSE(LS::projectPointOnPlane(point3(0, 0, 1, 0), plane, nullptr, out, distance, p));
}

TEST_F(LinearPickingWithSubsets, PolygonParameters)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    mk::PolygonalSurfaceSubset square(*mk::gPlaneTopology, p);
    setPolygon(square, {{0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}});

    Rep rep;
    // The centre touches all four sectors; sector 0 with zero parameters is the expected answer.
    // Weight 2 changes nothing, as the point is still the origin.
    ASSERT_TRUE(LS::getPolygonParameter(plane, &square, point3(0, 0, 0, 2), rep, p));
    EXPECT_EQ(rep.index, 0);
    EXPECT_EQ(rep.u, 0.0);
    EXPECT_EQ(rep.v, 0.0);

    // One past the last sector is sector 0 again, and so is one before the first, n times over.
    Point3 first, wrapped;
    // The index is still 0 from the query above, so first is a point of sector 0 and the reference
    // for the wrapped indices, all multiples of 4.
    rep.u = 0.25;
    rep.v = 0.5;
    ASSERT_TRUE(LS::getPointInConvexPolygon(plane, &square, rep, first, p));
    for (int index : {4, -4, 400, -1000000}) {
        rep.index = index;
        ASSERT_TRUE(LS::getPointInConvexPolygon(plane, &square, rep, wrapped, p));
        EXPECT_TRUE(LS::arePointsEqual(first, wrapped, p)) << index;
    }

    // Parameters and points convert into one another over the whole polygon.
    RandomPoints random;
    for (int trial = 0; trial < 50; ++trial) {
        // Half of a value in [-1, 1) spans the square from -0.5 to 0.5, so each trial point lies
        // within the polygon.
        const Point3 inside = point3(0.5 * random.unit(), 0.5 * random.unit(), 0, 1);
        ASSERT_TRUE(LS::getPolygonParameter(plane, &square, inside, rep, p));
        EXPECT_GE(rep.index, 0);
        EXPECT_LT(rep.index, 4);
        Point3 back;
        ASSERT_TRUE(LS::getPointInConvexPolygon(plane, &square, rep, back, p));
        expectNear(affine(back), affine(inside), 1e-9);
    }

    EXPECT_FALSE(LS::getPolygonParameter(plane, nullptr, point3(0, 0, 0, 1), rep, p));
    EXPECT_FALSE(LS::getPolygonParameter(plane, &square, point3(1, 0, 0, 0), rep, p));
    // The vertex records stay in place, so the kind alone must make both calls refuse the subset.
    square.subsetKind = 0;
    EXPECT_FALSE(LS::getPolygonParameter(plane, &square, point3(0, 0, 0, 1), rep, p));
    EXPECT_FALSE(LS::getPointInConvexPolygon(plane, &square, rep, first, p));
}

// Polygons without area have no fan sectors to measure in: no infinite parameters come out.
TEST_F(LinearPickingWithSubsets, PolygonsWithoutAreaHaveNoParameters)
{
    const Plane3 plane = plane3(0, 0, 1, 0);
    // One vertex, then three vertices on the line x = y. The query point (0.1, 0.1) lies on that
    // line too, and must still be refused.
    for (auto vertices : {std::initializer_list<std::array<double, 2>>{{0.5, 0.5}},
                          std::initializer_list<std::array<double, 2>>{{0.5, 0.5}, {-0.5, -0.5}, {0.25, 0.25}}}) {
        mk::PolygonalSurfaceSubset degenerate(*mk::gPlaneTopology, p);
        setPolygon(degenerate, vertices);
        Rep rep;
        EXPECT_FALSE(LS::getPolygonParameter(plane, &degenerate, point3(0.1, 0.1, 0, 1), rep, p));
    }
    // A subset of another kind with no vertex records set: both directions must report failure.
    mk::PolygonalSurfaceSubset empty(*mk::gPlaneTopology, p);
    empty.subsetKind = 4;
    Rep rep;
    Point3 out;
    EXPECT_FALSE(LS::getPolygonParameter(plane, &empty, point3(0, 0, 0, 1), rep, p));
    EXPECT_FALSE(LS::getPointInConvexPolygon(plane, &empty, rep, out, p));
}
