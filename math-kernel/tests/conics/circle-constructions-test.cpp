#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/circle-constructions.h"
#include "conics/conic-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/linear-constructions.h"
#include "subsets/curve-subset.h"

using namespace conic_test;
using linear_test::point2;
using linear_test::point3;
using Point2 = QS::Point2;
using Point3 = QS::Point3;
using Plane3 = QS::Plane3;

namespace {

// The way the conic runs about its normal as the parameter of edge 0 grows: the sign of
// (radius × step)·normal at one point.
double turn(const Conic3& conic, const Vec3& centre)
{
    double a[4], b[4];
    EXPECT_TRUE(conic.getPointOnCurve(0, -0.5, a, p));
    EXPECT_TRUE(conic.getPointOnCurve(0, -0.49, b, p));
    double r[3], step[3], c[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = a[i] / a[3] - centre[static_cast<std::size_t>(i)];
        step[i] = b[i] / b[3] - a[i] / a[3];
    }
    mk::BasicLinearAlgebra::cross3(r, 1, step, 1, c, 1);
    return c[0] * conic.normal[0] + c[1] * conic.normal[1] + c[2] * conic.normal[2];
}

} // namespace

TEST(CircleConstructions, PlaneCircles)
{
    Conic2 conic{};
    ASSERT_TRUE(QS::circleByThreePoints(point2(0, 0, 1), point2(2, 0, 1), point2(0, 2, 1), conic, p));
    EXPECT_EQ(conic.kind, QS::kProperConic);
    const double expected[3][3] = {{1, 0, -1}, {0, 1, -1}, {-1, -1, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(conic.matrix[i][j], expected[i][j], 1e-15) << i << ", " << j;
    // The frame is scaled to unit length, the numbers come from the points as given.
    EXPECT_NEAR(conic.frame[1][0], 2 / std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(conic.coefficients[0], -2, 1e-15);
    EXPECT_NEAR(conic.coefficients[1], -2, 1e-15);
    EXPECT_NEAR(conic.coefficients[2], -4, 1e-15);
    // The pole of the tangent x + y = 0 at the origin is the origin.
    const double tangent[3] = {1, 1, 0};
    double pole[3];
    mk::conic_forms::product(conic.dualMatrix, tangent, pole);
    EXPECT_NEAR(pole[0], 0, 1e-15);
    EXPECT_NEAR(pole[1], 0, 1e-15);

    Conic2 around{};
    ASSERT_TRUE(QS::circleByCenterAndPoint(point2(2, 4, 2), point2(4, 1, 1), around, p));
    for (const Point2& x : {point2(4, 1, 1), point2(2, 5, 1), point2(-2, 3, 1), point2(0, -1, 1)})
        EXPECT_TRUE(QS::isPointOnConic(x, around, p));
    EXPECT_FALSE(QS::isPointOnConic(point2(1, 1, 1), around, p));
    EXPECT_TRUE(QS::isPointOnConic(point2(4, 3, 1), around, p));

    // Points on one line, the same point three times, or a point equal to the centre: the line
    // through the first two points.
    struct Case {
        std::string name;
        std::array<Point2, 3> points;
    };
    for (const Case& c : {Case{"collinear", {point2(0, 0, 1), point2(1, 1, 1), point2(3, 3, 1)}},
                          Case{"equal", {point2(1, 2, 1), point2(2, 4, 2), point2(1, 2, 1)}}}) {
        Conic2 line{};
        ASSERT_TRUE(QS::circleByThreePoints(c.points[0], c.points[1], c.points[2], line, p)) << c.name;
        EXPECT_EQ(line.kind, QS::kDoubleLine) << c.name;
        EXPECT_EQ((Vec3{line.frame[1][0], line.frame[1][1], line.frame[1][2]}),
                  linear_test::coordinates(c.points[1]));
        for (const auto& row : line.matrix)
            for (double x : row)
                EXPECT_EQ(x, 0);
    }
    Conic2 line{};
    EXPECT_TRUE(QS::circleByCenterAndPoint(point2(1, 1, 1), point2(1, 1, 1), line, p));
    EXPECT_EQ(line.kind, QS::kDoubleLine);
    EXPECT_FALSE(QS::circleByThreePoints(point2(0, 0, 1), point2(1, 0, 0), point2(0, 1, 1), line, p));
    EXPECT_FALSE(QS::circleByCenterAndPoint(point2(1, 0, 0), point2(0, 1, 1), line, p));
}

TEST(CircleConstructions, ThreeSpacePoints)
{
    const Point3 a = point3(1, 0, 1, 1), b = point3(0, 2, 2, 2), c = point3(-1, 0, 1, 1);
    Conic3 circle{};
    ASSERT_TRUE(QS::circleByThreePoints(a, b, c, nullptr, circle, p));
    // Without a support plane the normal follows A, B, C counterclockwise.
    EXPECT_TRUE(isCircle(circle, {0, 0, 1}, 1, {0, 0, 1}));
    for (const Point3& x : {a, b, c})
        EXPECT_TRUE(QS::isPointOnConic(x, circle, p));
    // The three-point circle and the circle from a centre and a point run one way about their
    // normals, the circles from a centre and a radius and around an axis the other way.
    EXPECT_GT(turn(circle, {0, 0, 1}), 0);

    // A support plane through the points gives the same circle, oriented by the plane; with the
    // plane's coefficients turned round it runs the other way.
    Conic3 up{}, down{};
    const Plane3 plane = linear_test::plane3(0, 0, 1, -1);
    const Plane3 reversed = linear_test::plane3(0, 0, -1, 1);
    ASSERT_TRUE(QS::circleByThreePoints(a, b, c, &plane, up, p));
    ASSERT_TRUE(QS::circleByThreePoints(a, b, c, &reversed, down, p));
    EXPECT_TRUE(isCircle(up, {0, 0, 1}, 1, {0, 0, 1}));
    EXPECT_TRUE(isCircle(down, {0, 0, 1}, 1, {0, 0, -1}));
    EXPECT_GT(turn(up, {0, 0, 1}), 0);
    EXPECT_GT(turn(down, {0, 0, 1}), 0);
    Conic3 tilted{};
    ASSERT_TRUE(QS::circleByThreePoints(point3(2, 0, 0, 1), point3(0, 2, 0, 1), point3(0, 0, 2, 1), nullptr, tilted, p));
    const double n = 1 / std::sqrt(3.0);
    EXPECT_TRUE(isCircle(tilted, {2.0 / 3, 2.0 / 3, 2.0 / 3}, std::sqrt(8.0 / 3), {n, n, n}));
}

TEST(CircleConstructions, DegenerateSpacePoints)
{
    Conic3 conic{};
    // Three points on the x axis: their line, completed by the axis least along it.
    ASSERT_TRUE(QS::circleByThreePoints(point3(1, 0, 0, 1), point3(2, 0, 0, 1), point3(3, 0, 0, 1), nullptr, conic, p));
    EXPECT_EQ(conic.kind, QS::kDoubleLine);
    EXPECT_EQ((Vec4{conic.frame[2][0], conic.frame[2][1], conic.frame[2][2], conic.frame[2][3]}), (Vec4{0, 1, 0, 0}));
    EXPECT_TRUE(sameAffinePoint(Vec4{conic.frame[1][0], conic.frame[1][1], conic.frame[1][2], conic.frame[1][3]},
                                {2, 0, 0}));
    for (double value : {conic.coefficients[0], conic.matrix[0][1], conic.dualMatrix[0][0]})
        EXPECT_EQ(value, 0);
    EXPECT_TRUE(onFrameLine(conic, {5, 0, 0, 1}));
    EXPECT_FALSE(onFrameLine(conic, {5, 1, 0, 1}));

    for (const auto& points : {std::array<Point3, 3>{point3(1, 2, 3, 1), point3(2, 4, 6, 2), point3(0, 1, 0, 1)},
                               std::array<Point3, 3>{point3(1, 2, 3, 1), point3(1, 2, 3, 1), point3(1, 2, 3, 1)},
                               std::array<Point3, 3>{point3(1, 0, 0, 1), point3(0, 1, 0, 0), point3(0, 1, 0, 1)}})
        EXPECT_FALSE(QS::circleByThreePoints(points[0], points[1], points[2], nullptr, conic, p));
}

TEST(CircleConstructions, CentreAndPointOrRadiusOnAPlane)
{
    const Plane3 plane = linear_test::plane3(0, 0, 2, -2);
    Conic3 circle{};
    ASSERT_TRUE(QS::circleOnPlaneByCenterAndPoint(plane, point3(1, 1, 1, 1), point3(4, 2, 2, 2), circle, p));
    EXPECT_TRUE(isCircle(circle, {1, 1, 1}, 1, {0, 0, 1}));
    EXPECT_GT(turn(circle, {1, 1, 1}), 0);
    EXPECT_FALSE(QS::circleOnPlaneByCenterAndPoint(plane, point3(1, 1, 1.5, 1), point3(2, 1, 1, 1), circle, p));
    EXPECT_FALSE(QS::circleOnPlaneByCenterAndPoint(plane, point3(1, 1, 1, 1), point3(1, 1, 1, 1), circle, p));

    // A centre at infinity: the line through the point across the centre's direction.
    Conic3 line{};
    ASSERT_TRUE(QS::circleOnPlaneByCenterAndPoint(plane, point3(1, 0, 0, 0), point3(2, 3, 1, 1), line, p));
    EXPECT_EQ(line.kind, QS::kDoubleLine);
    for (const Vec4& x : {Vec4{2, 3, 1, 1}, Vec4{2, -7, 1, 1}})
        EXPECT_TRUE(onFrameLine(line, x));
    EXPECT_FALSE(onFrameLine(line, {3, 3, 1, 1}));

    ASSERT_TRUE(QS::circleOnPlaneByCenterAndRadius(plane, point3(1, 2, 1, 1), 3, circle, p));
    EXPECT_TRUE(isCircle(circle, {1, 2, 1}, 3, {0, 0, 1}));
    EXPECT_LT(turn(circle, {1, 2, 1}), 0);
    for (double radius : {std::ldexp(1.0, -40), 0.0, -1.0})
        EXPECT_FALSE(QS::circleOnPlaneByCenterAndRadius(plane, point3(1, 2, 1, 1), radius, circle, p)) << radius;
    EXPECT_FALSE(
        QS::circleOnPlaneByCenterAndRadius(plane, point3(1, 2, 1 + std::ldexp(1.0, -31), 1), 3, circle, p));
    EXPECT_FALSE(QS::circleOnPlaneByCenterAndRadius(plane, point3(1, 2, 0, 0), 3, circle, p));
}

TEST(CircleConstructions, AroundAnAxis)
{
    // The axis x = 1, y = 2, upwards; the circle runs about the axis's opposite direction.
    const QS::Line3 axis = linear_test::line3(point3(1, 2, 0, 1), point3(1, 2, 5, 1));
    Conic3 circle{};
    ASSERT_TRUE(QS::circleByAxisAndPoint(axis, point3(4, 6, 3, 1), circle, p));
    const double down = axis.plucker[2] > 0 ? -1 : 1;
    EXPECT_TRUE(isCircle(circle, {1, 2, 3}, 5, {0, 0, down}));
    EXPECT_LT(turn(circle, {1, 2, 3}), 0);
    // A point of the axis gives no circle; a point at infinity no plane.
    EXPECT_FALSE(QS::circleByAxisAndPoint(axis, point3(1, 2, 7, 1), circle, p));
    EXPECT_FALSE(QS::circleByAxisAndPoint(axis, point3(1, 0, 0, 0), circle, p));

    // An axis at infinity: the line through the point along the axis's moment.
    QS::Line3 atInfinity;
    for (int i = 0; i < 6; ++i)
        atInfinity.plucker[i] = i == 5 ? 1 : 0;
    ASSERT_TRUE(atInfinity.update(QS::LS::kUpdateFromCoefficients, p));
    Conic3 line{};
    ASSERT_TRUE(QS::circleByAxisAndPoint(atInfinity, point3(1, 2, 3, 1), line, p));
    EXPECT_EQ(line.kind, QS::kDoubleLine);
    EXPECT_TRUE(onFrameLine(line, {1, 2, 3, 1}));
    EXPECT_TRUE(onFrameLine(line, {1, 2, 7, 1}));
    EXPECT_FALSE(onFrameLine(line, {1, 3, 3, 1}));
}

class CircleExports : public StartedKernel {};

TEST_F(CircleExports, HandlesAndResults)
{
    sMKPoint2* a = MKCreatePoint2();
    sMKPoint2* b = MKCreatePoint2();
    sMKPoint2* c = MKCreatePoint2();
    *mk::mk_cast<Point2>(a) = point2(0, 0, 1);
    *mk::mk_cast<Point2>(b) = point2(2, 0, 1);
    *mk::mk_cast<Point2>(c) = point2(0, 2, 1);
    sMKConic2* plane = MKCreateConic2();
    EXPECT_EQ(MKGetCircleByThreePoints2(a, b, c, plane), 1);
    EXPECT_EQ(mk::mk_cast<Conic2>(plane)->kind, QS::kProperConic);
    *mk::mk_cast<Point2>(c) = point2(4, 0, 1);
    EXPECT_EQ(MKGetCircleByThreePoints2(a, b, c, plane), 1);
    EXPECT_EQ(mk::mk_cast<Conic2>(plane)->kind, QS::kDoubleLine);
    EXPECT_EQ(MKGetCircleByCenterAndPoint2(a, b, plane), 1);
    EXPECT_EQ(MKGetCircleByThreePoints2(a, b, nullptr, plane), -1);
    EXPECT_EQ(MKGetCircleByCenterAndPoint2(a, b, nullptr), -1);

    sMKPoint3* x = MKCreatePoint3();
    sMKPoint3* y = MKCreatePoint3();
    sMKPoint3* z = MKCreatePoint3();
    *mk::mk_cast<Point3>(x) = point3(1, 0, 0, 1);
    *mk::mk_cast<Point3>(y) = point3(0, 1, 0, 1);
    *mk::mk_cast<Point3>(z) = point3(1, 0, 0, 1);
    sMKConic3* space = MKCreateConic3();
    EXPECT_EQ(MKGetCircleByThreePoints3(x, y, z, space), 0);
    *mk::mk_cast<Point3>(z) = point3(-1, 0, 0, 1);
    EXPECT_EQ(MKGetCircleByThreePoints3(x, y, z, space), 1);
    EXPECT_EQ(MKGetCircleByThreePointsSP3(x, y, z, nullptr, space), -1);
    sMKPlane3* support = MKCreatePlane3();
    *mk::mk_cast<Plane3>(support) = linear_test::plane3(0, 0, 1, 0);
    EXPECT_EQ(MKGetCircleByThreePointsSP3(x, y, z, support, space), 1);
    sMKReal* radius = MKCreateReal();
    MKSetRealDoubleValue(2, radius);
    EXPECT_EQ(MKGetCircleOnPlaneByCenterAndRadius3(support, x, radius, space), 1);
    EXPECT_TRUE(isCircle(*mk::mk_cast<Conic3>(space), {1, 0, 0}, 2, {0, 0, 1}));
    MKSetRealDoubleValue(-1, radius);
    EXPECT_EQ(MKGetCircleOnPlaneByCenterAndRadius3(support, x, radius, space), 0);
    EXPECT_EQ(MKGetCircleOnPlaneByCenterAndRadius3(support, x, nullptr, space), -1);
    EXPECT_EQ(MKGetCircleOnPlaneByCenterAndPoint3(support, x, y, space), 1);
    EXPECT_EQ(MKGetCircleOnPlaneByCenterAndPoint3(nullptr, x, y, space), -1);
    EXPECT_EQ(MKGetCircleByAxisAndPoint3(nullptr, x, space), -1);
    EXPECT_EQ(MKGetCircleArcByThreePoints3(x, y, z, support, space, nullptr), -1);

    for (sMKPoint2* h : {a, b, c})
        MKDestroyPoint2(h);
    for (sMKPoint3* h : {x, y, z})
        MKDestroyPoint3(h);
    MKDestroyConic2(plane);
    MKDestroyConic3(space);
    MKDestroyPlane3(support);
    MKDestroyReal(radius);
}

namespace {

// The arc subsets need the conic topology the kernel's start builds.
class CircleArcs : public StartedKernel {};

// Whether the subset keeps the conic's point x.
bool keeps(const Conic3& conic, const mk::CurveSubset& arc, const Vec4& x)
{
    int edge = -1;
    double t = 0;
    EXPECT_TRUE(conic.getPointParameter(x.data(), edge, t, p));
    return edge >= 0 && arc.trees[static_cast<std::size_t>(edge)]->getPointPosition(t, p) != mk::BSPTree1::kOut;
}

} // namespace

// The arc runs from the first point to the second through the third, whichever way round that
// is; what the subset held before is gone.
TEST_F(CircleArcs, ArcsFromTheFirstPointToTheSecondThroughTheThird)
{
    const double s = std::sqrt(0.5);
    const Vec4 east = {1, 0, 0, 1}, north = {0, 1, 0, 1}, west = {-1, 0, 0, 1}, south = {0, -1, 0, 1};
    const Vec4 northEast = {s, s, 0, 1}, southWest = {-s, -s, 0, 1}, northWest = {-s, s, 0, 1};
    const struct {
        std::string name;
        Vec4 from, to, through;
        std::vector<Vec4> kept, left;
    } cases[] = {
        {"a quarter", east, north, northEast, {northEast}, {west, south, southWest}},
        {"three quarters", east, north, west, {west, south, southWest}, {northEast}},
        {"a quarter backwards", north, east, northEast, {northEast}, {west, south}},
        {"half through the west", north, south, west, {northWest, west, southWest}, {east, northEast}},
        {"half through the east", north, south, east, {northEast, east}, {west, southWest}},
        {"nearly all", east, northEast, west, {north, west, south, southWest}, {{0.9, 0.1 * std::sqrt(19.0), 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mk::CurveSubset arc(*mk::gConicTopology);
        Conic3 circle{};
        ASSERT_TRUE(QS::circleArcByThreePoints(point3(c.from[0], c.from[1], c.from[2], c.from[3]),
                                               point3(c.to[0], c.to[1], c.to[2], c.to[3]),
                                               point3(c.through[0], c.through[1], c.through[2], c.through[3]),
                                               nullptr, circle, arc, p));
        for (int edge = 2; edge < 8; ++edge)
            EXPECT_EQ(arc.trees[static_cast<std::size_t>(edge)]->getPointPosition(0, p), mk::BSPTree1::kOut) << edge;
        for (const Vec4& x : c.kept)
            EXPECT_TRUE(keeps(circle, arc, x)) << x[0] << ", " << x[1];
        for (const Vec4& x : c.left)
            EXPECT_FALSE(keeps(circle, arc, x)) << x[0] << ", " << x[1];
    }
}

// Collinear points make a line; a point between the ends keeps the segment. The way round
// beyond the ends would need the other edge of a closed curve, which the line's charts (edges
// 6 and 7) do not pair up as 1 − e: such an arc is refused, not read out of range.
TEST_F(CircleArcs, ArcsOnALine)
{
    mk::CurveSubset arc(*mk::gConicTopology);
    Conic3 line{};
    ASSERT_TRUE(QS::circleArcByThreePoints(point3(0, 0, 0, 1), point3(2, 0, 0, 1), point3(1, 0, 0, 1), nullptr, line,
                                           arc, p));
    EXPECT_EQ(line.kind, QS::kDoubleLine);
    EXPECT_TRUE(keeps(line, arc, {0.5, 0, 0, 1}));
    EXPECT_FALSE(keeps(line, arc, {3, 0, 0, 1}));
    EXPECT_FALSE(keeps(line, arc, {-1, 0, 0, 1}));

    // Beyond the ends, on the chart that holds both of them.
    for (const auto& through : {Vec4{0.25, 0, 0, 1}, Vec4{3, 0, 0, 1}}) {
        Conic3 other{};
        const bool made = QS::circleArcByThreePoints(point3(0.5, 0, 0, 1), point3(1.5, 0, 0, 1),
                                                     point3(through[0], through[1], through[2], through[3]), nullptr,
                                                     other, arc, p);
        int e0 = -1, e1 = -2;
        double t = 0;
        const double a[4] = {0.5, 0, 0, 1}, b[4] = {1.5, 0, 0, 1};
        ASSERT_TRUE(other.getPointParameter(a, e0, t, p));
        ASSERT_TRUE(other.getPointParameter(b, e1, t, p));
        if (made) {
            EXPECT_TRUE(keeps(other, arc, through));
        } else {
            EXPECT_EQ(e0, e1);
        }
    }
}
