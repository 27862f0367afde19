/*
 * Checks the functions that build plane and space transformations from points, vectors, lines,
 * planes and numbers. They answer 1 when the map exists, 0 when the geometry leaves it undefined,
 * and -1 when a handle is null or of the wrong kind. Small cases with images worked out by hand
 * come first, then the 0 and -1 answers, then properties that must hold for random input, such as
 * fixed points, kept distances and the sign of the determinant. The helpers apply a matrix to
 * homogeneous coordinates and turn the results into ordinary distances and vectors.
 */
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-transformations.h"
#include "transformations/transformation-test-support.h"

using namespace transformation_test;

namespace {

// Returns homogeneous coordinates just as the matrix gives them. Their weight need not be 1, so
// lengths and directions are taken through distance and difference, which divide by it.
std::array<double, 4> imageOf(const Transfo3& t, const std::array<double, 4>& x)
{
    return map<4>(t.matrix, x);
}

std::array<double, 3> imageOf(const Transfo2& t, const std::array<double, 3>& x)
{
    return map<3>(t.matrix, x);
}

// Divides by the weight, which must not be zero: (2, 4, 6, 2) becomes (1, 2, 3, 1). Points at
// infinity cannot go through here, nor through the two functions below that use it.
std::array<double, 4> affine(const std::array<double, 4>& x)
{
    return {x[0] / x[3], x[1] / x[3], x[2] / x[3], 1};
}

// Ordinary distance, the same whatever weights the two points carry.
double distance(const std::array<double, 4>& a, const std::array<double, 4>& b)
{
    const auto x = affine(a), y = affine(b);
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

// The vector from b to a, in that order; the orientation tests below depend on it.
std::array<double, 3> difference(const std::array<double, 4>& a, const std::array<double, 4>& b)
{
    const auto x = affine(a), y = affine(b);
    return {x[0] - y[0], x[1] - y[1], x[2] - y[2]};
}

// Right-handed: the x direction times the y direction gives the z direction. The tests read the
// sense of a turn from this sign.
std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Determinant of the leading 3 by 3 block, with ld elements from the start of one line of the
// matrix to the next. For ld 4 it uses elements 0 to 2, 4 to 6 and 8 to 10. Rows and columns may
// be exchanged without changing the result. The block is not divided by the weight element, so the
// expected values below suit matrices that hold 1 there.
double determinant3(const double* m, int ld)
{
    return m[0] * (m[1 + ld] * m[2 + 2 * ld] - m[2 + ld] * m[1 + 2 * ld]) -
        m[ld] * (m[1] * m[2 + 2 * ld] - m[2] * m[1 + 2 * ld]) + m[2 * ld] * (m[1] * m[2 + ld] - m[2] * m[1 + ld]);
}

// The axis through the origin along z, stored with direction (0, 0, 1).
Line3 zAxis()
{
    return lineWithPlucker({0, 0, 1, 0, 0, 0});
}

// The angle is in degrees. About the z axis with 90, direct takes (1, 0, 0) to (0, 1, 0), and its
// opposite takes it to (0, -1, 0). An unexpected answer is reported but does not stop the caller,
// which goes on with whatever out holds.
Line3 rotate(const Line3& axis, double degrees, bool direct, Transfo3& out, int expected = 1)
{
    mk::Real angle = makeReal(degrees);
    Line3 copy = axis;
    EXPECT_EQ(
        MKGetRotationByAxisAndAngle3(handle<sMKLine3>(copy), handle<sMKReal>(angle), direct, handle<sMKTransfo3>(out)),
        expected);
    return copy;
}

} // namespace

// One matrix is used again and again here, so each builder must overwrite what the one before left
// in it.
TEST(TransformationConstructions, ExamplesOfEachKind)
{
    Transfo3 t;

    // The coefficients say 2x - 4 = 0, the plane x = 2. A mirror in it sends x to 4 - x, so 0 goes
    // to 4, while y and z stay.
    Plane3 mirror = planeWithCoefficients(2, 0, 0, -4);
    EXPECT_EQ(MKGetPlaneReflectionByPlane3(handle<sMKPlane3>(mirror), handle<sMKTransfo3>(t)), 1);
    EXPECT_TRUE(proportional(imageOf(t, {0, 5, 7, 1}), {4, 5, 7, 1}));

    rotate(zAxis(), 90, true, t);
    EXPECT_TRUE(near(imageOf(t, {1, 0, 0, 1}), {0, 1, 0, 1}, 1e-15));
    rotate(zAxis(), 90, false, t);
    EXPECT_TRUE(near(imageOf(t, {1, 0, 0, 1}), {0, -1, 0, 1}, 1e-15));

    // Half-turn about the vertical line through (1, 0, 0).
    Line3 vertical = lineThrough(makePoint(1, 0, 0, 1), makePoint(1, 0, 1, 1));
    // About the vertical through x = 1, y = 0, the half-turn sends x to 2 - x and y to -y: 2 goes
    // to 0 and the height 5 stays.
    EXPECT_EQ(MKGetLineReflectionByAxis3(handle<sMKLine3>(vertical), handle<sMKTransfo3>(t)), 1);
    EXPECT_TRUE(proportional(imageOf(t, {2, 0, 5, 1}), {0, 0, 5, 1}));

    // With weight 2, (2, 4, 6) is the same point as (1, 2, 3), so the translation is by zero. Its
    // matrix must be the exact identity, with nothing left of the half-turn before it.
    Point3 from = makePoint(1, 2, 3, 1), to = makePoint(2, 4, 6, 2);
    EXPECT_EQ(MKGetTranslationByTwoPoints3(handle<sMKPoint3>(from), handle<sMKPoint3>(to), handle<sMKTransfo3>(t)), 1);
    EXPECT_EQ(values(t), (std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    Point3 center = makePoint(1, 1, 1, 1);
    mk::Real two = makeReal(2);
    EXPECT_EQ(MKGetDilationByCenterAndFactor3(handle<sMKPoint3>(center), handle<sMKReal>(two), handle<sMKTransfo3>(t)),
              1);
    // The centre plus twice the offset from it: 1 + 2 * (0 - 1) = -1 on each axis.
    EXPECT_TRUE(near(imageOf(t, {0, 0, 0, 1}), {-1, -1, -1, 1}));

    Transfo2 t2;
    // Stands for the point (1, 2). The origin then goes to 1 + 2 * (0 - 1) = -1 and 2 + 2 * (0 -
    // 2) = -2; without the division by the weight it would land elsewhere.
    Point2 center2 = makePoint(2, 4, 2);
    EXPECT_EQ(
        MKGetDilationByCenterAndFactor2(handle<sMKPoint2>(center2), handle<sMKReal>(two), handle<sMKTransfo2>(t2)), 1);
    EXPECT_TRUE(near(imageOf(t2, {0, 0, 1}), {-1, -2, 1}));
    Vector2 v2;
    v2.x = 3;
    v2.y = -1;
    EXPECT_EQ(MKGetTranslationByVector2(handle<sMKVector2>(v2), handle<sMKTransfo2>(t2)), 1);
    EXPECT_TRUE(near(imageOf(t2, {1, 1, 1}), {4, 0, 1}));
    // The second point is (3, 1) once divided by its weight, so the translation is by (2, 0).
    Point2 a2 = makePoint(1, 1, 1), b2 = makePoint(6, 2, 2);
    EXPECT_EQ(MKGetTranslationByTwoPoints2(handle<sMKPoint2>(a2), handle<sMKPoint2>(b2), handle<sMKTransfo2>(t2)), 1);
    EXPECT_TRUE(near(imageOf(t2, {0, 0, 1}), {2, 0, 1}));
    Vector3 v3;
    v3.x = 3;
    v3.y = 0;
    v3.z = 4;
    EXPECT_EQ(MKGetTranslationByVector3(handle<sMKVector3>(v3), handle<sMKTransfo3>(t)), 1);
    EXPECT_TRUE(near(imageOf(t, {1, 1, 1, 1}), {4, 1, 5, 1}));
}

TEST(TransformationConstructions, DilationByMinusOneIsTheCentralSymmetry)
{
    RandomPoints random(17);
    for (int trial = 0; trial < 10; ++trial) {
        Point3 center = random.point3();
        // With this weight the centre lies at twice the stored coordinates. A builder that
        // overlooked the weight would not leave the centre fixed, which the last check of the loop
        // would show.
        center.w = 0.5;
        mk::Real minusOne = makeReal(-1);
        Transfo3 dilation, symmetry;
        ASSERT_EQ(MKGetDilationByCenterAndFactor3(handle<sMKPoint3>(center), handle<sMKReal>(minusOne),
                                                  handle<sMKTransfo3>(dilation)),
                  1);
        ASSERT_EQ(MKGetPointReflectionByCenter3(handle<sMKPoint3>(center), handle<sMKTransfo3>(symmetry)), 1);
        // Compared element by element and not up to a factor, so both builders must also agree on
        // the scale of the matrix.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(dilation.matrix[i], symmetry.matrix[i], 1e-14);
        EXPECT_TRUE(near(imageOf(symmetry, coordinates(center)), coordinates(center)));
    }
}

// All handles here are good and only the geometry fails, which is what tells the answer 0 from -1.
TEST(TransformationConstructions, UndefinedCasesAnswerZero)
{
    Transfo2 t2;
    Transfo3 t3;
    auto* out2 = handle<sMKTransfo2>(t2);
    auto* out3 = handle<sMKTransfo3>(t3);
    // A weight of 1e-13 is not zero, yet it must be treated as such: the point counts as lying at
    // infinity.
    Point3 finite = makePoint(1, 2, 3, 1), atInfinity = makePoint(1, 2, 3, 0), nearInfinity = makePoint(1, 2, 3, 1e-13);
    Point2 finite2 = makePoint(1, 2, 1), atInfinity2 = makePoint(1, 2, 0);
    Point3 onAxis = makePoint(0, 0, 4, 1);
    mk::Real zero = makeReal(0), tiny = makeReal(1e-13), two = makeReal(2);
    // All three coefficients of the normal are zero, so no finite point satisfies the equation.
    Plane3 planeAtInfinity = planeWithCoefficients(0, 0, 0, 1);
    // The first three numbers are the direction, as in zAxis. Here they are zero, so the line has
    // no direction to turn about.
    Line3 lineAtInfinity = lineWithPlucker({0, 0, 0, 0, 0, 1});
    Line3 axis = zAxis();
    // The three points lie on one line, so they span no plane.
    Point3 flat[3] = {makePoint(0, 0, 0, 1), makePoint(1, 1, 1, 1), makePoint(2, 2, 2, 1)};
    Point3 good[3] = {makePoint(0, 0, 0, 1), makePoint(1, 0, 0, 1), makePoint(0, 1, 0, 1)};
    // The first two are one and the same point, written with the weights 1 and 2; a comparison of
    // raw coordinates would not see it.
    Point3 repeated[3] = {makePoint(0, 0, 0, 1), makePoint(0, 0, 0, 2), makePoint(0, 1, 0, 1)};
    Point3 infinite[3] = {makePoint(0, 0, 0, 1), makePoint(1, 0, 0, 0), makePoint(0, 1, 0, 1)};
    // The array returned is a temporary. Its data() pointer stays valid until the end of the full
    // expression, which covers the call it is passed to.
    auto handles = [](Point3* points) {
        return std::array<const sMKPoint3*, 3>{handle<sMKPoint3>(points[0]), handle<sMKPoint3>(points[1]),
                                               handle<sMKPoint3>(points[2])};
    };
    // ex and ey lie at infinity, which the four-point map allows. The cases that use them fail
    // because three of the points are on one line.
    Point2 origin = makePoint(0, 0, 1), ex = makePoint(1, 0, 0), ey = makePoint(0, 1, 0), unit = makePoint(1, 1, 1);
    Point2 onX = makePoint(2, 0, 1), onDiagonal = makePoint(3, 3, 1);

    // The calls are stored and run later, each under its own name in the failure message. They
    // capture by reference, so the objects above must outlive the list.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"translation 3, point at infinity",
         [&] { return MKGetTranslationByTwoPoints3(handle<sMKPoint3>(finite), handle<sMKPoint3>(atInfinity), out3); }},
        {"translation 3, weight below the tolerance",
         [&] {
             return MKGetTranslationByTwoPoints3(handle<sMKPoint3>(nearInfinity), handle<sMKPoint3>(finite), out3);
         }},
        {"translation 2, point at infinity",
         [&] {
             return MKGetTranslationByTwoPoints2(handle<sMKPoint2>(atInfinity2), handle<sMKPoint2>(finite2), out2);
         }},
        {"dilation 3, factor zero",
         [&] { return MKGetDilationByCenterAndFactor3(handle<sMKPoint3>(finite), handle<sMKReal>(zero), out3); }},
        {"dilation 3, factor below the tolerance",
         [&] { return MKGetDilationByCenterAndFactor3(handle<sMKPoint3>(finite), handle<sMKReal>(tiny), out3); }},
        {"dilation 3, centre at infinity",
         [&] { return MKGetDilationByCenterAndFactor3(handle<sMKPoint3>(atInfinity), handle<sMKReal>(two), out3); }},
        {"dilation 2, factor zero",
         [&] { return MKGetDilationByCenterAndFactor2(handle<sMKPoint2>(finite2), handle<sMKReal>(zero), out2); }},
        {"dilation 2, centre at infinity",
         [&] { return MKGetDilationByCenterAndFactor2(handle<sMKPoint2>(atInfinity2), handle<sMKReal>(two), out2); }},
        {"central symmetry, centre at infinity",
         [&] { return MKGetPointReflectionByCenter3(handle<sMKPoint3>(atInfinity), out3); }},
        {"mirror in the plane at infinity",
         [&] { return MKGetPlaneReflectionByPlane3(handle<sMKPlane3>(planeAtInfinity), out3); }},
        {"half-turn about a line at infinity",
         [&] { return MKGetLineReflectionByAxis3(handle<sMKLine3>(lineAtInfinity), out3); }},
        {"rotation about a line at infinity",
         [&] {
             return MKGetRotationByAxisAndAngle3(handle<sMKLine3>(lineAtInfinity), handle<sMKReal>(two), true, out3);
         }},
        {"rotation by points, from on the axis",
         [&] {
             // The point (0, 0, 4) is on the axis and so belongs to no particular half-plane:
             // there is nothing to turn from.
             return MKGetRotationByAxisAndPoints3(handle<sMKLine3>(axis), handle<sMKPoint3>(onAxis),
                                                  handle<sMKPoint3>(finite), out3);
         }},
        {"rotation by points, to at infinity",
         [&] {
             return MKGetRotationByAxisAndPoints3(handle<sMKLine3>(axis), handle<sMKPoint3>(finite),
                                                  handle<sMKPoint3>(atInfinity), out3);
         }},
        {"rotation by points, axis at infinity",
         [&] {
             return MKGetRotationByAxisAndPoints3(handle<sMKLine3>(lineAtInfinity), handle<sMKPoint3>(finite),
                                                  handle<sMKPoint3>(finite), out3);
         }},
        {"similitude onto a flat triangle",
         [&] { return MKGetSimilitudeByTwoTriangles3(handles(good).data(), handles(flat).data(), out3); }},
        {"similitude from a repeated point",
         [&] { return MKGetSimilitudeByTwoTriangles3(handles(repeated).data(), handles(good).data(), out3); }},
        {"similitude from a point at infinity",
         [&] { return MKGetSimilitudeByTwoTriangles3(handles(infinite).data(), handles(good).data(), out3); }},
        {"four points, first three collinear",
         [&] {
             // The origin, (2, 0) and the infinite point of the x direction are all on the x axis.
             return MKGetTransfoByFourPoints2(out2, handle<sMKPoint2>(origin), handle<sMKPoint2>(onX),
                                              handle<sMKPoint2>(ex), handle<sMKPoint2>(unit));
         }},
        {"four points, fourth on a line through two",
         [&] {
             // The first three points are in order; the fourth, (2, 0), is on the line through the
             // first two.
             return MKGetTransfoByFourPoints2(out2, handle<sMKPoint2>(origin), handle<sMKPoint2>(ex),
                                              handle<sMKPoint2>(ey), handle<sMKPoint2>(onX));
         }},
        {"four points, fourth on the diagonal line",
         [&] {
             // The fourth point, (3, 3), is on the line through the first and the third, the
             // origin and (1, 1).
             return MKGetTransfoByFourPoints2(out2, handle<sMKPoint2>(origin), handle<sMKPoint2>(ex),
                                              handle<sMKPoint2>(unit), handle<sMKPoint2>(onDiagonal));
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), 0);
    }

    // The translations by two points leave the identity behind.
    t3.matrix[5] = 9;
    // Element 5 is on the diagonal and has just been spoiled, so the identity must be written by
    // this very call, although it answers 0.
    ASSERT_EQ(MKGetTranslationByTwoPoints3(handle<sMKPoint3>(finite), handle<sMKPoint3>(atInfinity), out3), 0);
    // In a 4 by 4 matrix the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t3.matrix[i], i % 5 == 0 ? 1 : 0);
}

// A bad handle must be found before anything is written. This is stricter than the undefined
// cases, where a translation by two points still stores the identity.
TEST(TransformationConstructions, BadHandlesAnswerMinusOneWithoutEffect)
{
    // Filled with 9 throughout, a matrix that none of the calls below would produce, so any write
    // shows.
    Transfo2 t2 = makeTransfo<3>({9, 9, 9, 9, 9, 9, 9, 9, 9});
    Transfo3 t3 = makeTransfo<4>({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    auto* out2 = handle<sMKTransfo2>(t2);
    auto* out3 = handle<sMKTransfo3>(t3);
    Point3 point = makePoint(1, 2, 3, 1);
    Point2 point2 = makePoint(1, 2, 1);
    Vector3 vector;
    vector.x = vector.y = vector.z = 1;
    mk::Real real = makeReal(2);
    Line3 axis = zAxis();
    Plane3 plane = planeWithCoefficients(1, 0, 0, 0);
    auto* p3 = handle<sMKPoint3>(point);
    auto* p2 = handle<sMKPoint2>(point2);
    // A live object of the other dimension and not a stray pointer: the kernel has to recognise
    // its kind from the object itself.
    auto* wrongPoint3 = reinterpret_cast<sMKPoint3*>(p2);
    auto* wrongPoint2 = reinterpret_cast<sMKPoint2*>(p3);
    // Only the last entry is bad, so the check has to go through all three.
    const sMKPoint3* triangle[3] = {p3, p3, wrongPoint3};
    // The same point three times would be an undefined triangle, answer 0. Since -1 is expected,
    // the handles of both triangles must be checked before the geometry; the repeated points in
    // the four-point calls work the same way.
    const sMKPoint3* good[3] = {p3, p3, p3};

    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"translation 2", [&] { return MKGetTranslationByVector2(reinterpret_cast<sMKVector2*>(&vector), out2); }},
        {"translation 3",
         [&] { return MKGetTranslationByVector3(handle<sMKVector3>(vector), reinterpret_cast<sMKTransfo3*>(out2)); }},
        {"two points 2", [&] { return MKGetTranslationByTwoPoints2(p2, wrongPoint2, out2); }},
        {"two points 3", [&] { return MKGetTranslationByTwoPoints3(nullptr, p3, out3); }},
        {"dilation 2", [&] { return MKGetDilationByCenterAndFactor2(p2, reinterpret_cast<sMKReal*>(p2), out2); }},
        {"dilation 3", [&] { return MKGetDilationByCenterAndFactor3(p3, handle<sMKReal>(real), nullptr); }},
        {"central symmetry", [&] { return MKGetPointReflectionByCenter3(wrongPoint3, out3); }},
        {"mirror",
         [&] { return MKGetPlaneReflectionByPlane3(reinterpret_cast<sMKPlane3*>(handle<sMKLine3>(axis)), out3); }},
        {"half-turn",
         [&] { return MKGetLineReflectionByAxis3(reinterpret_cast<sMKLine3*>(handle<sMKPlane3>(plane)), out3); }},
        {"rotation by angle",
         [&] { return MKGetRotationByAxisAndAngle3(handle<sMKLine3>(axis), nullptr, true, out3); }},
        {"rotation by points",
         [&] { return MKGetRotationByAxisAndPoints3(handle<sMKLine3>(axis), p3, wrongPoint3, out3); }},
        {"similitude", [&] { return MKGetSimilitudeByTwoTriangles3(good, triangle, out3); }},
        {"four points", [&] { return MKGetTransfoByFourPoints2(out2, p2, p2, wrongPoint2, p2); }},
        {"four points out",
         [&] { return MKGetTransfoByFourPoints2(reinterpret_cast<sMKTransfo2*>(out3), p2, p2, p2, p2); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
        // Both matrices are examined after each call, so a write to the one that was not passed
        // would be noticed too.
        for (double x : t2.matrix)
            EXPECT_EQ(x, 9);
        for (double x : t3.matrix)
            EXPECT_EQ(x, 9);
    }
}

// Rotations and half-turns fix their axis, keep distances and turn the right way round.
TEST(TransformationConstructions, AxialMapsFixTheirAxisAndKeepDistances)
{
    RandomPoints random(23);
    for (int trial = 0; trial < 30; ++trial) {
        const Point3 a = random.point3(), b = random.point3();
        const Line3 axis = lineThrough(a, b);
        const double degrees = 72 * random.value();
        Transfo3 rotation, back, halfTurn;
        rotate(axis, degrees, true, rotation);
        // The same angle in the other sense, which has to undo the first rotation.
        rotate(axis, degrees, false, back);
        Line3 copy = axis;
        ASSERT_EQ(MKGetLineReflectionByAxis3(handle<sMKLine3>(copy), handle<sMKTransfo3>(halfTurn)), 1);

        for (const Transfo3* t : {&rotation, &halfTurn}) {
            // A linear map that fixes two points of a line and keeps distances fixes the whole
            // line. The comparison ignores a common factor, since a homogeneous point may come
            // back with another weight.
            EXPECT_TRUE(proportional(imageOf(*t, coordinates(a)), coordinates(a)));
            EXPECT_TRUE(proportional(imageOf(*t, coordinates(b)), coordinates(b)));
            // Mirrors keep distances too, but their determinant is -1; +1 leaves only proper
            // motions.
            EXPECT_NEAR(determinant3(t->matrix, 4), 1, 1e-12);
            const auto x = random.point3(), y = random.point3();
            EXPECT_NEAR(distance(imageOf(*t, coordinates(x)), imageOf(*t, coordinates(y))),
                        distance(coordinates(x), coordinates(y)), 1e-9);
        }
        const auto x = coordinates(random.point3());
        EXPECT_TRUE(near(imageOf(back, imageOf(rotation, x)), x));
        EXPECT_TRUE(near(imageOf(halfTurn, imageOf(halfTurn, x)), x));

        // Right-hand rule about the stored direction: (u × (x − p))·(x' − p) has the sign of sin.
        const std::array<double, 3> u = {axis.plucker[0], axis.plucker[1], axis.plucker[2]};
        const auto turned = imageOf(rotation, x);
        // For example, about the z axis with 90 degrees and x one unit along the x direction: u
        // times x is (0, 1, 0), the image is (0, 1, 0), and the product is 1, positive like the
        // sine.
        const double side = dot(cross(u, difference(x, coordinates(a))), difference(turned, coordinates(a)));
        const double sine = std::sin(degrees * std::numbers::pi / 180);
        // Near a multiple of 180 degrees the product is almost zero and rounding could decide its
        // sign, so these angles are left out.
        if (std::fabs(sine) > 1e-3) {
            EXPECT_EQ(side > 0, sine > 0);
        }
    }
}

TEST(TransformationConstructions, RotationByPointsTurnsOneHalfPlaneOntoTheOther)
{
    Transfo3 byPoints, byAngle;
    Line3 axis = zAxis();
    // The target is farther from the axis and higher than the start, at 3 and 7. Only its
    // half-plane counts, so the turn from the x side to the y side is plainly 90 degrees.
    Point3 from = makePoint(1, 0, 0, 1), to = makePoint(0, 3, 7, 1);
    ASSERT_EQ(MKGetRotationByAxisAndPoints3(handle<sMKLine3>(axis), handle<sMKPoint3>(from), handle<sMKPoint3>(to),
                                            handle<sMKTransfo3>(byPoints)),
              1);
    rotate(zAxis(), 90, true, byAngle);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(byPoints.matrix[i], byAngle.matrix[i], 1e-15);

    RandomPoints random(29);
    for (int trial = 0; trial < 30; ++trial) {
        const Point3 a = random.point3(), b = random.point3();
        Line3 line = lineThrough(a, b);
        Point3 x = random.point3(), y = random.point3();
        Transfo3 t;
        ASSERT_EQ(MKGetRotationByAxisAndPoints3(handle<sMKLine3>(line), handle<sMKPoint3>(x), handle<sMKPoint3>(y),
                                                handle<sMKTransfo3>(t)),
                  1);
        // The image of x lies in the half-plane of y: same normal to the plane (axis, y), and on
        // y's side of the axis.
        const auto ab = difference(coordinates(b), coordinates(a));
        const auto image = imageOf(t, coordinates(x));
        const auto toY = cross(ab, difference(coordinates(y), coordinates(a)));
        const auto toImage = cross(ab, difference(image, coordinates(a)));
        // The fourth value 0 only fits the normals to the four-number comparison. Their lengths
        // differ with the distances from the axis, hence a comparison up to a factor.
        const std::array<double, 4> n1 = {toY[0], toY[1], toY[2], 0}, n2 = {toImage[0], toImage[1], toImage[2], 0};
        EXPECT_TRUE(proportional(n1, n2));
        // Proportional normals would also allow the half-plane on the far side of the axis; the
        // positive product rules that out.
        EXPECT_GT(dot(toY, toImage), 0);
        EXPECT_NEAR(determinant3(t.matrix, 4), 1, 1e-12);
    }
}

TEST(TransformationConstructions, SimilitudeIsDirectAndMatchesTheTriangles)
{
    // Onto itself: no reflection at all, the identity.
    Point3 A[3] = {makePoint(0, 0, 0, 1), makePoint(2, 0, 0, 1), makePoint(1, 1, 0, 1)};
    const sMKPoint3* from[3] = {handle<sMKPoint3>(A[0]), handle<sMKPoint3>(A[1]), handle<sMKPoint3>(A[2])};
    Transfo3 t;
    ASSERT_EQ(MKGetSimilitudeByTwoTriangles3(from, from, handle<sMKTransfo3>(t)), 1);
    // Compared without tolerance: for two equal triangles the builder must give the exact
    // identity, with no rounding from steps that cancel.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t.matrix[i], i % 5 == 0 ? 1 : 0);

    // Onto its mirror image in the plane y = 0 through A0 and A1: the half-turn about A0A1.
    Point3 mirrored = makePoint(1, -1, 0, 1);
    // The first two vertices are shared, so the edge A0A1 stays in place and only the third vertex
    // has to move.
    const sMKPoint3* to[3] = {from[0], from[1], handle<sMKPoint3>(mirrored)};
    ASSERT_EQ(MKGetSimilitudeByTwoTriangles3(from, to, handle<sMKTransfo3>(t)), 1);
    EXPECT_TRUE(near(imageOf(t, {1, 1, 0, 1}), {1, -1, 0, 1}));
    // This point is off the plane of the triangle and tells the two candidates apart: the mirror
    // in y = 0 would leave it alone, the half-turn sends it below.
    EXPECT_TRUE(near(imageOf(t, {0, 0, 1, 1}), {0, 0, -1, 1}));

    RandomPoints random(31);
    for (int trial = 0; trial < 30; ++trial) {
        Point3 a[3] = {random.point3(), random.point3(), random.point3()};
        Point3 b[3] = {random.point3(), random.point3(), random.point3()};
        // This vertex lies at four times its stored coordinates, so the edge length and the scale
        // come out wrong if the weight is ignored.
        b[1].w = 0.25;
        const sMKPoint3* source[3] = {handle<sMKPoint3>(a[0]), handle<sMKPoint3>(a[1]), handle<sMKPoint3>(a[2])};
        const sMKPoint3* target[3] = {handle<sMKPoint3>(b[0]), handle<sMKPoint3>(b[1]), handle<sMKPoint3>(b[2])};
        ASSERT_EQ(MKGetSimilitudeByTwoTriangles3(source, target, handle<sMKTransfo3>(t)), 1);
        EXPECT_TRUE(near(imageOf(t, coordinates(a[0])), affine(coordinates(b[0]))));
        EXPECT_TRUE(near(imageOf(t, coordinates(a[1])), affine(coordinates(b[1]))));
        // The first edge alone fixes the scale, as both its ends must be met exactly.
        const double k =
            distance(coordinates(b[0]), coordinates(b[1])) / distance(coordinates(a[0]), coordinates(a[1]));
        // Lengths grow by k, so volumes grow by its cube: a factor of 2 gives 8. A positive sign
        // means that no reflection is left over. The tolerance grows with the cube because k
        // differs from trial to trial.
        EXPECT_NEAR(determinant3(t.matrix, 4), k * k * k, 1e-9 * k * k * k);
        // The third vertex goes into the half-plane of the target's third vertex.
        const auto edge = difference(coordinates(b[1]), coordinates(b[0]));
        // Two random triangles are seldom similar, so the third vertex cannot be expected to meet
        // its target. Its plane and side are compared through the normals on the target's first
        // edge.
        const auto target2 = cross(edge, difference(coordinates(b[2]), coordinates(b[0])));
        const auto image2 = cross(edge, difference(imageOf(t, coordinates(a[2])), coordinates(b[0])));
        EXPECT_TRUE(proportional(target2, image2));
        EXPECT_GT(dot(target2, image2), 0);
    }
}

TEST(TransformationConstructions, FourPointMapSendsThePointsToTheReferenceFrame)
{
    // These four are the reference frame itself: the origin, the infinite points of the x and y
    // directions, and (1, 1). The map must then be the identity, up to a common factor.
    Point2 p1 = makePoint(0, 0, 1), p2 = makePoint(1, 0, 0), p3 = makePoint(0, 1, 0), p4 = makePoint(1, 1, 1);
    Transfo2 t;
    ASSERT_EQ(MKGetTransfoByFourPoints2(handle<sMKTransfo2>(t), handle<sMKPoint2>(p1), handle<sMKPoint2>(p2),
                                        handle<sMKPoint2>(p3), handle<sMKPoint2>(p4)),
              1);
    EXPECT_TRUE(proportional(values(t), {1, 0, 0, 0, 1, 0, 0, 0, 1}));

    RandomPoints random(37);
    for (int trial = 0; trial < 50; ++trial) {
        Point2 q[4] = {random.point2(), random.point2(), random.point2(), random.point2()};
        // One of the points gets a special weight in turn. Since 3 and 4 have no common factor,
        // each of the four positions is at infinity once in any twelve trials: the first in trial
        // 0, the last in trial 3, the third in trial 6 and the second in trial 9.
        q[trial % 4].w = trial % 3 == 0 ? 0 : 2;
        ASSERT_EQ(MKGetTransfoByFourPoints2(handle<sMKTransfo2>(t), handle<sMKPoint2>(q[0]), handle<sMKPoint2>(q[1]),
                                            handle<sMKPoint2>(q[2]), handle<sMKPoint2>(q[3])),
                  1);
        // The targets are homogeneous, so the images are compared up to a factor, separately for
        // each point.
        EXPECT_TRUE(proportional(imageOf(t, coordinates(q[0])), {0, 0, 1}, 1e-8));
        EXPECT_TRUE(proportional(imageOf(t, coordinates(q[1])), {1, 0, 0}, 1e-8));
        EXPECT_TRUE(proportional(imageOf(t, coordinates(q[2])), {0, 1, 0}, 1e-8));
        EXPECT_TRUE(proportional(imageOf(t, coordinates(q[3])), {1, 1, 1}, 1e-8));
    }
}

TEST(TransformationConstructions, MirrorIsAnInvolutionFixingItsPlane)
{
    RandomPoints random(41);
    for (int trial = 0; trial < 30; ++trial) {
        const Point3 a = random.point3(), b = random.point3(), c = random.point3();
        Plane3 plane;
        // The points that define the plane are kept for the check below: three points not on one
        // line that stay fixed keep the whole plane fixed.
        const Point3* points[3] = {&a, &b, &c};
        for (int k = 0; k < 3; ++k) {
            const auto x = coordinates(*points[k]);
            for (int i = 0; i < 4; ++i)
                plane.points[k][i] = x[i];
        }
        ASSERT_TRUE(plane.update(LS::kUpdateFromPoints, p));
        Transfo3 t;
        ASSERT_EQ(MKGetPlaneReflectionByPlane3(handle<sMKPlane3>(plane), handle<sMKTransfo3>(t)), 1);
        for (const Point3* q : points)
            EXPECT_TRUE(near(imageOf(t, coordinates(*q)), coordinates(*q)));
        const auto x = coordinates(random.point3());
        // Applying the mirror twice must bring back any point, also one off the plane.
        EXPECT_TRUE(near(imageOf(t, imageOf(t, x)), x));
        // A half-turn is its own inverse as well, but its determinant is +1; the -1 shows that
        // this map reverses orientation.
        EXPECT_NEAR(determinant3(t.matrix, 4), -1, 1e-12);
    }
}
