/*
 * Checks the queries that relate points, lines and planes to conics and quadrics: lying on a
 * conic, polars and poles, and intersection points. The conics come from the support header's
 * builders; several tests then overwrite only the kind or one matrix entry, so an answer can be
 * traced to the field that decides it. The intersection queries return a count and fill two output
 * points, so tests preload the outputs with nines to see which were written. The last test repeats
 * some queries through the exported handle functions, where bad handles and negative codes become
 * -1.
 */
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/linear-constructions.h"
#include "linear/linear-measures.h"

using namespace conic_test;
using linear_test::line3;
using linear_test::plane3;
using linear_test::point2;
using linear_test::point3;
using LS = mk::LinearSystems;

namespace {

// The homogeneous numbers come back as stored, without dividing by the weight, so exact comparison
// with the preloaded nines works; affine comparisons are left to sameAffinePoint.
Vec4 coordinatesOf(const QS::Point3& point) { return {point.x, point.y, point.z, point.w}; }
Vec3 coordinatesOf(const QS::Point2& point) { return {point.x, point.y, point.w}; }

// The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be used
// in a function that returns one. If the two points span no line, the failure is recorded and the
// line is still returned.
LS::Line2 line2(const QS::Point2& a, const QS::Point2& b)
{
    LS::Line2 line;
    EXPECT_TRUE(LS::lineByTwoPoints(a, b, line, p));
    return line;
}

// x² − y² = w² in the plane z = h, through (1, 0), (−1, 0) and (5/3, 4/3).
Conic3 hyperbola(double h)
{
    // The row and column of z are zero, so the same form serves for every height h and only the
    // three points fix the plane. The third point is (5/3, 4/3, h) with weight 3: 5² − 4² = 9 =
    // 3².
    const Matrix4 S = {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -1}}};
    return section({{{1, 0, h, 1}, {-1, 0, h, 1}, {5, 4, 3 * h, 3}}}, S);
}

} // namespace

class ConicIncidence : public StartedKernel {};

// The tests read the conic's matrix alone, whatever the kind; a space conic's frame coordinates
// ignore the point's distance from the plane.
TEST_F(ConicIncidence, PointsOnConics)
{
    // (3, 4, 5) is (0.6, 0.8) with weight 5: 9 + 16 − 25 = 0. The point (0.6, 0.6) leaves 0.72 − 1
    // = −0.28 and is off.
    Conic2 plane = unitCircle2();
    EXPECT_TRUE(QS::isPointOnConic(point2(0.6, -0.8, 1), plane, p));
    EXPECT_TRUE(QS::isPointOnConic(point2(3, 4, 5), plane, p));
    EXPECT_FALSE(QS::isPointOnConic(point2(0.6, 0.6, 1), plane, p));
    // The matrix is still the unit circle's, so (1, 0) must stay on the conic although the kind
    // has changed.
    plane.kind = 7;
    EXPECT_TRUE(QS::isPointOnConic(point2(1, 0, 1), plane, p));

    // Centre (0, 0, 1) and radius 1. The last point tried is (0.6, 0.8, 1, 1) plus 3 times (0, 0,
    // 1, −1), which changes only its fourth frame coordinate, the one the test ignores.
    Conic3 space = circle3(0, 0, 1, 1);
    EXPECT_TRUE(QS::isPointOnConic(point3(0.6, 0.8, 1, 1), space, p));
    EXPECT_FALSE(QS::isPointOnConic(point3(0.5, 0.5, 1, 1), space, p));
    // The frame's fourth column is the plane's coefficients (0, 0, 1, −1), up to scale.
    EXPECT_TRUE(QS::isPointOnConic(point3(0.6, 0.8, 1 + 3, 1 - 3), space, p)) << "off the plane";
    space.kind = QS::kDoubleLine;
    EXPECT_TRUE(QS::isPointOnConic(point3(0.6, 0.8, 1, 1), space, p));
}

