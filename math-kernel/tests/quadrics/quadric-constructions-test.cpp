#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quadrics/quadric-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-quadrics.h"
#include "kx3mk/mk-sublines.h"
#include "linear/point.h"

using namespace quadric_test;

namespace {

using linear_test::point3;

QS::Point3 point(const Vec4& x) { return point3(x[0], x[1], x[2], x[3]); }

double value(const Quadric3& q, const Vec4& x)
{
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            sum += x[static_cast<std::size_t>(i)] * q.matrix[j][i] * x[static_cast<std::size_t>(j)];
    return sum;
}

double matrixSize(const Quadric3& q)
{
    double sum = 0;
    for (const auto& column : q.matrix)
        for (double x : column)
            sum += x * x;
    return std::sqrt(sum);
}

// X lies on the quadric, relative to the sizes of both.
::testing::AssertionResult onSurface(const Quadric3& q, const Vec4& x)
{
    const double size = matrixSize(q) * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
    const double v = value(q, x);
    if (std::fabs(v) <= 1e-12 * size)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "XᵀQX = " << v;
}

Vec4 column(const Quadric3& q, int j) { return {q.frame[j][0], q.frame[j][1], q.frame[j][2], q.frame[j][3]}; }

// The cylinders' line subsets need the topologies the kernel's start builds.
class QuadricConstructions : public StartedKernel {};

} // namespace

// Four points of the sphere about (1, 2, 3) of radius 2, whatever weights they carry, give that
// sphere; coplanar points their plane; a point at infinity or collinear points nothing.
TEST_F(QuadricConstructions, SpheresByFourPoints)
{
    const double s = 2 / std::sqrt(3.0);
    const std::array<Vec4, 4> onSphere = {{{3, 2, 3, 1}, {2, 8, 6, 2}, {1, 2, 5, 1}, {1 - s, 2 - s, 3 - s, 1}}};
    Quadric3 sphere{};
    ASSERT_EQ(QS::sphereByFourPoints(point(onSphere[0]), point(onSphere[1]), point(onSphere[2]), point(onSphere[3]),
                                     sphere, p),
              1);
    EXPECT_EQ(sphere.kind, QS::kSphere);
    EXPECT_NEAR(sphere.parameters[0], 2, 1e-12);
    EXPECT_TRUE(sameAffinePoint(column(sphere, 3), {1, 2, 3}));
    const double expected[4][4] = {{1, 0, 0, -1}, {0, 1, 0, -2}, {0, 0, 1, -3}, {-1, -2, -3, 10}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(sphere.matrix[j][i], expected[i][j], 1e-12);

    const std::array<Vec4, 4> coplanar = {{{0, 0, 1, 1}, {2, 0, 1, 1}, {0, 6, 3, 3}, {5, 5, 1, 1}}};
    Quadric3 plane{};
    ASSERT_EQ(QS::sphereByFourPoints(point(coplanar[0]), point(coplanar[1]), point(coplanar[2]), point(coplanar[3]),
                                     plane, p),
              0);
    EXPECT_EQ(plane.kind, QS::kPlane);
    EXPECT_TRUE(samePlane(plane.frame[3], {0, 0, 1, -1}));
    for (const Vec4& x : coplanar)
        EXPECT_TRUE(onSurface(plane, x));

    const std::vector<std::array<Vec4, 4>> undefined = {
        {{{3, 2, 3, 1}, {1, 4, 3, 1}, {1, 2, 5, 1}, {1, 0, 0, 0}}},
        {{{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}, {-3, -3, -3, 1}}},
    };
    for (const auto& points : undefined) {
        Quadric3 none{};
        EXPECT_EQ(QS::sphereByFourPoints(point(points[0]), point(points[1]), point(points[2]), point(points[3]), none, p),
                  -1);
    }
}

// The sphere keeps its centre as given; a point at infinity gives the plane at infinity, a
// centre at infinity the plane through the point across that direction.
TEST_F(QuadricConstructions, SpheresByCentreAndPoint)
{
    Quadric3 q{};
    ASSERT_EQ(QS::sphereByCenterAndPoint(point({2, 4, 6, 2}), point({3, 2, 3, 1}), q, p), 1);
    EXPECT_EQ(q.kind, QS::kSphere);
    EXPECT_NEAR(q.parameters[0], 2, 1e-12);
    EXPECT_EQ(column(q, 3), (Vec4{2, 4, 6, 2}));
    EXPECT_EQ(column(q, 0), (Vec4{4, 0, 0, 0}));
    EXPECT_TRUE(onSurface(q, {1, 2, 1, 1}));

    ASSERT_EQ(QS::sphereByCenterAndPoint(point({1, 2, 3, 1}), point({0, 1, 0, 0}), q, p), 0);
    EXPECT_EQ(q.kind, QS::kPlane);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q.frame[j][i], i == j ? 1 : 0);

    ASSERT_EQ(QS::sphereByCenterAndPoint(point({0, 0, -2, 0}), point({1, 2, 3, 1}), q, p), 0);
    EXPECT_EQ(q.kind, QS::kPlane);
    EXPECT_TRUE(samePlane(q.frame[3], {0, 0, 1, -3}));
    EXPECT_TRUE(onSurface(q, {1, 2, 3, 1}));
    EXPECT_TRUE(onSurface(q, {-5, 7, 3, 1}));

    EXPECT_EQ(QS::sphereByCenterAndPoint(point({1, 2, 3, 1}), point({2, 4, 6, 2}), q, p), -1);
    EXPECT_EQ(QS::sphereByCenterAndPoint(point({1, 0, 0, 0}), point({0, 1, 0, 0}), q, p), -1);
}

