#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quadrics/quadric-test-support.h"
#include "core/object.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/line3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using namespace quadric_test;

namespace {

using linear_test::point3;

const double kPi = mk::RealTraits<double>::PI;
const double kLargest = mk::RealTraits<double>::LARGEST_POSITIVE;

// The perimeter of the ellipse of semi-axes a and b, summed over many chords.
double ellipsePerimeter(double a, double b)
{
    constexpr int n = 100000;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const double t0 = 2 * kPi * k / n, t1 = 2 * kPi * (k + 1) / n;
        sum += std::hypot(a * (std::cos(t1) - std::cos(t0)), b * (std::sin(t1) - std::sin(t0)));
    }
    return sum;
}

// The lateral area of the cone from the circle of radius r about the origin of z = 0 to the
// apex, summed over many thin triangles.
double coneArea(double r, const Vec3& apex)
{
    constexpr int n = 100000;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        const double t0 = 2 * kPi * k / n, t1 = 2 * kPi * (k + 1) / n;
        const double a[3] = {r * std::cos(t0) - apex[0], r * std::sin(t0) - apex[1], -apex[2]};
        const double b[3] = {r * std::cos(t1) - apex[0], r * std::sin(t1) - apex[1], -apex[2]};
        sum += std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]) / 2;
    }
    return sum;
}

// The cylinder around a line and the exports need the kernel started.
class QuadricMeasures : public StartedKernel {};

} // namespace

// A sphere point on each of the six axes and on the circle x = 0 of its frame, whatever its
// weight: an axis on which the point's coordinate is zero is passed over, so every pole finds
// its face. A point on a cube edge direction is taken by the first axis that reaches it.
TEST(QuadricParameters, SpherePointsOnTheAxesAndOnTheCircleXZero)
{
    const Quadric3 s = sphere({1, -2, 0.5}, 2);
    const double c30 = std::sqrt(3.0) / 2, t30 = 1 / std::sqrt(3.0), r2 = 1 / std::sqrt(2.0);
    const struct {
        std::string name;
        Vec3 direction;
        int face;
        double u, v;
    } cases[] = {
        {"+x", {1, 0, 0}, 0, 0, 0},
        {"-x", {-1, 0, 0}, 1, 0, 0},
        {"+y", {0, 1, 0}, 2, 0, 0},
        {"-y", {0, -1, 0}, 3, 0, 0},
        {"+z", {0, 0, 1}, 4, 0, 0},
        {"-z", {0, 0, -1}, 5, 0, 0},
        {"x = 0 at 30°", {0, c30, 0.5}, 2, t30, 0},
        {"x = 0 at 120°", {0, -0.5, c30}, 4, 0, -t30},
        {"x = 0 at 210°", {0, -c30, -0.5}, 3, t30, 0},
        {"cube edge direction", {r2, r2, 0}, 0, 1, 0},
    };
    for (const auto& c : cases)
        for (double weight : {1.0, 0.5, -3.0}) {
            SCOPED_TRACE(c.name + ", weight " + std::to_string(weight));
            const Vec4 x = {(1 + 2 * c.direction[0]) * weight, (-2 + 2 * c.direction[1]) * weight,
                            (0.5 + 2 * c.direction[2]) * weight, weight};
            int face = -1;
            double u = 9, v = 9;
            ASSERT_TRUE(QS::getQuadricParameter(point3(x[0], x[1], x[2], x[3]), s, face, u, v, p));
            EXPECT_EQ(face, c.face);
            EXPECT_NEAR(u, c.u, 1e-12);
            EXPECT_NEAR(v, c.v, 1e-12);
        }
}

// Plane pairs, planes and the kinds nothing builds have no parameter, and nothing is written.
TEST(QuadricParameters, OtherKindsHaveNone)
{
    Quadric3 flat{};
    ASSERT_EQ(QS::sphereByFourPoints(point3(0, 0, 0, 1), point3(1, 0, 0, 1), point3(0, 1, 0, 1), point3(1, 1, 0, 1),
                                     flat, p),
              0);
    ASSERT_EQ(flat.kind, QS::kPlane);
    for (int kind : {1, 3, int(QS::kPlanePair), int(QS::kPlane), 7}) {
        SCOPED_TRACE(kind);
        flat.kind = kind;
        int face = -1;
        double u = 9, v = 9;
        EXPECT_FALSE(QS::getQuadricParameter(point3(0.5, 0.5, 0, 1), flat, face, u, v, p));
        EXPECT_EQ(face, -1);
        EXPECT_EQ(u, 9);
        EXPECT_EQ(v, 9);
    }
}