// The polar of (2, 0) about the unit circle is x = 1/2, whose pole is (2, 0) again; degenerate
// conics have neither.
TEST_F(ConicIncidence, PolarsInThePlane)
{
    // The point is (2, 0) written with weight 2. The matrix diag(1, 1, −1) takes (4, 0, 2) to (4,
    // 0, −2), a positive multiple of (2, 0, −1), so the sign of the coefficients is checked too.
    Conic2 circle = unitCircle2();
    LS::Line2 polar;
    ASSERT_TRUE(QS::polarLineByPointAndConic(point2(4, 0, 2), circle, polar, p));
    EXPECT_TRUE(linear_test::positiveMultiple(std::array<double, 3>{polar.coefficients[0], polar.coefficients[1],
                                                                    polar.coefficients[2]},
                                              {2, 0, -1}));
    // A line carries points as well as coefficients, and the two must agree: 2x − w = 0 is x = 1/2
    // in homogeneous form. The weights must also not be negative.
    for (const auto& point : polar.points) {
        EXPECT_GE(point[2], 0);
        EXPECT_NEAR(2 * point[0] - point[2], 0, 1e-15);
    }
    QS::Point2 pole;
    ASSERT_TRUE(QS::polarPointByLineAndConic(polar, circle, pole, p));
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(pole), {2, 0, 1}));

    // Only the kind changes and the matrix stays invertible, so both refusals come from the kind
    // and not from a failed inversion.
    circle.kind = QS::kLinePair;
    EXPECT_FALSE(QS::polarLineByPointAndConic(point2(2, 0, 1), circle, polar, p));
    EXPECT_FALSE(QS::polarPointByLineAndConic(polar, circle, pole, p));
}

// In space the same polar lies in the conic's plane z = 1; a point or line off that plane has no
// polar and no pole. The polar of a point of the conic is its tangent, which meets it once.
TEST_F(ConicIncidence, PolarsInSpace)
{
    const Conic3 circle = circle3(0, 0, 1, 1);
    LS::Line3 polar;
    ASSERT_TRUE(QS::polarLineByPointAndConic(point3(2, 0, 1, 1), circle, polar, p));
    // Two distinct points fix a line, so these two prove that the polar is x = 1/2 within z = 1.
    for (const auto& x : {point3(0.5, 0, 1, 1), point3(0.5, 7, 1, 1)})
        EXPECT_TRUE(LS::isPointOnLine(x, polar, p));
    QS::Point3 pole;
    ASSERT_TRUE(QS::polarPointByLineAndConic(polar, circle, pole, p));
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(pole), {2, 0, 1, 1}));

    // The point is half a unit above the plane z = 1. The line in the next check starts in the
    // plane at (0.5, 0, 1) but climbs to z = 2, so sharing one point with the plane is not enough.
    EXPECT_FALSE(QS::polarLineByPointAndConic(point3(2, 0, 1.5, 1), circle, polar, p));
    EXPECT_FALSE(QS::polarPointByLineAndConic(line3(point3(0.5, 0, 1, 1), point3(0.5, 1, 2, 1)), circle, pole, p));

    LS::Line3 tangent;
    ASSERT_TRUE(QS::polarLineByPointAndConic(point3(0.6, 0.8, 1, 1), circle, tangent, p));
    // The nines show which outputs are written: a tangent fills the first and must leave the
    // second alone.
    QS::Point3 first = point3(9, 9, 9, 9), second = first;
    EXPECT_EQ(QS::getPointsByLineAndConic(tangent, circle, first, second, p), 1);
    // The tolerance is wider because a tangent's two roots coincide, and a rounding error of about
    // 1e-16 under the square root moves the root by about 1e-8.
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), {0.6, 0.8, 1, 1}, 1e-7));
    EXPECT_EQ(coordinatesOf(second), (Vec4{9, 9, 9, 9}));
}