// The conic's numbers are turned so that the first two are positive, its frame renumbered with
// them; a conic with fewer than two numbers of one sign, or a degenerate one, spans no cone.
TEST_F(QuadricConstructions, ConesTurnTheirNumbers)
{
    const std::array<Vec4, 3> frame = {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}}};
    const struct {
        Vec3 numbers;
        bool defined;
        std::array<int, 3> order;
        Vec3 turned;
    } cases[] = {
        {{2, 3, -1}, true, {0, 1, 2}, {2, 3, -1}},
        {{1, -1, 1}, true, {1, 2, 0}, {1, 1, -1}},
        {{-1, 1, 1}, true, {2, 0, 1}, {1, 1, -1}},
        {{-1, -1, 1}, true, {0, 1, 2}, {1, 1, -1}},
        {{1, -1, -1}, true, {2, 0, 1}, {1, 1, -1}},
        {{-2, -3, -4}, true, {0, 1, 2}, {2, 3, 4}},
        {{1, -1, 0}, false, {}, {}},
        {{0, 0, 1}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.numbers[0] << ", " << c.numbers[1] << ", " << c.numbers[2]);
        const Conic3 base = conic3(QS::kProperConic, frame, c.numbers[0], c.numbers[1], c.numbers[2]);
        Quadric3 q{};
        ASSERT_EQ(QS::coneByConicAndPoint(base, point({0, 0, 1, 1}), q, true, p), c.defined);
        if (!c.defined)
            continue;
        EXPECT_EQ(q.kind, QS::kCone);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(column(q, j), frame[static_cast<std::size_t>(c.order[static_cast<std::size_t>(j)])]);
            EXPECT_EQ(q.parameters[j], c.turned[static_cast<std::size_t>(j)]);
        }
        EXPECT_EQ(column(q, 3), (Vec4{0, 0, 1, 1}));
        EXPECT_TRUE(q.deriveBounds);
        // The base points and the apex lie on it.
        for (const Vec4& x : frame)
            EXPECT_TRUE(onSurface(q, x));
        EXPECT_TRUE(onSurface(q, {0, 0, 1, 1}));
    }
    for (const Conic3& degenerate : {linePair3(), doubleLine3()}) {
        Quadric3 q{};
        EXPECT_FALSE(QS::coneByConicAndPoint(degenerate, point({0, 0, 1, 1}), q, true, p));
    }
}

// A right circular cone: its generators lie on it and its bounds are the base plane and the
// parallel plane through the apex.
TEST_F(QuadricConstructions, ARightCone)
{
    Quadric3 q{};
    ASSERT_TRUE(QS::coneByConicAndPoint(circle3(0, 0, 0, 3), point({0, 0, 4, 1}), q, true, p));
    for (const Vec4& x : {Vec4{3, 0, 0, 1}, Vec4{0, -1.5, 2, 1}, Vec4{1.8, 2.4, 0, 1}, Vec4{-1.2, 0.9, 2, 1}})
        EXPECT_TRUE(onSurface(q, x));
    EXPECT_TRUE(samePlane(q.bounds[0], {0, 0, 1, 0}));
    EXPECT_TRUE(samePlane(q.bounds[1], {0, 0, 1, -4}));
}

