#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "conics/five-point-conics.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/linear-constructions.h"

using namespace conic_test;
using linear_test::point2;
using linear_test::point3;
using Point2 = QS::Point2;
using Point3 = QS::Point3;
using Line2 = QS::Line2;

namespace {

using Points2 = std::array<Point2, 5>;
using Points3 = std::array<Point3, 5>;

bool fit(const Points2& x, Conic2& out) { return QS::conicByFivePoints(x[0], x[1], x[2], x[3], x[4], out, p); }

int fit(const Points3& x, Conic3& out)
{
    double points[20];
    for (int k = 0; k < 5; ++k) {
        const auto c = linear_test::coordinates(x[static_cast<std::size_t>(k)]);
        std::copy(c.begin(), c.end(), points + 4 * k);
    }
    return QS::buildConicByFivePoints(points, out, p);
}

// The point of the ellipse x²/4 + y² = 1 at angle a, and its tangent there.
Point2 onEllipse(double a) { return point2(2 * std::cos(a), std::sin(a), 1); }

Line2 tangentOfEllipse(double a)
{
    Line2 line;
    const Point2 at = onEllipse(a);
    const Point2 along = point2(-2 * std::sin(a), std::cos(a), 0);
    EXPECT_TRUE(QS::LS::lineByTwoPoints(at, along, line, p));
    return line;
}

::testing::AssertionResult onConic(const Conic2& conic, const Point2& x)
{
    const double y[3] = {x.x, x.y, x.w};
    const double value = mk::conic_forms::form(conic.matrix, y, y) / (y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    if (std::fabs(value) < 1e-10)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x.x << ", " << x.y << ", " << x.w << ") is " << value << " off";
}

} // namespace

// A proper conic keeps the first three points as its frame; its numbers are those of its matrix
// at the frame points, and the matrix is the circle's up to scale.
TEST(FivePointConics, FivePointsOfACircle)
{
    const Points2 x = {point2(1, 0, 1), point2(0, 2, 2), point2(-1, 0, 1), point2(0, -1, 1),
                       point2(0.6, 0.8, 1)};
    Conic2 conic{};
    ASSERT_TRUE(fit(x, conic));
    EXPECT_EQ(conic.kind, QS::kProperConic);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ((Vec3{conic.frame[k][0], conic.frame[k][1], conic.frame[k][2]}),
                  linear_test::coordinates(x[static_cast<std::size_t>(k)]));
    for (const Point2& point : x)
        EXPECT_TRUE(onConic(conic, point));
    EXPECT_NEAR(conic.matrix[0][0], conic.matrix[1][1], 1e-12);
    EXPECT_NEAR(conic.matrix[2][2], -conic.matrix[0][0], 1e-12);
    EXPECT_EQ(conic.matrix[1][0], 0);
    EXPECT_NEAR(conic.coefficients[0], mk::conic_forms::form(conic.matrix, conic.frame[1], conic.frame[0]), 1e-15);
    EXPECT_NEAR(conic.coefficients[2], mk::conic_forms::form(conic.matrix, conic.frame[2], conic.frame[1]), 1e-15);
    // The adjugate maps a tangent to its point of contact: the polar of (1, 0) is x = 1.
    const double tangent[3] = {1, 0, -1};
    double pole[3];
    mk::conic_forms::product(conic.dualMatrix, tangent, pole);
    EXPECT_NEAR(pole[1], 0, 1e-12);
    EXPECT_NEAR(pole[0] / pole[2], 1, 1e-12);
}

// Three points on a line make a pair of lines framed by where the two lines meet; more on one
// line, or a point given twice where the line through it would be needed, make none.
TEST(FivePointConics, PlanePointsOnLines)
{
    struct Case {
        std::string name;
        Points2 points;
        int kind; // -1: no conic
    };
    const std::vector<Case> cases = {
        {"three on y = 0", {point2(0, 0, 1), point2(1, 0, 1), point2(3, 0, 1), point2(0, 1, 1), point2(1, 2, 1)}, 1},
        {"three on y = 0 among the last", {point2(0, 1, 1), point2(1, 2, 1), point2(0, 0, 1), point2(1, 0, 1),
                                           point2(3, 0, 1)}, 1},
        {"four on y = 0", {point2(0, 0, 1), point2(1, 0, 1), point2(2, 0, 1), point2(3, 0, 1), point2(0, 1, 1)}, -1},
        {"p1 = p0", {point2(1, 0, 1), point2(2, 0, 2), point2(-1, 0, 1), point2(0, 1, 1), point2(0, -1, 1)}, -1},
        {"p4 = p3", {point2(1, 0, 1), point2(-1, 0, 1), point2(0, 1, 1), point2(0, -1, 1), point2(0, -1, 1)}, 1},
        {"lines meeting at a given point", {point2(0, 0, 1), point2(1, 1, 1), point2(2, 2, 1), point2(1, 0, 1),
                                            point2(3, 0, 1)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conic2 conic{};
        conic.kind = 9;
        const bool made = fit(c.points, conic);
        ASSERT_EQ(made, c.kind >= 0);
        if (!made)
            continue;
        EXPECT_EQ(conic.kind, c.kind);
        for (const Point2& point : c.points)
            EXPECT_TRUE(onConic(conic, point));
    }
    // The double point of the first case is where y = 0 meets the line through (0, 1) and (1, 2).
    Conic2 conic{};
    ASSERT_TRUE(fit(cases[0].points, conic));
    EXPECT_NEAR(conic.frame[0][0] / conic.frame[0][2], -1, 1e-12);
    EXPECT_NEAR(conic.frame[0][1] / conic.frame[0][2], 0, 1e-12);
    EXPECT_EQ((Vec3{conic.frame[1][0], conic.frame[1][1], conic.frame[1][2]}), (Vec3{0, 0, 1}));
    EXPECT_EQ((Vec3{conic.frame[2][0], conic.frame[2][1], conic.frame[2][2]}), (Vec3{0, 1, 1}));
}

// The five sides of a pentagon around the ellipse give it back, also when two neighbouring
// sides are parallel and meet at infinity.
TEST(FivePointConics, FiveTangentLines)
{
    for (const auto& angles : {std::array<double, 5>{0.1, 1.3, 2.5, 3.9, 5.2}, std::array<double, 5>{0, M_PI, 4, 5, 5.8}}) {
        Conic2 conic{};
        ASSERT_TRUE(QS::conicByFiveLines(tangentOfEllipse(angles[0]), tangentOfEllipse(angles[1]),
                                         tangentOfEllipse(angles[2]), tangentOfEllipse(angles[3]),
                                         tangentOfEllipse(angles[4]), conic, p));
        EXPECT_EQ(conic.kind, QS::kProperConic);
        for (double a = 0; a < 6.3; a += 0.7)
            EXPECT_TRUE(onConic(conic, onEllipse(a))) << a;
    }
    // Two sides on one line have no vertex.
    Conic2 conic{};
    EXPECT_FALSE(QS::conicByFiveLines(tangentOfEllipse(0.1), tangentOfEllipse(0.1), tangentOfEllipse(2),
                                      tangentOfEllipse(3), tangentOfEllipse(4), conic, p));
}

// In space a conic needs five coplanar points, no four on a line and no point given twice.
TEST(FivePointConics, SpacePoints)
{
    const Points3 circle = {point3(1, 0, 2, 1), point3(0, 1, 2, 1), point3(-1, 0, 2, 1), point3(0, -1, 2, 1),
                            point3(0.6, -0.8, 2, 1)};
    Conic3 conic{};
    ASSERT_EQ(fit(circle, conic), QS::kProperConic);
    EXPECT_EQ(conic.kind, QS::kProperConic);
    for (const Point3& x : circle)
        EXPECT_TRUE(QS::isPointOnConic(x, conic, p));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ((Vec4{conic.frame[k][0], conic.frame[k][1], conic.frame[k][2], conic.frame[k][3]}),
                  linear_test::coordinates(circle[static_cast<std::size_t>(k)]));
    EXPECT_NEAR(std::fabs(conic.coefficients[0]), std::fabs(conic.coefficients[2]), 1e-12);
    EXPECT_NEAR(conic.dualMatrix[0][0], -conic.coefficients[2] * conic.coefficients[2], 1e-15);

    // Two lines through the origin, which is given as the first and as the last point on the
    // first line found, or not given at all.
    const std::vector<Points3> pairs = {
        {point3(0, 0, 0, 1), point3(1, 1, 0, 1), point3(1, 0, 0, 1), point3(2, 2, 0, 1), point3(3, 0, 0, 1)},
        {point3(1, 1, 0, 1), point3(2, 2, 0, 1), point3(0, 0, 0, 2), point3(1, 0, 0, 1), point3(3, 0, 0, 1)},
        {point3(1, 1, 0, 1), point3(2, 2, 0, 1), point3(3, 3, 0, 1), point3(1, 0, 0, 1), point3(3, 0, 0, 1)},
    };
    for (const Points3& lines : pairs) {
        ASSERT_EQ(fit(lines, conic), QS::kLinePair);
        EXPECT_TRUE(sameAffinePoint(Vec4{conic.frame[0][0], conic.frame[0][1], conic.frame[0][2], conic.frame[0][3]},
                                    {0, 0, 0}));
        const Point3 others[] = {point3(5, 5, 0, 1), point3(-2, 0, 0, 1)};
        for (const Point3& x : lines)
            EXPECT_TRUE(QS::isPointOnConic(x, conic, p));
        for (const Point3& x : others)
            EXPECT_TRUE(QS::isPointOnConic(x, conic, p));
        EXPECT_FALSE(QS::isPointOnConic(point3(1, 2, 0, 1), conic, p));
    }

    struct Case {
        std::string name;
        Points3 points;
        int code;
    };
    const std::vector<Case> refused = {
        {"not coplanar", {point3(1, 0, 0, 1), point3(0, 1, 0, 1), point3(-1, 0, 0, 1), point3(0, -1, 0, 1),
                          point3(0, 0, 1, 1)}, -1},
        {"on one line", {point3(0, 0, 0, 1), point3(1, 0, 0, 1), point3(2, 0, 0, 1), point3(3, 0, 0, 1),
                         point3(4, 0, 0, 1)}, -1},
        {"four on a line", {point3(0, 0, 0, 1), point3(1, 0, 0, 1), point3(2, 0, 0, 1), point3(3, 0, 0, 1),
                            point3(0, 1, 0, 1)}, -4},
    };
    for (const Case& c : refused) {
        Conic3 untouched{};
        EXPECT_EQ(fit(c.points, untouched), c.code) << c.name;
    }
    // Any point given twice, scaled or not, is refused.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            Points3 twice = circle;
            const Point3& x = circle[static_cast<std::size_t>(i)];
            twice[static_cast<std::size_t>(j)] = point3(3 * x.x, 3 * x.y, 3 * x.z, 3 * x.w);
            EXPECT_EQ(fit(twice, conic), -3) << i << " and " << j;
        }
}

// The tangent of the unit circle of z = 0 at angle a, or of the ellipse x²/4 + y² = 1 carried
// onto the plane z = x.
QS::Line3 tangentOfCircle3(double a)
{
    return linear_test::line3(point3(std::cos(a), std::sin(a), 0, 1), point3(-std::sin(a), std::cos(a), 0, 0));
}

QS::Line3 tangentOfTiltedEllipse(double a)
{
    const double x = 2 * std::cos(a), dx = -2 * std::sin(a);
    return linear_test::line3(point3(x, std::sin(a), x, 1), point3(dx, std::cos(a), dx, 0));
}

// Five tangents give their conic back, oriented by the support plane when there is one, else
// by the plane of the first two lines. Parallel sides meet at infinity, which is a vertex like
// any other; sides on one line have none.
TEST(FivePointConics, FiveCoplanarTangentLines)
{
    const std::array<double, 5> angles = {0.1, 1.3, 2.5, 3.9, 5.2};
    std::array<QS::Line3, 5> circle, ellipse;
    for (std::size_t k = 0; k < 5; ++k) {
        circle[k] = tangentOfCircle3(angles[k]);
        ellipse[k] = tangentOfTiltedEllipse(angles[k]);
    }
    auto build = [](const std::array<QS::Line3, 5>& l, const QS::Plane3* support, Conic3& out) {
        return QS::conicByFiveCoplanarLines(l[0], l[1], l[2], l[3], l[4], support, out, p);
    };

    Conic3 conic{};
    for (const std::array<double, 5>& around : {angles, std::array<double, 5>{0, M_PI, 4, 5, 5.8}}) {
        std::array<QS::Line3, 5> sides;
        for (std::size_t k = 0; k < 5; ++k)
            sides[k] = tangentOfCircle3(around[k]);
        ASSERT_TRUE(build(sides, nullptr, conic));
        EXPECT_NEAR(std::fabs(conic.normal[2]), 1, 1e-15);
        EXPECT_TRUE(isCircle(conic, {0, 0, 0}, 1, {0, 0, conic.normal[2]}));
    }
    for (const auto& [support, up] : {std::pair{linear_test::plane3(0, 0, 2, 0), 1.0}, std::pair{linear_test::plane3(0, 0, -1, 0), -1.0}}) {
        ASSERT_TRUE(build(circle, &support, conic));
        EXPECT_TRUE(isCircle(conic, {0, 0, 0}, 1, {0, 0, up}));
    }

    ASSERT_TRUE(build(ellipse, nullptr, conic));
    EXPECT_EQ(conic.kind, QS::kProperConic);
    for (double a = 0; a < 6.3; a += 0.7)
        EXPECT_TRUE(QS::isPointOnConic(point3(2 * std::cos(a), std::sin(a), 2 * std::cos(a), 1), conic, p)) << a;
    EXPECT_FALSE(QS::isPointOnConic(point3(0, 0, 0, 1), conic, p));

    std::array<QS::Line3, 5> twice = circle;
    twice[2] = twice[1];
    EXPECT_FALSE(build(twice, nullptr, conic));
}

class FivePointExports : public StartedKernel {};

// The support plane orients the conic: the same curve with the normal the plane gives. The
// second fit frames it by its element points, P0, the point opposite and the point a quarter turn
// on about the normal.
TEST_F(FivePointExports, SupportPlaneOrientsTheConic)
{
    const std::array<std::array<double, 4>, 5> circle = {
        {{1, 0, 2, 1}, {0, 1, 2, 1}, {-1, 0, 2, 1}, {0, -1, 2, 1}, {0.6, -0.8, 2, 1}}};
    sMKPoint3* points[5];
    for (int k = 0; k < 5; ++k) {
        points[k] = MKCreatePoint3();
        const auto& c = circle[static_cast<std::size_t>(k)];
        *mk::mk_cast<Point3>(points[k]) = point3(c[0], c[1], c[2], c[3]);
    }
    sMKPlane3* up = MKCreatePlane3();
    sMKPlane3* down = MKCreatePlane3();
    *mk::mk_cast<QS::Plane3>(up) = linear_test::plane3(0, 0, 2, -4);
    *mk::mk_cast<QS::Plane3>(down) = linear_test::plane3(0, 0, -1, 2);
    sMKConic3* found = MKCreateConic3();
    sMKConic3* upward = MKCreateConic3();
    sMKConic3* downward = MKCreateConic3();
    EXPECT_EQ(MKGetConicByFiveCoplanarPoints3(points[0], points[1], points[2], points[3], points[4], found), 1);
    EXPECT_EQ(MKGetConicByFiveCoplanarPointsSP3(points[0], points[1], points[2], points[3], points[4], up, upward), 1);
    EXPECT_EQ(MKGetConicByFiveCoplanarPointsSP3(points[0], points[1], points[2], points[3], points[4], down, downward),
              1);
    const Conic3& a = *mk::mk_cast<Conic3>(upward);
    const Conic3& b = *mk::mk_cast<Conic3>(downward);
    EXPECT_TRUE(isCircle(a, {0, 0, 2}, 1, {0, 0, 1}));
    EXPECT_TRUE(isCircle(b, {0, 0, 2}, 1, {0, 0, -1}));
    const Vec4 quarter[2] = {{0, 1, 2, 1}, {0, -1, 2, 1}};
    for (int k = 0; k < 2; ++k) {
        const Conic3& fitted = k == 0 ? a : b;
        auto frame = [&](int i) { return Vec4{fitted.frame[i][0], fitted.frame[i][1], fitted.frame[i][2], fitted.frame[i][3]}; };
        EXPECT_TRUE(sameAffinePoint(frame(0), {1, 0, 2}));
        EXPECT_TRUE(sameAffinePoint(frame(1), {-1, 0, 2}));
        EXPECT_TRUE(sameAffinePoint(frame(2), {quarter[k][0], quarter[k][1], quarter[k][2]}));
    }
    const Conic3& c = *mk::mk_cast<Conic3>(found);
    EXPECT_NEAR(std::fabs(c.normal[2]), 1, 1e-12);

    EXPECT_EQ(MKGetConicByFiveCoplanarPointsSP3(points[0], points[1], points[2], points[3], points[4], nullptr, found),
              -1);
    EXPECT_EQ(MKGetConicByFiveCoplanarPoints3(points[0], nullptr, points[2], points[3], points[4], found), -1);
    EXPECT_EQ(MKGetConicByFiveCoplanarPoints3(points[0], points[1], points[2], points[3], points[4], nullptr), -1);
    // Five points on one line span no plane.
    for (int k = 1; k < 5; ++k)
        *mk::mk_cast<Point3>(points[k]) = point3(k, 0, 0, 1);
    EXPECT_EQ(MKGetConicByFiveCoplanarPoints3(points[0], points[1], points[2], points[3], points[4], found), 0);

    for (sMKPoint3* x : points)
        MKDestroyPoint3(x);
    MKDestroyPlane3(up);
    MKDestroyPlane3(down);
    for (sMKConic3* x : {found, upward, downward})
        MKDestroyConic3(x);
}

TEST_F(FivePointExports, PlaneExportsAndBadHandles)
{
    sMKPoint2* points[5];
    const double coordinates[5][3] = {{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}, {0.6, 0.8, 1}};
    for (int k = 0; k < 5; ++k) {
        points[k] = MKCreatePoint2();
        *mk::mk_cast<Point2>(points[k]) = point2(coordinates[k][0], coordinates[k][1], coordinates[k][2]);
    }
    sMKConic2* conic = MKCreateConic2();
    EXPECT_EQ(MKGetConicByFivePoints2(points[0], points[1], points[2], points[3], points[4], conic), 1);
    EXPECT_EQ(MKGetConicByFivePoints2(points[0], points[1], points[2], points[3], points[0], conic), 0);
    EXPECT_EQ(MKGetConicByFivePoints2(points[0], points[1], points[2], points[3], nullptr, conic), -1);
    EXPECT_EQ(MKGetConicByFiveLines2(nullptr, nullptr, nullptr, nullptr, nullptr, conic), -1);
    EXPECT_EQ(MKGetConicByFiveCoplanarLinesSP3(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    sMKLine3* lines[5];
    for (int k = 0; k < 5; ++k) {
        lines[k] = MKCreateLine3();
        *mk::mk_cast<QS::Line3>(lines[k]) = tangentOfCircle3(1.2 * k);
    }
    sMKConic3* space = MKCreateConic3();
    EXPECT_EQ(MKGetConicByFiveCoplanarLines3(lines[0], lines[1], lines[2], lines[3], lines[4], space), 1);
    EXPECT_EQ(MKGetConicByFiveCoplanarLines3(lines[0], lines[0], lines[2], lines[3], lines[4], space), 0);
    for (sMKLine3* x : lines)
        MKDestroyLine3(x);
    MKDestroyConic3(space);
    for (sMKPoint2* x : points)
        MKDestroyPoint2(x);
    MKDestroyConic2(conic);
}
