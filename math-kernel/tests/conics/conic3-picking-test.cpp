#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "kx3mk/mk-graphic-device.h"

using namespace conic_test;

namespace {

constexpr int kUnset = -9;
constexpr double kUnsetParameter = 77;
constexpr double kUnsetDistance = 123;

struct Pick {
    std::string name;
    Conic3 conic;
    std::array<double, 3> origin;
    std::array<double, 3> direction; // made unit
    bool picked;
    int firstEdge; // the picked edge is this one or the next
    Vec4 point;
    double distance;
    double depth;
};

std::array<double, 3> unit(std::array<double, 3> d)
{
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {d[0] / n, d[1] / n, d[2] / n};
}

} // namespace

// An ellipse or circle gives the point where the half-line from its centre through the ray's
// crossing with the plane leaves the curve, and leaves the ray's distance as it was and its depth
// at that crossing. Other proper conics give the nearest of their points that share x, y or z
// with the crossing, with the squared distance to it and the depth of the picked point. A line
// pair gives the nearer of its lines, the first on a tie.
TEST(Conic3Picking, PicksAndWhatTheyWriteIntoTheRay)
{
    const double root2 = std::sqrt(2.0);
    Conic3 noCurve = circle3(0, 0, 0, 1);
    noCurve.kind = 3;
    const Pick cases[] = {
        {"circle from above, inside", circle3(0, 0, 0, 1), {0.3, 0.4, 5}, {0, 0, -1}, true, 0, {0.6, 0.8, 0},
         kUnsetDistance, 5},
        {"circle slanted, inside", circle3(0, 0, 0, 1), {0.3, 0.4 - 3, 4}, {0, 3, -4}, true, 0, {0.6, 0.8, 0},
         kUnsetDistance, 5},
        {"circle from below, outside", circle3(0, 0, 0, 1), {3, 4, -2}, {0, 0, 1}, true, 0, {0.6, 0.8, 0},
         kUnsetDistance, 2},
        {"circle of radius 3 off the origin", circle3(1, 2, 3, 3), {1, 0, 10}, {0, 0, -1}, true, 0, {1, -1, 3},
         kUnsetDistance, 7},
        {"ellipse", ellipse3(2, 1), {1, 0.5, 1}, {0, 0, -1}, true, 0, {root2, root2 / 2, 0}, kUnsetDistance, 1},
        {"parabola from above", parabola3(), {0.5, 1, 5}, {0, 0, -1}, true, 0, {1, 1, 0}, 0.25, 5},
        {"parabola slanted", parabola3(), {0.5, 1, 5}, {0.6, 0, -0.8}, true, 0, {1, 1, 0}, 3.25 * 3.25, 4.3},
        {"hyperbola", hyperbola3(), {2, 0, 1}, {0, 0, -1}, true, 0, {1, 0, 0}, 1, 1},
        {"line pair, nearer the second line", linePair3(), {0.1, 0.5, 2}, {0, 0, -1}, true, 4, {0, 0.5, 0}, 0.1, 2},
        {"line pair, as near to both", linePair3(), {0.3, 0.3, 2}, {0, 0, -1}, true, 2, {0.3, 0, 0}, 0.3, 2},
        {"double line", doubleLine3(), {0.5, 2, 3}, {0, 0, -1}, true, 6, {0.5, 0, 0}, 2, 3},
        {"circle through its centre", circle3(0, 0, 0, 1), {0, 0, 5}, {0, 0, -1}, false, 0, {}, 0, 0},
        {"circle along its plane", circle3(0, 0, 0, 1), {-5, 0.5, 0}, {1, 0, 0}, false, 0, {}, 0, 0},
        {"a kind that is no curve", noCurve, {0.3, 0.4, 5}, {0, 0, -1}, false, 0, {}, 0, 0},
    };
    for (const Pick& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<double, 3> direction = unit(c.direction);
        sMKPickingRay ray{c.origin.data(), direction.data(), kUnsetDistance, -1};
        int edge = kUnset;
        double t = kUnsetParameter;
        ASSERT_EQ(c.conic.pickPointOnCurve(&ray, edge, t, p), c.picked);
        if (!c.picked) {
            EXPECT_EQ(edge, kUnset);
            EXPECT_EQ(t, kUnsetParameter);
            EXPECT_EQ(ray.distance, kUnsetDistance);
            EXPECT_EQ(ray.depth, -1);
            continue;
        }
        EXPECT_TRUE(edge == c.firstEdge || edge == c.firstEdge + 1) << edge;
        Vec4 x{};
        ASSERT_TRUE(c.conic.getPointOnCurve(edge, t, x.data(), p));
        EXPECT_TRUE(sameAffinePoint(x, c.point));
        EXPECT_NEAR(ray.distance, c.distance, 1e-12);
        EXPECT_NEAR(ray.depth, c.depth, 1e-12);
    }
}

TEST(Conic3Picking, ARayWithoutOriginOrDirectionPicksNothing)
{
    const double origin[3] = {0.3, 0.4, 5}, direction[3] = {0, 0, -1};
    const Conic3 circle = circle3(0, 0, 0, 1);
    for (sMKPickingRay ray : {sMKPickingRay{nullptr, direction, 0, 0}, sMKPickingRay{origin, nullptr, 0, 0}}) {
        int edge = kUnset;
        double t = kUnsetParameter;
        EXPECT_FALSE(circle.pickPointOnCurve(&ray, edge, t, p));
        EXPECT_EQ(edge, kUnset);
        EXPECT_EQ(t, kUnsetParameter);
    }
    int edge = kUnset;
    double t = kUnsetParameter;
    EXPECT_FALSE(circle.pickPointOnCurve(nullptr, edge, t, p));
}

// A point of the conic is found back on its edges through the ray across the plane at it.
TEST(Conic3Picking, PointsOfTheConicGiveTheirParameters)
{
    for (const Conic3& conic : {circle3(1, 2, 3, 3), tiltedCircle3(), ellipse3(2, 1), parabola3(), hyperbola3()})
        for (int edge : {0, 1})
            for (double t : {-0.9, -0.5, 0.0, 0.3, 0.8}) {
                Vec4 x{};
                ASSERT_TRUE(conic.getPointOnCurve(edge, t, x.data(), p));
                if (std::fabs(x[3]) < 1e-9)
                    continue;
                int e = kUnset;
                double u = kUnsetParameter;
                ASSERT_TRUE(conic.getPointParameter(x.data(), e, u, p)) << edge << ", " << t;
                EXPECT_EQ(e, edge);
                EXPECT_NEAR(u, t, 1e-9);
            }
}