// A cylinder on a whole line is bounded where the line leaves the cube of half-side 8 about its
// point nearest the origin; its matrix is at most 0 at its first end.
TEST_F(QuadricConstructions, CylindersOnAWholeLine)
{
    const struct {
        std::string name;
        Vec4 from, to;
        Vec4 bounds[2];
    } cases[] = {
        {"the z axis", {0, 0, 0, 1}, {0, 0, 1, 1}, {{0, 0, 1, -8}, {0, 0, 1, 8}}},
        {"a vertical line away from the origin", {0.5, 0.5, 3, 1}, {0.5, 0.5, -1, 1}, {{0, 0, 1, -8}, {0, 0, 1, 8}}},
        {"a slanted line", {0, 0, 0, 1}, {0, 1, 1, 1}, {{0, 1, 1, -16}, {0, 1, 1, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quadric3 q{};
        ASSERT_TRUE(QS::cylinderByConicAndLine(circle3(0, 0, 0, 1), linear_test::line3(point(c.from), point(c.to)), q, p));
        EXPECT_EQ(q.kind, QS::kCone);
        EXPECT_FALSE(q.deriveBounds);
        const bool inOrder = samePlane(q.bounds[0], c.bounds[0]);
        EXPECT_TRUE(samePlane(q.bounds[inOrder ? 0 : 1], c.bounds[0]));
        EXPECT_TRUE(samePlane(q.bounds[inOrder ? 1 : 0], c.bounds[1]));
        for (const Vec4& x : {Vec4{1, 0, 0, 1}, Vec4{0, -1, 0, 1}})
            EXPECT_TRUE(onSurface(q, x));
        // The first end: where the line crosses the first bound.
        const double* b = q.bounds[0];
        const Vec4 d = {c.to[0] - c.from[0], c.to[1] - c.from[1], c.to[2] - c.from[2], 0};
        const double s = -(b[0] * c.from[0] + b[1] * c.from[1] + b[2] * c.from[2] + b[3])
                         / (b[0] * d[0] + b[1] * d[1] + b[2] * d[2]);
        EXPECT_LE(value(q, {c.from[0] + s * d[0], c.from[1] + s * d[1], c.from[2] + s * d[2], 1}), 0);
    }
    Quadric3 q{};
    EXPECT_FALSE(QS::cylinderByConicAndLine(linePair3(), linear_test::line3(point({0, 0, 0, 1}), point({0, 0, 1, 1})),
                                            q, p));
}

// About a segment the cylinder ends at the segment's ends; about a ray at the ray's origin and
// where the ray leaves the cube of half-side 8 about that origin, whatever the ray's direction.
TEST_F(QuadricConstructions, CylindersAroundASegmentOrARay)
{
    using Make = int (*)(const sMKPoint3*, const sMKPoint3*, sMKLine3*, sMKLineSubset3*);
    using Sweep = int (*)(const sMKLine3*, const sMKLineSubset3*, const sMKPoint3*, sMKQuadric3*);
    const struct {
        std::string name;
        Make make;
        Sweep sweep;
        Vec4 from, to;
        Vec4 bounds[2];
    } cases[] = {
        {"a segment", MKGetSegmentByTwoPoints3, MKGetCylinderBySegmentAndPoint3, {0, 0, 0, 1}, {0, 0, 3, 1},
         {{0, 0, 1, 0}, {0, 0, 1, -3}}},
        {"a ray up the z axis", MKGetRayByTwoPoints3, MKGetCylinderByRayAndPoint3, {0, 0, 0, 1}, {0, 0, 1, 1},
         {{0, 0, 1, 0}, {0, 0, 1, -8}}},
        {"a ray down from z = 2", MKGetRayByTwoPoints3, MKGetCylinderByRayAndPoint3, {0, 0, 2, 1}, {0, 0, -5, 1},
         {{0, 0, 1, -2}, {0, 0, 1, 6}}},
        {"a ray far from the origin", MKGetRayByTwoPoints3, MKGetCylinderByRayAndPoint3, {0, 0, 100, 1},
         {0, 0, 101, 1}, {{0, 0, 1, -100}, {0, 0, 1, -108}}},
        {"a slanted ray", MKGetRayByTwoPoints3, MKGetCylinderByRayAndPoint3, {0, 0, 0, 2}, {0, 1, 1, 1},
         {{0, 1, 1, 0}, {0, 1, 1, -16}}},
    };
    sMKPoint3* from = MKCreatePoint3();
    sMKPoint3* to = MKCreatePoint3();
    sMKPoint3* through = MKCreatePoint3();
    sMKLine3* axis = MKCreateLine3();
    sMKLineSubset3* part = MKCreateLineSubset3();
    sMKQuadric3* handle = MKCreateQuadric3();
    const Quadric3& q = *mk::mk_ccast<Quadric3>(handle);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *mk::mk_cast<QS::Point3>(from) = point(c.from);
        *mk::mk_cast<QS::Point3>(to) = point(c.to);
        // The point lies at distance 1 from the axis, level with the axis's first point.
        const double w = c.from[3];
        *mk::mk_cast<QS::Point3>(through) = point({c.from[0] / w + 1, c.from[1] / w, c.from[2] / w, 1});
        ASSERT_GT(c.make(from, to, axis, part), 0);
        ASSERT_EQ(c.sweep(axis, part, through, handle), 1);
        EXPECT_EQ(q.kind, QS::kCone);
        EXPECT_FALSE(q.deriveBounds);
        EXPECT_TRUE(samePlane(q.bounds[0], c.bounds[0]));
        EXPECT_TRUE(samePlane(q.bounds[1], c.bounds[1]));
        const Vec4 start = {c.from[0] / w, c.from[1] / w, c.from[2] / w, 1};
        EXPECT_TRUE(onSurface(q, {start[0] + 1, start[1], start[2], 1}));
        EXPECT_TRUE(onSurface(q, {start[0] - 1, start[1], start[2], 1}));
        EXPECT_LE(value(q, start), 0);
    }
    // A subset with no finite end is no ray.
    *mk::mk_cast<QS::Point3>(from) = point({0, 0, 0, 1});
    *mk::mk_cast<QS::Point3>(to) = point({0, 0, 1, 1});
    *mk::mk_cast<QS::Point3>(through) = point({1, 0, 0, 1});
    ASSERT_EQ(MKGetLineByTwoPoints3(from, to, axis), 1);
    MKDestroyLineSubset3(part);
    part = MKCreateLineSubset3();
    EXPECT_EQ(MKGetCylinderByRayAndPoint3(axis, part, through, handle), 0);
    MKDestroyQuadric3(handle);
    MKDestroyLineSubset3(part);
    MKDestroyLine3(axis);
    MKDestroyPoint3(through);
    MKDestroyPoint3(to);
    MKDestroyPoint3(from);
}

// Swept by a vector, the cylinder is bounded by the base plane, turned to the conic's normal, and
// that plane moved by the vector; its matrix is at least 0 at the base's centre.
TEST_F(QuadricConstructions, CylindersByAVector)
{
    for (double turn : {1.0, -1.0}) {
        SCOPED_TRACE(turn);
        Conic3 base = circle3(1, 2, 3, 2);
        base.normal[0] = base.normal[1] = 0;
        base.normal[2] = turn;
        QS::Vector3 v;
        v.x = 1;
        v.y = 0;
        v.z = 4;
        Quadric3 q{};
        ASSERT_TRUE(QS::cylinderByConicAndVector(base, v, q, p));
        EXPECT_FALSE(q.deriveBounds);
        EXPECT_TRUE(samePlane(q.bounds[0], {0, 0, 1, -3}));
        EXPECT_GT(q.bounds[0][2] * turn, 0);
        EXPECT_TRUE(samePlane(q.bounds[1], {0, 0, 1, -7}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(q.bounds[1][i], q.bounds[0][i]);
        EXPECT_TRUE(onSurface(q, {3, 2, 3, 1}));
        EXPECT_TRUE(onSurface(q, {4, 2, 7, 1}));
        EXPECT_GE(value(q, {1, 2, 3, 1}), 0);
    }
}
