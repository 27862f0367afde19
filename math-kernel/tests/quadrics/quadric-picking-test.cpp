#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quadrics/quadric-test-support.h"
#include "core/object.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-parameters.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using namespace quadric_test;

namespace {

using linear_test::point3;

constexpr double kFar = 1e300;

// The affine point of a picked parameter.
Vec3 pointAt(const Quadric3& q, int face, double u, double v)
{
    double x[4];
    EXPECT_TRUE(q.getPointOnSurface(face, u, v, x, p));
    return {x[0] / x[3], x[1] / x[3], x[2] / x[3]};
}

class QuadricPickExport : public StartedKernel {};

} // namespace

// The ray's own points come first, the nearest ahead of its origin, and a cone's nappe beyond
// its apex is passed over; a ray that misses a sphere picks the point of the great circle across
// it nearest to it, with its depth along the ray and its distance from it.
TEST(QuadricPicking, PicksAndTheirDepths)
{
    const Quadric3 unit = sphere({0, 0, 0}, 1);
    const Quadric3 pointy = cone(circle3(0, 0, 0, 1), {0, 0, 2, 1});
    const Quadric3 tube = cylinder(circle3(0, 0, 0, 1), {0, 0, 2});
    const struct {
        std::string name;
        const Quadric3& quadric;
        Vec3 origin, direction;
        Vec3 picked;
        double depth, distance;
    } cases[] = {
        {"through the centre from outside", unit, {0, 0, 5}, {0, 0, -1}, {0, 0, 1}, 4, 0},
        {"from inside, upwards", unit, {0, 0, 0.5}, {0, 0, 1}, {0, 0, 1}, 0.5, 0},
        {"from inside, downwards", unit, {0, 0, 0.5}, {0, 0, -1}, {0, 0, -1}, 1.5, 0},
        {"slanted", unit, {0, 3, 0.6}, {0, -1, 0}, {0, 0.8, 0.6}, 2.2, 0},
        {"missing: the great circle across the ray", unit, {3, 0, 5}, {0, 0, -1}, {1, 0, 0}, 5, 2},
        {"missing sideways", unit, {0, 3, 0}, {1, 0, 0}, {0, 1, 0}, 0, 2},
        {"cone: the far nappe is passed over", pointy, {0.5, 0, 5}, {0, 0, -1}, {0.5, 0, 1}, 4, 0},
        {"cylinder", tube, {5, 0, 1}, {-1, 0, 0}, {1, 0, 1}, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sMKPickingRay ray{c.origin.data(), c.direction.data(), -1, kFar};
        int face = -1;
        double u = 9, v = 9;
        ASSERT_TRUE(c.quadric.pickPointOnSurface(&ray, face, u, v, p));
        EXPECT_NEAR(ray.depth, c.depth, 1e-9);
        EXPECT_NEAR(ray.distance, c.distance, 1e-9);
        const Vec3 x = pointAt(c.quadric, face, u, v);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(x[static_cast<std::size_t>(i)], c.picked[static_cast<std::size_t>(i)], 1e-9) << i;

        // A pick must be strictly nearer than the depth the ray came with, such as the depth of
        // the same pick; else nothing changes.
        for (const double depth : {ray.depth, c.depth - 0.25}) {
            sMKPickingRay behind{c.origin.data(), c.direction.data(), -1, depth};
            int f = -1;
            double a = 9, b = 9;
            EXPECT_FALSE(c.quadric.pickPointOnSurface(&behind, f, a, b, p)) << depth;
            EXPECT_EQ(behind.depth, depth);
            EXPECT_EQ(behind.distance, -1);
            EXPECT_EQ(f, -1);
            EXPECT_EQ(a, 9);
            EXPECT_EQ(b, 9);
        }
        sMKPickingRay nearer{c.origin.data(), c.direction.data(), -1, c.depth + 0.25};
        EXPECT_TRUE(c.quadric.pickPointOnSurface(&nearer, face, u, v, p));
    }
}

// A ray that meets a cone only beyond its apex is a miss there: whatever it picks lies on the
// nappe that is drawn. Rays without origin or direction pick nothing.
TEST(QuadricPicking, MissesAndRefusals)
{
    const Quadric3 pointy = cone(circle3(0, 0, 0, 1), {0, 0, 2, 1});
    const Vec3 origin = {-5, 0, 3}, direction = {1, 0, 0};
    sMKPickingRay ray{origin.data(), direction.data(), -1, kFar};
    int face = -1;
    double u = 9, v = 9;
    if (pointy.pickPointOnSurface(&ray, face, u, v, p)) {
        EXPECT_LE(pointAt(pointy, face, u, v)[2], 2 + 1e-9);
        EXPECT_GT(ray.distance, 0);
    }

    const Quadric3 unit = sphere({0, 0, 0}, 1);
    sMKPickingRay noOrigin{nullptr, direction.data(), -1, kFar};
    sMKPickingRay noDirection{origin.data(), nullptr, -1, kFar};
    EXPECT_FALSE(unit.pickPointOnSurface(nullptr, face, u, v, p));
    EXPECT_FALSE(unit.pickPointOnSurface(&noOrigin, face, u, v, p));
    EXPECT_FALSE(unit.pickPointOnSurface(&noDirection, face, u, v, p));
}

// The export writes the parameter and the ray, and refuses bad handles.
TEST_F(QuadricPickExport, WritesTheParameterAndTheRay)
{
    Quadric3 unit = sphere({0, 0, 0}, 1);
    sMKQuadricParameter3* out = MKCreateQuadricParameter3();
    const Vec3 origin = {0, 0, 5}, direction = {0, 0, -1};
    sMKPickingRay ray{origin.data(), direction.data(), -1, kFar};
    EXPECT_EQ(MKPickPointOnQuadric3(mk::toHandle<sMKQuadric3>(&unit), &ray, out), 1);
    EXPECT_NEAR(ray.depth, 4, 1e-12);
    sMKPoint3* point = MKCreatePoint3();
    ASSERT_EQ(MKGetPointFromQuadricParameter3(out, mk::toHandle<sMKQuadric3>(&unit), point), 1);
    double x[4];
    ASSERT_EQ(MKGetPointDoubleCoordinates3(point, x), 0);
    EXPECT_NEAR(x[2] / x[3], 1, 1e-12);
    EXPECT_EQ(MKPickPointOnQuadric3(mk::toHandle<sMKQuadric3>(&unit), &ray, out), 0);
    EXPECT_EQ(MKPickPointOnQuadric3(nullptr, &ray, out), -1);
    MKDestroyPoint3(point);
    MKDestroyQuadricParameter3(out);
}
