/*
 * Checks where two spheres meet in a circle and where two coplanar circles meet in points, against
 * results worked out by hand. The geometry tests call the QS routines directly with the tolerance
 * p and walk tables of named cases, so a failure reports its configuration. One test then fixes
 * how the first circle's normal decides the order of the two points. The last test runs both
 * constructions through the MK functions on kernel handles, where the result code also has to
 * separate "no intersection" from a failure.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-quadrics.h"
#include "quadrics/circle-intersections.h"

using namespace conic_test;
using Point3 = QS::Point3;

namespace {

Vec4 coordinates(const Point3& x) { return {x.x, x.y, x.z, x.w}; }

// The norm runs over all four homogeneous coordinates, weight included, so it measures the scale
// of the stored point and not a distance in space.
double length(const Vec4& x) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]); }

// The circle of radius r about (cx, cy, h) in the plane z = h, oriented upwards or downwards.
Conic3 orientedCircle(double cx, double cy, double h, double r, double up)
{
    // Only the normal is replaced; frame and coefficients stay as circle3 built them, so opposite
    // values of up describe the same set of points.
    Conic3 circle = circle3(cx, cy, h, r);
    const double n[3] = {0, 0, up};
    for (int i = 0; i < 3; ++i)
        circle.normal[i] = n[i];
    return circle;
}

} // namespace

// Spheres meet in a circle on their radical plane; none when they are apart, touch from outside
// or inside, share their centre, one lies inside the other or a centre is at infinity.
TEST(CircleIntersections, CircleOfTwoSpheres)
{
    // With centres d apart, the radical plane lies (d² + r1² − r2²) / 2d from the first centre.
    // For radii 5 and √65 that is (100 + 25 − 65) / 20 = 3, leaving the radius √(25 − 9) = 4. In
    // the last case it is (16 + 25 − 9) / 8 = 4, the second centre itself, so the circle is a
    // great circle of the smaller sphere.
    const struct {
        std::string name;
        Quadric3 a, b;
        Vec3 centre;
        double radius;
    } meeting[] = {
        {"unit spheres 1 apart", sphere({0, 0, 0}, 1), sphere({1, 0, 0}, 1), {0.5, 0, 0}, std::sqrt(3.0) / 2},
        {"radii 5 and √65", sphere({0, 0, 0}, 5), sphere({10, 0, 0}, std::sqrt(65.0)), {3, 0, 0}, 4},
        {"smaller sphere across the larger's surface", sphere({0, 0, 0}, 5), sphere({0, 0, 4}, 3), {0, 0, 4}, 3},
    };
    for (const auto& c : meeting) {
        SCOPED_TRACE(c.name);
        Conic3 circle{};
        ASSERT_TRUE(QS::getCircleByTwoSpheres(c.a, c.b, circle, p));
        const double* n = circle.normal;
        // Subtracting stored coordinates gives the direction between the centres only while both
        // carry the same weight.
        Vec3 axis = {c.b.frame[3][0] - c.a.frame[3][0], c.b.frame[3][1] - c.a.frame[3][1],
                     c.b.frame[3][2] - c.a.frame[3][2]};
        const double d = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        // The absolute value accepts a normal along the axis in either sense. For the same reason
        // isCircle is then handed the circle's own normal as the expected one.
        EXPECT_NEAR(std::fabs(n[0] * axis[0] + n[1] * axis[1] + n[2] * axis[2]) / d, 1, 1e-12);
        EXPECT_TRUE(isCircle(circle, c.centre, c.radius, {n[0], n[1], n[2]}));
    }

    Quadric3 atInfinity = sphere({1, 0, 0}, 1);
    // A zero weight turns the centre into a direction, so there is no finite distance to work
    // with.
    atInfinity.frame[3][3] = 0;
    // Touching inside means the distance equals the difference of the radii, 1 = 2 − 1, and nested
    // means it is smaller, 0.5 < 3 − 1. Both are run in either order, since the larger sphere may
    // come first or second.
    const struct {
        std::string name;
        Quadric3 a, b;
    } refused[] = {
        {"apart", sphere({0, 0, 0}, 1), sphere({3, 0, 0}, 1)},
        {"touching outside", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1)},
        {"touching inside", sphere({0, 0, 0}, 2), sphere({1, 0, 0}, 1)},
        {"touching inside, the other way", sphere({1, 0, 0}, 1), sphere({0, 0, 0}, 2)},
        {"concentric", sphere({1, 1, 1}, 1), sphere({1, 1, 1}, 2)},
        {"nested", sphere({0, 0, 0}, 3), sphere({0.5, 0, 0}, 1)},
        {"nested, the other way", sphere({0.5, 0, 0}, 1), sphere({0, 0, 0}, 3)},
        {"centre at infinity", sphere({0, 0, 0}, 1), atInfinity},
    };
    for (const auto& c : refused) {
        Conic3 circle{};
        EXPECT_FALSE(QS::getCircleByTwoSpheres(c.a, c.b, circle, p)) << c.name;
    }
}

// Coplanar circles meet in two points, in one where they touch (scaled to unit length, on the
// line of the centres), or in none.
TEST(CircleIntersections, PointsOfTwoCircles)
{
    const double h = std::sqrt(3.0) / 2;
    // The length of points is also the expected count. Circles in parallel planes belong to the
    // empty cases and must count 0, not report an error. The double line is the x axis, which the
    // circle about 0.5 of radius 1 crosses at 0.5 ± 1.
    const struct {
        std::string name;
        Conic3 a, b;
        std::vector<Vec4> points; // affine, in any order
    } cases[] = {
        {"unit circles 1 apart", circle3(0, 0, 0, 1), circle3(1, 0, 0, 1), {{0.5, h, 0, 1}, {0.5, -h, 0, 1}}},
        {"radii 5 and √65 in z = 2", circle3(0, 0, 2, 5), circle3(10, 0, 2, std::sqrt(65.0)), {{3, 4, 2, 1}, {3, -4, 2, 1}}},
        {"touching outside", circle3(0, 0, 0, 1), circle3(2, 0, 0, 1), {{1, 0, 0, 1}}},
        {"touching inside", circle3(0, 0, 0, 2), circle3(1, 0, 0, 1), {{2, 0, 0, 1}}},
        {"touching inside, the other way", circle3(1, 0, 0, 1), circle3(0, 0, 0, 2), {{2, 0, 0, 1}}},
        {"concentric", circle3(1, 1, 0, 1), circle3(1, 1, 0, 2), {}},
        {"apart", circle3(0, 0, 0, 1), circle3(3, 0, 0, 1), {}},
        {"nested", circle3(0, 0, 0, 3), circle3(0.5, 0, 0, 1), {}},
        {"nested, the other way", circle3(0.5, 0, 0, 1), circle3(0, 0, 0, 3), {}},
        {"in parallel planes", circle3(0, 0, 0, 1), circle3(1, 0, 1, 1), {}},
        {"line with a circle", doubleLine3(), circle3(0.5, 0, 0, 1), {{-0.5, 0, 0, 1}, {1.5, 0, 0, 1}}},
        {"circle with a line", circle3(0.5, 0, 0, 1), doubleLine3(), {{-0.5, 0, 0, 1}, {1.5, 0, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 first{}, second{};
        const int count = QS::getPointsByTwoCoplanarCircles(c.a, c.b, first, second, p);
        // A wrong count has to stop the test here, because the count decides below which entries
        // of c.points are read.
        ASSERT_EQ(count, static_cast<int>(c.points.size()));
        if (count == 0)
            continue;
        const Vec4 x = coordinates(first);
        if (count == 1) {
            EXPECT_TRUE(sameAffinePoint(x, c.points[0]));
            EXPECT_NEAR(length(x), 1, 1e-15);
            continue;
        }
        const Vec4 y = coordinates(second);
        // The table does not fix which point comes first, so both pairings pass.
        const bool inOrder = sameAffinePoint(x, c.points[0]) && sameAffinePoint(y, c.points[1]);
        EXPECT_TRUE(inOrder || (sameAffinePoint(x, c.points[1]) && sameAffinePoint(y, c.points[0])));
    }

    // Radius 2 at the origin and radius 1 at (1, 0, 0) touch at (2, 0, 0): 1·C1 − 2·C2 at unit
    // length, whose weight is negative.
    Point3 touching{}, unused{};
    ASSERT_EQ(QS::getPointsByTwoCoplanarCircles(circle3(0, 0, 0, 2), circle3(1, 0, 0, 1), touching, unused, p), 1);
    const double r = std::sqrt(5.0);
    // 1·(0, 0, 0, 1) − 2·(1, 0, 0, 1) = (−2, 0, 0, −1), of length √5. Comparing raw coordinates
    // also pins the common sign, which dividing by the weight would hide.
    const Vec4 expected = {-2 / r, 0, 0, -1 / r};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(coordinates(touching)[i], expected[i], 1e-15);

    // Two double lines meet in their common point.
    Conic3 yAxis = doubleLine3();
    // Exchanging x and y in these two frame points turns the line from the x axis onto the y axis.
    for (double* x : {yAxis.frame[1], yAxis.frame[2]})
        std::swap(x[0], x[1]);
    Point3 origin{};
    ASSERT_EQ(QS::getPointsByTwoCoplanarCircles(doubleLine3(), yAxis, origin, unused, p), 1);
    EXPECT_TRUE(sameAffinePoint(coordinates(origin), {0, 0, 0}));
}

// The two points come in the order the first circle's orientation sets: turning it over
// exchanges them.
TEST(CircleIntersections, FirstCircleOrdersThePoints)
{
    const double h = std::sqrt(3.0) / 2;
    Point3 up[2], down[2];
    ASSERT_EQ(QS::getPointsByTwoCoplanarCircles(orientedCircle(0, 0, 0, 1, 1), circle3(1, 0, 0, 1), up[0], up[1], p), 2);
    ASSERT_EQ(
        QS::getPointsByTwoCoplanarCircles(orientedCircle(0, 0, 0, 1, -1), circle3(1, 0, 0, 1), down[0], down[1], p), 2);
    for (int k = 0; k < 2; ++k) {
        // The comparison has no tolerance: flipping the normal must exchange the two outputs
        // without changing their scale or sign.
        EXPECT_EQ(coordinates(up[k]), coordinates(down[1 - k]));
        EXPECT_NEAR(up[k].x / up[k].w, 0.5, 1e-12);
        EXPECT_NEAR(std::fabs(up[k].y / up[k].w), h, 1e-12);
    }
}

class CircleIntersectionExports : public StartedKernel {};

// The exports answer the routines' results, every failure as -1.
TEST_F(CircleIntersectionExports, SpheresAndCircles)
{
    // The handles are filled by assigning through mk_cast and released at the end. The checks in
    // this test are EXPECT, so a failed one still reaches the Destroy calls.
    sMKQuadric3* a = MKCreateQuadric3();
    sMKQuadric3* b = MKCreateQuadric3();
    sMKConic3* circle = MKCreateConic3();
    *mk::mk_cast<Quadric3>(a) = sphere({0, 0, 0}, 1);
    *mk::mk_cast<Quadric3>(b) = sphere({1, 0, 0}, 1);
    EXPECT_EQ(MKGetCircleByTwoSpheres3(a, b, circle), 1);
    sMKReal* radius = MKCreateReal();
    double r = 0;
    EXPECT_EQ(MKGetRadiusOfCircle3(circle, radius), 1);
    MKGetRealDoubleValue(radius, &r);
    EXPECT_NEAR(r, std::sqrt(3.0) / 2, 1e-12);
    MKDestroyReal(radius);
    *mk::mk_cast<Quadric3>(b) = sphere({0, 0, 0}, 2);
    // The spheres are now concentric with radii 1 and 2. Finding no circle is a regular answer, 0,
    // and not the −1 of a failure.
    EXPECT_EQ(MKGetCircleByTwoSpheres3(a, b, circle), 0);

    sMKConic3* other = MKCreateConic3();
    sMKPoint3* first = MKCreatePoint3();
    sMKPoint3* second = MKCreatePoint3();
    *mk::mk_cast<Conic3>(circle) = circle3(0, 0, 0, 1);
    *mk::mk_cast<Conic3>(other) = circle3(1, 0, 0, 1);
    EXPECT_EQ(MKGetPointsByTwoCoplanarCircles3(circle, other, first, second), 2);
    // A frame on one line spans no plane.
    Conic3 flat = circle3(1, 0, 0, 1);
    // Twice a homogeneous point is the same point, so the frame keeps just two distinct points.
    for (int i = 0; i < 4; ++i)
        flat.frame[2][i] = 2 * flat.frame[0][i];
    *mk::mk_cast<Conic3>(other) = flat;
    EXPECT_EQ(MKGetPointsByTwoCoplanarCircles3(circle, other, first, second), -1);
    EXPECT_EQ(MKGetPointsByTwoCoplanarCircles3(circle, nullptr, first, second), -1);

    MKDestroyQuadric3(a);
    MKDestroyQuadric3(b);
    for (sMKConic3* x : {circle, other})
        MKDestroyConic3(x);
    for (sMKPoint3* x : {first, second})
        MKDestroyPoint3(x);
}