// Volumes and lateral areas. A cone or cylinder over an unbounded conic, like a plane quadric,
// has neither (0 with the largest number); an oblique cylinder is measured across its axis.
TEST_F(QuadricMeasures, VolumesAndAreas)
{
    Quadric3 flat{};
    ASSERT_EQ(QS::sphereByFourPoints(point3(0, 0, 0, 1), point3(1, 0, 0, 1), point3(0, 1, 0, 1), point3(1, 1, 0, 1),
                                     flat, p),
              0);
    Quadric3 pair = flat;
    pair.kind = QS::kPlanePair;
    Quadric3 unknown = sphere({0, 0, 0}, 1);
    unknown.kind = 7;
    // The circle swept along (1, 0, 1) and cut across that direction: its section across the axis
    // is an ellipse of semi-axes 1 and 1/√2, and not the base circle.
    Quadric3 sweptAcross{};
    QS::Line3 slanted;
    ASSERT_TRUE(QS::LS::lineByTwoPoints(point3(0, 0, 0, 1), point3(1, 0, 1, 1), slanted, p));
    ASSERT_TRUE(QS::cylinderByConicAndLine(circle3(0, 0, 0, 1), slanted, sweptAcross, p));
    // The offset of a bound across (1, 0, 1), its normal turned to that direction.
    const auto offset = [](const double* b) {
        return b[3] / std::copysign(std::hypot(b[0], b[1], b[2]), b[0]);
    };
    const double boundsApart = std::fabs(offset(sweptAcross.bounds[0]) - offset(sweptAcross.bounds[1]));
    const double acrossPerimeter = ellipsePerimeter(1, 1 / std::sqrt(2.0));

    const struct {
        std::string name;
        Quadric3 quadric;
        int volumeResult;
        double volume;
        int areaResult;
        double area;
        double tolerance;
    } cases[] = {
        {"sphere of radius 2", sphere({1, 2, 3}, 2), 1, 32 * kPi / 3, 1, 16 * kPi, 1e-12},
        {"right cone, radius 3, height 4", cone(circle3(0, 0, 0, 3), {0, 0, 4, 1}), 1, 12 * kPi, 1, 15 * kPi, 1e-9},
        {"right cone, apex below", cone(circle3(1, 1, 2, 3), {2, 2, -4, 2}), 1, 12 * kPi, 1, 15 * kPi, 1e-9},
        {"right cylinder, radius 1, planes 2 apart", cylinder(circle3(0, 0, 0, 1), {0, 0, 2}), 1, 2 * kPi, 1, 4 * kPi,
         1e-9},
        {"oblique cone", cone(circle3(0, 0, 0, 1), {1, 0, 1, 1}), 1, kPi / 3, 1, coneArea(1, {1, 0, 1}), 1e-4},
        {"cone over an ellipse", cone(ellipse3(2, 1), {0, 0, 3, 1}), 1, 2 * kPi, 1, -1, 1e-12},
        {"oblique cylinder", cylinder(circle3(0, 0, 0, 1), {1, 0, 1}), 1, kPi, 1,
         std::sqrt(2.0) * ellipsePerimeter(1, 1 / std::sqrt(2.0)), 1e-3},
        {"circle swept obliquely, cut across", sweptAcross, 1, -1, 1, acrossPerimeter * boundsApart, 1e-3},
        {"cone over a parabola", cone(parabola3(), {0, 0, 1, 1}), 0, kLargest, 0, kLargest, 0},
        {"cone over a hyperbola", cone(hyperbola3(), {0, 0, 1, 1}), 0, kLargest, 0, kLargest, 0},
        {"plane", flat, 0, kLargest, 0, kLargest, 0},
        {"pair of planes", pair, 0, kLargest, 0, kLargest, 0},
        {"a kind of no quadric", unknown, -1, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double volume = 99, area = 99;
        EXPECT_EQ(c.quadric.getVolume(volume, p), c.volumeResult);
        EXPECT_EQ(c.quadric.getArea(area, p), c.areaResult);
        if (c.volume >= 0) {
            EXPECT_NEAR(volume, c.volume, c.tolerance * c.volume);
        }
        if (c.area >= 0) {
            EXPECT_NEAR(area, c.area, c.tolerance * c.area);
        }
    }
}

// The steps of an oblique cylinder's area that fail report their own codes; the second bounding
// plane touching the cylinder along a generator cuts it in no section with a centre.
TEST_F(QuadricMeasures, AnObliqueCylinderReportsTheStepThatFailed)
{
    Quadric3 q = cylinder(circle3(0, 0, 0, 1), {0, 0, 2});
    setBounds(q, {1, 0, 1, 0}, {1, 0, 0, -1});
    double area = 99;
    EXPECT_EQ(q.getArea(area, p), -66);

    setBounds(q, {1, 0, 1, 0}, {0, 0, 0, 0});
    EXPECT_EQ(q.getArea(area, p), -88);
}

// The exports pass the routines' answers on, and refuse a bad handle.
TEST_F(QuadricMeasures, ExportsPassTheAnswersOn)
{
    Quadric3 pointy = cone(parabola3(), {0, 0, 1, 1});
    Quadric3 ball = sphere({0, 0, 0}, 2);
    sMKReal* out = MKCreateReal();
    double value = 0;
    EXPECT_EQ(MKGetVolumeOfQuadric3(mk::toHandle<sMKQuadric3>(&ball), out), 1);
    MKGetRealDoubleValue(out, &value);
    EXPECT_NEAR(value, 32 * kPi / 3, 1e-12);
    EXPECT_EQ(MKGetAreaOfQuadric3(mk::toHandle<sMKQuadric3>(&pointy), out), 0);
    MKGetRealDoubleValue(out, &value);
    EXPECT_EQ(value, kLargest);
    EXPECT_EQ(MKGetAreaOfQuadric3(nullptr, out), -1);
    EXPECT_EQ(MKGetVolumeOfQuadric3(mk::toHandle<sMKQuadric3>(&ball), nullptr), -1);
    MKDestroyReal(out);
}