// The polar plane of (2, 0, 0) about the unit sphere is x = 1/2 and its pole is (2, 0, 0); a pair
// of planes has no polar plane.
TEST_F(ConicIncidence, PolarsOfQuadrics)
{
    Quadric3 ball = sphere({0, 0, 0}, 1);
    LS::Plane3 polar;
    ASSERT_TRUE(QS::polarPlaneByPointAndQuadric(point3(2, 0, 0, 1), ball, polar, p));
    EXPECT_TRUE(linear_test::positiveMultiple(
        std::array<double, 4>{polar.coefficients[0], polar.coefficients[1], polar.coefficients[2],
                              polar.coefficients[3]},
        {2, 0, 0, -1}));
    // Twice x minus the weight vanishes on x = 1/2. A zero vector would satisfy that as well, so
    // the sum of absolute values rules it out.
    for (const auto& point : polar.points) {
        EXPECT_NEAR(2 * point[0] - point[3], 0, 1e-15) << "its points are rebuilt on it";
        EXPECT_GT(std::fabs(point[0]) + std::fabs(point[1]) + std::fabs(point[2]) + std::fabs(point[3]), 0.5);
    }
    QS::Point3 pole;
    ASSERT_TRUE(QS::polarPointByPlaneAndQuadric(polar, ball, pole, p));
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(pole), {2, 0, 0, 1}));

    // From here the kind is changed while the sphere's matrix stays, so the next two refusals
    // depend on the kind alone.
    ball.kind = QS::kPlanePair;
    EXPECT_FALSE(QS::polarPlaneByPointAndQuadric(point3(2, 0, 0, 1), ball, polar, p));
    ball.kind = QS::kCone;
    EXPECT_FALSE(QS::polarPointByPlaneAndQuadric(polar, ball, pole, p)) << "only spheres have poles";
    // The sphere is rebuilt to get its kind back. With the kind accepted, it is the matrix that
    // has to make the pole fail.
    ball = sphere({0, 0, 0}, 1);
    ball.matrix[3][3] = 0; // the cone x² + y² + z² = 0: its matrix is singular
    EXPECT_FALSE(QS::polarPointByPlaneAndQuadric(polar, ball, pole, p));
}

// A secant's points come in the order of the line's chart, whichever way the line runs.
TEST_F(ConicIncidence, LineAndPlaneConic)
{
    const Conic2 circle = unitCircle2();
    struct Case {
        QS::Point2 a, b;
        std::vector<Vec3> expected;
    };
    // The second and third cases are one line run both ways, and the expected points swap with it.
    // In the last two the second point has weight 0, a direction along x, so the lines are y = −3
    // and y = 2, which miss the circle on either side.
    const Case cases[] = {
        {point2(-2, 1, 1), point2(2, 1, 1), {{0, 1, 1}}},
        {point2(-2, 0, 1), point2(2, 0, 1), {{-1, 0, 1}, {1, 0, 1}}},
        {point2(2, 0, 1), point2(-2, 0, 1), {{1, 0, 1}, {-1, 0, 1}}},
        {point2(0, -3, 1), point2(1, 0, 0), {}},
        {point2(0, 2, 1), point2(1, 0, 0), {}},
    };
    for (const Case& c : cases) {
        QS::Point2 first = point2(9, 9, 9), second = first;
        const int count = QS::getPointsByLineAndConic(line2(c.a, c.b), circle, first, second, p);
        // This has to stop the test on a mismatch, since the count is used below to decide which
        // entries of expected are read.
        ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.a.x << ", " << c.a.y;
        if (count >= 1) {
            EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), c.expected[0], 1e-7));
        }
        if (count == 2)
            EXPECT_TRUE(sameAffinePoint(coordinatesOf(second), c.expected[1]));
        else
            EXPECT_EQ(coordinatesOf(second), (Vec3{9, 9, 9})) << "the second output is not written";
    }
    // Only circles, ellipses and other proper conics are cut in the plane; a line pair is answered
    // with a negative code, which stays distinct from 0 for no points.
    Conic2 pair = circle;
    pair.kind = QS::kLinePair;
    QS::Point2 first, second;
    EXPECT_EQ(QS::getPointsByLineAndConic(line2(point2(0, 0, 1), point2(1, 0, 1)), pair, first, second, p), -1);
}

