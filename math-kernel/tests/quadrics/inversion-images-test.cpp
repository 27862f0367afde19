/*
 * Checks the images of lines, circles, planes and spheres under inversion, given by a centre and a
 * power, through the MK functions. Inputs are ordinary local objects passed as handles, and the
 * images land in a local conic or quadric that the helpers measure again by centre and radius. A
 * result of 1 means the image is a circle or sphere, 0 that it is not, and −1 that an argument is
 * missing. A 0 may still leave a plane in the output, so the tests look at its kind as well.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "core/object.h"
#include "core/scalar.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using namespace conic_test;

namespace {

using linear_test::point3;

// Casting const away lets constants and temporaries serve as input handles. A temporary lives
// until the end of the full expression, so its handle must not be kept beyond the call, and an
// output must be a non-const object.
template <class Handle>
Handle* handle(const mk::Object& value)
{
    return mk::toHandle<Handle>(const_cast<mk::Object*>(&value));
}

// Inversion with power k sends a point at distance d from the centre to distance k / d on the same
// ray.
mk::Real power(double k)
{
    mk::Real real;
    real.value = k;
    return real;
}

// The circle's centre and radius, and that it lies in z = 0.
::testing::AssertionResult isCircleOfZ0(const Conic3& conic, const Vec3& centre, double radius)
{
    QS::Point3 found;
    double r = 0;
    if (!QS::getCenterOfConic3(conic, found, p) || !QS::radiusOfCircle(conic, r, p))
        return ::testing::AssertionFailure() << "no circle";
    const auto c = sameAffinePoint(linear_test::coordinates(found), {centre[0], centre[1], centre[2], 1});
    if (!c)
        return c;
    if (std::fabs(r - radius) > 1e-9)
        return ::testing::AssertionFailure() << "radius " << r;
    // The bound scales with the weight, so the check does not depend on how a frame point is
    // scaled. For a point at infinity the weight is 0, and z must then be exactly 0.
    for (const auto& x : conic.frame)
        if (std::fabs(x[2]) > 1e-12 * std::fabs(x[3]))
            return ::testing::AssertionFailure() << "off z = 0";
    return ::testing::AssertionSuccess();
}

// The sphere's unit centre and radius.
::testing::AssertionResult isSphere(const Quadric3& q, const Vec3& centre, double radius)
{
    // The kind is tested first because parameters[0] is read as a radius, which it is for a sphere
    // but not for other kinds.
    if (q.kind != QS::kSphere)
        return ::testing::AssertionFailure() << "kind " << q.kind;
    // Twice the centre would be the same affine point, so its scale needs this check of its own
    // over all four coordinates.
    const double length = std::hypot(std::hypot(q.frame[3][0], q.frame[3][1]), std::hypot(q.frame[3][2], q.frame[3][3]));
    if (std::fabs(length - 1) > 1e-12)
        return ::testing::AssertionFailure() << "a centre of length " << length;
    const auto c = sameAffinePoint(Vec4{q.frame[3][0], q.frame[3][1], q.frame[3][2], q.frame[3][3]},
                                   {centre[0], centre[1], centre[2], 1});
    if (!c)
        return c;
    if (std::fabs(q.parameters[0] - radius) > 1e-9)
        return ::testing::AssertionFailure() << "radius " << q.parameters[0];
    return ::testing::AssertionSuccess();
}

// Either point may have weight 0 and then gives a direction. ASSERT cannot be used in a function
// that returns a value, so a failed construction is recorded and the line is returned all the
// same.
QS::Line3 line(const Vec4& a, const Vec4& b)
{
    QS::Line3 out;
    EXPECT_TRUE(QS::LS::lineByTwoPoints(point3(a[0], a[1], a[2], a[3]), point3(b[0], b[1], b[2], b[3]), out, p));
    return out;
}

class InversionImages : public StartedKernel {};

} // namespace

// Circles and lines rebuilt through three inverted points: a line not through the centre and a
// circle not through it give circles, those through the centre lines, which are no circle.
TEST_F(InversionImages, CirclesAndLines)
{
    const QS::Point3 origin = point3(0, 0, 0, 1);
    const mk::Real one = power(1);
    Conic3 out{};
    // On the line x = 1 the nearest point (1, 0, 0) stays fixed and the far ends go to the origin,
    // so the image has the diameter from 0 to 1.
    EXPECT_EQ(MKGetLineImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                         handle<sMKLine3>(line({1, 0, 0, 1}, {1, 1, 0, 1})), handle<sMKConic3>(out)),
              1);
    EXPECT_TRUE(isCircleOfZ0(out, {0.5, 0, 0}, 0.5));
    // Its stored points may lie at infinity: the point kept is a finite one.
    EXPECT_EQ(MKGetLineImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                         handle<sMKLine3>(line({0, 1, 0, 0}, {1, 1, 0, 1})), handle<sMKConic3>(out)),
              1);
    EXPECT_TRUE(isCircleOfZ0(out, {0.5, 0, 0}, 0.5));
    // The line y = x through the centre maps onto itself, which is no circle.
    EXPECT_EQ(MKGetLineImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                         handle<sMKLine3>(line({0, 0, 0, 1}, {1, 1, 0, 1})), handle<sMKConic3>(out)),
              0);

    // The circle crosses the x axis at 2 and 4, which go to 1/2 and 1/4: centre 0.375, radius
    // 0.125.
    EXPECT_EQ(MKGetCircleImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                           handle<sMKConic3>(circle3(3, 0, 0, 1)), handle<sMKConic3>(out)),
              1);
    EXPECT_TRUE(isCircleOfZ0(out, {0.375, 0, 0}, 0.125));
    // The first source is a circle whose image is a line; the other two are not circles to begin
    // with. Both reasons give the same answer, 0.
    const struct {
        std::string name;
        Conic3 source;
    } noCircle[] = {
        {"a circle through the centre", circle3(1, 0, 0, 1)},
        {"an ellipse", ellipse3(2, 1)},
        {"a line pair", linePair3()},
    };
    for (const auto& c : noCircle) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MKGetCircleImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                               handle<sMKConic3>(c.source), handle<sMKConic3>(out)),
                  0);
    }
    // Power 0 would send every point to the centre. It is a value without an image and gives 0,
    // whereas the null power below gives −1.
    const mk::Real zero = power(0);
    EXPECT_EQ(MKGetCircleImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(zero),
                                           handle<sMKConic3>(circle3(3, 0, 0, 1)), handle<sMKConic3>(out)),
              0);
    EXPECT_EQ(MKGetCircleImageByInversion3(handle<sMKPoint3>(origin), nullptr, handle<sMKConic3>(circle3(3, 0, 0, 1)),
                                           handle<sMKConic3>(out)),
              -1);
}

// Planes and spheres rebuilt through four inverted points: a plane not through the centre gives
// a sphere through it, a plane through the centre itself; the sphere orthogonal to the sphere of
// inversion maps onto itself, a sphere through the centre onto a plane.
TEST_F(InversionImages, PlanesAndSpheres)
{
    const QS::Point3 origin = point3(0, 0, 0, 1);
    const mk::Real one = power(1), three = power(3);
    Quadric3 out{};
    const QS::Plane3 z1 = linear_test::plane3(0, 0, 1, -1);
    // Both entries are the plane z = 1, once by coefficients and once by three points, because the
    // image must not depend on how the plane was made. The second entry is filled in after its
    // plane has been built.
    const QS::Plane3* planes[2] = {&z1, nullptr};
    QS::Plane3 z1ByPoints;
    ASSERT_TRUE(QS::LS::planeByThreePoints(point3(0, 0, 1, 1), point3(1, 0, 1, 1), point3(0, 1, 1, 1), z1ByPoints, p));
    planes[1] = &z1ByPoints;
    for (const QS::Plane3* plane : planes) {
        // The nearest point (0, 0, 1) stays fixed and the far points go to the origin, so the
        // sphere has the diameter from z = 0 to z = 1.
        EXPECT_EQ(MKGetPlaneImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                              handle<sMKPlane3>(*plane), handle<sMKQuadric3>(out)),
                  1);
        EXPECT_TRUE(isSphere(out, {0, 0, 0.5}, 0.5));
    }
    // A plane through the centre whose stored points miss the centre is rebuilt as itself; one
    // that stores the centre has a point without image.
    QS::Plane3 z0;
    ASSERT_TRUE(QS::LS::planeByThreePoints(point3(1, 0, 0, 1), point3(0, 1, 0, 1), point3(1, 1, 0, 1), z0, p));
    EXPECT_EQ(MKGetPlaneImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one), handle<sMKPlane3>(z0),
                                          handle<sMKQuadric3>(out)),
              0);
    // The answer was 0, yet the output has been written: it holds the plane itself, with its
    // normal in frame[3], known up to sign.
    EXPECT_EQ(out.kind, QS::kPlane);
    EXPECT_NEAR(std::fabs(out.frame[3][2]), 1, 1e-12);
    QS::Plane3 throughCentre;
    ASSERT_TRUE(
        QS::LS::planeByThreePoints(point3(0, 0, 0, 1), point3(0, 1, 0, 1), point3(1, 1, 0, 1), throughCentre, p));
    // The previous call left a plane in out, so this marker is what shows that the next call
    // writes nothing.
    out.kind = -1;
    EXPECT_EQ(MKGetPlaneImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                          handle<sMKPlane3>(throughCentre), handle<sMKQuadric3>(out)),
              0);
    EXPECT_EQ(out.kind, -1);

    // The spheres are orthogonal because 2² − 1² = 3 is the power. On the x axis the points 1 and
    // 3 change places, since 3 / 1 = 3 and 3 / 3 = 1.
    EXPECT_EQ(MKGetSphereImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(three),
                                           handle<sMKQuadric3>(sphere({2, 0, 0}, 1)), handle<sMKQuadric3>(out)),
              1);
    EXPECT_TRUE(isSphere(out, {2, 0, 0}, 1));
    // The sphere passes through the origin, and its opposite point (2, 0, 0) goes to (1/2, 0, 0),
    // so the image is the plane x = 1/2.
    EXPECT_EQ(MKGetSphereImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(one),
                                           handle<sMKQuadric3>(sphere({1, 0, 0}, 1)), handle<sMKQuadric3>(out)),
              0);
    EXPECT_EQ(out.kind, QS::kPlane);

    Quadric3 atInfinity = sphere({2, 0, 0}, 1);
    atInfinity.frame[3][3] = 0;
    EXPECT_EQ(MKGetSphereImageByInversion3(handle<sMKPoint3>(origin), handle<sMKReal>(three),
                                           handle<sMKQuadric3>(atInfinity), handle<sMKQuadric3>(out)),
              0);
    // The same sphere gave 0 above; with the centre handle missing the answer is −1.
    EXPECT_EQ(MKGetSphereImageByInversion3(nullptr, handle<sMKReal>(three), handle<sMKQuadric3>(atInfinity),
                                           handle<sMKQuadric3>(out)),
              -1);
}