// A line in the conic's plane is cut as in the plane case, giving its points in the order the line
// runs. A line that crosses the plane has one candidate, the crossing point, which counts only if
// it lies on the conic.
TEST_F(ConicIncidence, LineAndSpaceConic)
{
    const Conic3 circle = circle3(0, 0, 1, 1);
    struct Case {
        LS::Line3 line;
        std::vector<Vec4> expected;
    };
    // The third line runs along (0.6, 0.8) through the centre and so meets the circle at −1 and
    // then +1 times that direction. The last two are vertical: one pierces z = 1 at (0.6, 0.8), on
    // the circle, the other at (0, 0.8), inside it, where 0.64 < 1.
    const Case cases[] = {
        {line3(point3(-2, 0, 1, 1), point3(2, 0, 1, 1)), {{-1, 0, 1, 1}, {1, 0, 1, 1}}},
        {line3(point3(2, 0, 1, 1), point3(-2, 0, 1, 1)), {{1, 0, 1, 1}, {-1, 0, 1, 1}}},
        {line3(point3(0, 0, 1, 1), point3(3, 4, 1, 1)), {{-0.6, -0.8, 1, 1}, {0.6, 0.8, 1, 1}}},
        {line3(point3(-2, 3, 1, 1), point3(2, 3, 1, 1)), {}},
        {line3(point3(0.6, 0.8, 0, 1), point3(0.6, 0.8, 5, 1)), {{0.6, 0.8, 1, 1}}},
        {line3(point3(0, 0.8, 0, 1), point3(0, 0.8, 5, 1)), {}},
    };
    for (const Case& c : cases) {
        QS::Point3 first = point3(9, 9, 9, 9), second = first;
        const int count = QS::getPointsByLineAndConic(c.line, circle, first, second, p);
        ASSERT_EQ(count, static_cast<int>(c.expected.size()));
        if (count >= 1) {
            EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), c.expected[0]));
        }
        if (count == 2)
            EXPECT_TRUE(sameAffinePoint(coordinatesOf(second), c.expected[1]));
        else
            EXPECT_EQ(coordinatesOf(second), (Vec4{9, 9, 9, 9}));
    }
}

// The pair of lines P0P1 and P0P2 and the line P0P1 of the circle's frame.
TEST_F(ConicIncidence, LineAndDegenerateSpaceConics)
{
    Conic3 pair = circle3(0, 0, 1, 1); // P0 (1, 0), P1 (0, 1), P2 (−1, 0) in z = 1
    pair.kind = QS::kLinePair;
    QS::Point3 first, second;
    // The line x = 0.5 runs upwards in y. It meets P0P2, which is y = 0, at (0.5, 0) and then
    // P0P1, which is x + y = 1, at (0.5, 0.5).
    const LS::Line3 across = line3(point3(0.5, -1, 1, 1), point3(0.5, 1, 1, 1));
    ASSERT_EQ(QS::getPointsByLineAndConic(across, pair, first, second, p), 2);
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), {0.5, 0, 1, 1}));
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(second), {0.5, 0.5, 1, 1}));

    // With the kind of a double line the same frame stands for P0P1 alone, so the crossing at y =
    // 0 disappears and one point remains.
    Conic3 line = pair;
    line.kind = QS::kDoubleLine;
    ASSERT_EQ(QS::getPointsByLineAndConic(across, line, first, second, p), 1);
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), {0.5, 0.5, 1, 1}));

    // A kind the query does not handle gives a negative code. Only the sign is checked, not the
    // particular value.
    line.kind = 3;
    EXPECT_LT(QS::getPointsByLineAndConic(across, line, first, second, p), 0);
}

// The sphere has centre (1, 0, 0) and radius 2, so it cuts the x axis at 3 and −1. The line runs
// from 5 towards 4, which puts 3 first. The line y = 2 touches at (1, 2, 0) and y = 3 passes
// outside.
TEST_F(ConicIncidence, LineAndSphere)
{
    const Quadric3 ball = sphere({1, 0, 0}, 2);
    QS::Point3 first, second;
    ASSERT_EQ(QS::getPointsByLineAndQuadric(line3(point3(5, 0, 0, 1), point3(4, 0, 0, 1)), ball, first, second, p), 2);
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), {3, 0, 0, 1}));
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(second), {-1, 0, 0, 1}));
    EXPECT_EQ(QS::getPointsByLineAndQuadric(line3(point3(0, 2, 0, 1), point3(1, 2, 0, 1)), ball, first, second, p), 1);
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(first), {1, 2, 0, 1}, 1e-7));
    EXPECT_EQ(QS::getPointsByLineAndQuadric(line3(point3(0, 3, 0, 1), point3(1, 3, 0, 1)), ball, first, second, p), 0);
}

// A plane parallel to a hyperbola's meets it only at infinity, where a plane cuts no point of
// the conic; so does the conic's own plane, either way round. A crossing plane cuts two.
TEST_F(ConicIncidence, PlaneAndSpaceConic)
{
    // Both conics lie in z = 0. The hyperbola has real points on its plane's line at infinity, in
    // the directions of its asymptotes, while the circle has none, yet both must answer 0.
    for (const Conic3& conic : {hyperbola(0), circle3(0, 0, 0, 1)}) {
        QS::Point3 first = point3(9, 9, 9, 9), second = first;
        // The first two planes are the conic's own with its normal either way; the others are the
        // parallels z = 1 and z = −3.
        for (const LS::Plane3& plane : {plane3(0, 0, 1, 0), plane3(0, 0, -2, 0), plane3(0, 0, 1, -1),
                                        plane3(0, 0, 1, 3)}) {
            EXPECT_EQ(QS::getPointsByPlaneAndConic(plane, conic, first, second, p), 0) << plane.coefficients[3];
            EXPECT_EQ(coordinatesOf(first), (Vec4{9, 9, 9, 9}));
        }
    }
    QS::Point3 first, second;
    // At x = 3 the hyperbola x² − y² = 1 has y² = 8. The absolute value accepts the two points in
    // either order.
    ASSERT_EQ(QS::getPointsByPlaneAndConic(plane3(1, 0, 0, -3), hyperbola(0), first, second, p), 2);
    for (const auto& point : {first, second}) {
        const Vec4 x = affine(coordinatesOf(point));
        EXPECT_NEAR(x[0], 3, 1e-12);
        EXPECT_NEAR(std::fabs(x[1]), std::sqrt(8.0), 1e-12);
    }
}

// The exported forms answer -1 for every negative code and for bad handles.
TEST_F(ConicIncidence, ExportedFailures)
{
    sMKConic2* conic = MKCreateConic2();
    *mk::mk_cast<Conic2>(conic) = unitCircle2();
    // Changing only the kind makes the internal query fail with a negative code while all the
    // handles are good, so the −1 below is the translated code.
    mk::mk_cast<Conic2>(conic)->kind = QS::kDoubleLine;
    sMKLine2* line = MKCreateLine2();
    // The coefficients describe the line y = 0, which cuts the unit circle twice once the proper
    // kind is restored.
    const double abc[3] = {0, 1, 0};
    MKSetLineDoubleCoordinates2(abc, line);
    sMKPoint2 *first = MKCreatePoint2(), *second = MKCreatePoint2();
    EXPECT_EQ(MKGetPointsByLineAndConic2(line, conic, first, second), -1);
    // A pole that does not exist is answered with 0, unlike the intersection above, whose failure
    // is −1.
    EXPECT_EQ(MKGetPolarPointByLineAndConic2(line, conic, first), 0);
    EXPECT_EQ(MKIsPointOnConic2(first, nullptr), -1);
    mk::mk_cast<Conic2>(conic)->kind = QS::kProperConic;
    EXPECT_EQ(MKGetPointsByLineAndConic2(line, conic, first, second), 2);
    // A missing output handle is refused too, even though the same line and conic have just given
    // two points.
    EXPECT_EQ(MKGetPointsByLineAndConic2(line, conic, first, nullptr), -1);

    sMKConic3* circle = MKCreateConic3();
    *mk::mk_cast<Conic3>(circle) = circle3(0, 0, 0, 1);
    sMKPoint3 *a = MKCreatePoint3(), *b = MKCreatePoint3();
    // The inputs are valid circles and only the first output is null, so the −1 is for the output
    // handle.
    EXPECT_EQ(MKGetPointsByTwoCoplanarCircles3(circle, circle, nullptr, b), -1);
    EXPECT_EQ(MKGetPointsByPlaneAndConic3(nullptr, circle, a, b), -1);

    // The test owns what it created. Its checks are all EXPECTs, so a failed one still lets these
    // releases run.
    MKDestroyConic2(conic);
    MKDestroyLine2(line);
    MKDestroyPoint2(first);
    MKDestroyPoint2(second);
    MKDestroyConic3(circle);
    MKDestroyPoint3(a);
    MKDestroyPoint3(b);
}
