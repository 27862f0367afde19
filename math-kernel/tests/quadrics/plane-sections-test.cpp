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
#include "linear/linear-constructions.h"
#include "quadrics/plane-sections.h"

using namespace conic_test;
using linear_test::plane3;
using linear_test::point3;
using Plane3 = QS::Plane3;

namespace {

// The cone over the unit circle of z = 0 with its apex at S (a cylinder when S is a direction),
// as far as a section reads it.
Quadric3 coneOverUnitCircle(const Vec4& S)
{
    const Conic3 base = circle3(0, 0, 0, 1);
    Quadric3 cone{};
    cone.kind = QS::kCone;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            cone.frame[k][i] = base.frame[k][i];
    for (int i = 0; i < 4; ++i)
        cone.frame[3][i] = S[static_cast<std::size_t>(i)];
    for (int k = 0; k < 3; ++k)
        cone.parameters[k] = base.coefficients[k];
    return cone;
}

Quadric3 quadricByFrame(int kind, const std::array<Vec4, 4>& frame)
{
    Quadric3 quadric{};
    quadric.kind = kind;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i)
            quadric.frame[k][i] = frame[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
    return quadric;
}

Vec4 frameRow(const Conic3& conic, int k)
{
    return {conic.frame[k][0], conic.frame[k][1], conic.frame[k][2], conic.frame[k][3]};
}

// A conic of the section lies in the cutting plane and is complete: its frame spans that plane
// and its factors give the frame back.
::testing::AssertionResult completeIn(const Conic3& conic, const Plane3& plane)
{
    for (int k = 0; k < 3; ++k) {
        const Vec4 x = frameRow(conic, k);
        double on = 0, size = 0;
        for (int i = 0; i < 4; ++i) {
            on += plane.coefficients[i] * x[static_cast<std::size_t>(i)];
            size += x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(i)];
        }
        if (std::fabs(on) > 1e-12 * std::sqrt(size))
            return ::testing::AssertionFailure() << "frame point " << k << " is off the plane";
        double z[4];
        mk::conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, x.data(), z);
        for (int i = 0; i < 4; ++i)
            if (std::fabs(z[i] - (i == k ? 1 : 0)) > 1e-12)
                return ::testing::AssertionFailure() << "frame point " << k << " is not solved back";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The plane z = h cuts the sphere of radius 2 about the origin in the circle of radius
// √(4 − h²); a tangent plane and a plane beyond the sphere cut no circle.
TEST(PlaneSections, Spheres)
{
    const Quadric3 sphere = conic_test::sphere({0, 0, 0}, 2);
    Conic3 section{};
    ASSERT_TRUE(QS::conicByQuadricAndPlane(sphere, plane3(0, 0, 1, -1), section, p));
    EXPECT_TRUE(isCircle(section, {0, 0, 1}, std::sqrt(3.0), {0, 0, 1}));
    for (double h : {2.0, 3.0, -2.5}) {
        Conic3 none{};
        EXPECT_FALSE(QS::conicByQuadricAndPlane(sphere, plane3(0, 0, 1, -h), none, p)) << h;
    }
    const Quadric3 moved = conic_test::sphere({1, 2, 3}, 5);
    ASSERT_TRUE(QS::conicByQuadricAndPlane(moved, plane3(3, 0, 4, -5 * 4), section, p));
    // The centre lies 1 from the plane 3x + 4z = 20, along (3, 0, 4)/5.
    EXPECT_TRUE(isCircle(section, {1.6, 2, 3.8}, std::sqrt(24.0), {0.6, 0, 0.8}));
}

// Away from its apex a cone is cut in its base conic projected from the apex: the same numbers
// in the projected frame.
TEST(PlaneSections, ConesAwayFromTheApex)
{
    const Quadric3 cone = coneOverUnitCircle({0, 0, 2, 1});
    const Plane3 plane = plane3(0, 0, 1, -1);
    Conic3 section{};
    ASSERT_TRUE(QS::conicByQuadricAndPlane(cone, plane, section, p));
    EXPECT_EQ(section.kind, QS::kProperConic);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(section.coefficients[k], cone.parameters[k]);
    EXPECT_EQ(section.matrix[1][0], section.matrix[0][1]);
    EXPECT_TRUE(completeIn(section, plane));
    for (int edge = 0; edge < 2; ++edge)
        for (double t = -1; t <= 1; t += 0.25) {
            double x[4];
            ASSERT_TRUE(section.getPointOnCurve(edge, t, x, p));
            EXPECT_NEAR(std::hypot(x[0] / x[3], x[1] / x[3]), 0.5, 1e-12);
            EXPECT_NEAR(x[2] / x[3], 1, 1e-12);
        }

    // A cylinder's section by a slanted plane is an ellipse over the unit circle.
    const Quadric3 cylinder = coneOverUnitCircle({0, 0, 1, 0});
    const Plane3 slanted = plane3(1, 0, 1, -3);
    ASSERT_TRUE(QS::conicByQuadricAndPlane(cylinder, slanted, section, p));
    EXPECT_EQ(section.kind, QS::kProperConic);
    EXPECT_TRUE(completeIn(section, slanted));
    double x[4];
    ASSERT_TRUE(section.getPointOnCurve(1, 0.3, x, p));
    EXPECT_NEAR(std::hypot(x[0] / x[3], x[1] / x[3]), 1, 1e-12);
}

// Through the apex: two generators, one generator where the plane touches, or the apex alone.
TEST(PlaneSections, ConesThroughTheApex)
{
    const Quadric3 cone = coneOverUnitCircle({0, 0, 2, 1});
    const Plane3 across = plane3(1, 0, 0, 0);
    Conic3 section{};
    ASSERT_TRUE(QS::conicByQuadricAndPlane(cone, across, section, p));
    EXPECT_EQ(section.kind, QS::kLinePair);
    EXPECT_TRUE(sameAffinePoint(frameRow(section, 0), {0, 0, 2}));
    EXPECT_EQ(section.frame[1][3], 0);
    EXPECT_EQ(section.frame[2][3], 0);
    EXPECT_TRUE(completeIn(section, across));
    // The generators through (0, ±1, 0), and nothing else of the plane.
    for (const auto& x : {point3(0, 1, 0, 1), point3(0, -2, -2, 1), point3(0, 0.5, 1, 1)})
        EXPECT_TRUE(QS::isPointOnConic(x, section, p));
    EXPECT_FALSE(QS::isPointOnConic(point3(0, 1, 1, 1), section, p));

    // The plane x + z/2 = 1 touches the cone along the generator through (1, 0, 0).
    const Plane3 touching = plane3(1, 0, 0.5, -1);
    ASSERT_TRUE(QS::conicByQuadricAndPlane(cone, touching, section, p));
    EXPECT_EQ(section.kind, QS::kDoubleLine);
    EXPECT_TRUE(completeIn(section, touching));
    EXPECT_TRUE(onFrameLine(section, {1, 0, 0, 1}));
    EXPECT_TRUE(onFrameLine(section, {0.5, 0, 1, 1}));
    EXPECT_FALSE(onFrameLine(section, {0.5, 0.5, 1, 1}));

    // The plane z = 2 through the apex parallel to the base meets the cone there only.
    EXPECT_FALSE(QS::conicByQuadricAndPlane(cone, plane3(0, 0, 1, -2), section, p));

    // A cylinder's plane through its direction: the apex direction and the two trace points.
    const Quadric3 cylinder = coneOverUnitCircle({0, 0, 1, 0});
    const Plane3 alongAxis = plane3(0, 1, 0, -0.6);
    ASSERT_TRUE(QS::conicByQuadricAndPlane(cylinder, alongAxis, section, p));
    EXPECT_EQ(section.kind, QS::kLinePair);
    EXPECT_EQ(section.frame[0][3], 0);
    EXPECT_TRUE(completeIn(section, alongAxis));
    for (const auto& x : {point3(0.8, 0.6, 5, 1), point3(-0.8, 0.6, -3, 1)})
        EXPECT_TRUE(QS::isPointOnConic(x, section, p));
    EXPECT_FALSE(QS::isPointOnConic(point3(0, 0.6, 0, 1), section, p));
}

// A cone whose apex lies in its base plane is only that plane's conic.
TEST(PlaneSections, FlatCones)
{
    Quadric3 flat = coneOverUnitCircle({3, 0, 0, 1});
    double N[4], work[15];
    ASSERT_EQ(mk::BasicLinearAlgebra::cbasis(4, flat.frame[0], 4, N, 1, work, p), 3);
    Plane3 own = plane3(N[0], N[1], N[2], N[3]);
    Conic3 section{};
    ASSERT_TRUE(QS::conicByQuadricAndPlane(flat, own, section, p));
    EXPECT_EQ(section.kind, QS::kProperConic);
    EXPECT_TRUE(completeIn(section, own));
    EXPECT_FALSE(QS::conicByQuadricAndPlane(flat, plane3(-N[0], -N[1], -N[2], -N[3]), section, p));
    EXPECT_FALSE(QS::conicByQuadricAndPlane(flat, plane3(0, 0, 1, -1), section, p));
}

TEST(PlaneSections, PlanesAndPairsOfPlanes)
{
    // The planes x = 0 and y = 0, cut by z = 1 in two lines through (0, 0, 1).
    const Quadric3 pair = quadricByFrame(QS::kPlanePair, {{{0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}});
    const Plane3 level = plane3(0, 0, 1, -1);
    Conic3 section{};
    ASSERT_TRUE(QS::conicByQuadricAndPlane(pair, level, section, p));
    EXPECT_EQ(section.kind, QS::kLinePair);
    EXPECT_TRUE(sameAffinePoint(frameRow(section, 0), {0, 0, 1}));
    EXPECT_TRUE(completeIn(section, level));
    for (const auto& x : {point3(0, 5, 1, 1), point3(-3, 0, 1, 1)})
        EXPECT_TRUE(QS::isPointOnConic(x, section, p));
    EXPECT_FALSE(QS::isPointOnConic(point3(1, 1, 1, 1), section, p));

    // The plane z = 0, cut by x = 1 in the line x = 1, z = 0; a parallel plane cuts nothing.
    Quadric3 flat = quadricByFrame(QS::kPlane, {{{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}});
    const Plane3 upright = plane3(1, 0, 0, -1);
    ASSERT_TRUE(QS::conicByQuadricAndPlane(flat, upright, section, p));
    EXPECT_EQ(section.kind, QS::kDoubleLine);
    EXPECT_TRUE(completeIn(section, upright));
    for (const Vec4& x : {Vec4{1, 0, 0, 1}, Vec4{1, 7, 0, 1}})
        EXPECT_TRUE(onFrameLine(section, x));
    EXPECT_FALSE(onFrameLine(section, {1, 0, 1, 1}));
    for (const Plane3& parallel : {plane3(0, 0, 1, -1), plane3(0, 0, 2, 0)})
        EXPECT_FALSE(QS::conicByQuadricAndPlane(flat, parallel, section, p));

    for (int kind : {1, 3, 6, -1}) {
        Quadric3 other = pair;
        other.kind = kind;
        EXPECT_FALSE(QS::conicByQuadricAndPlane(other, level, section, p)) << kind;
    }
}

class QuadricConstructionExports : public StartedKernel {};

TEST_F(QuadricConstructionExports, SpheresAndWhatIsReadOffQuadrics)
{
    sMKPoint3* centre = MKCreatePoint3();
    *mk::mk_cast<QS::Point3>(centre) = point3(2, 4, 6, 2);
    sMKReal* radius = MKCreateReal();
    sMKQuadric3* sphere = MKCreateQuadric3();
    // A radius at or below 0 is refused before anything is written.
    *mk::mk_cast<Quadric3>(sphere) = coneOverUnitCircle({0, 0, 1, 1});
    for (double r : {0.0, -1.0}) {
        MKSetRealDoubleValue(r, radius);
        EXPECT_EQ(MKGetSphereByCenterAndRadius3(centre, radius, sphere), 0) << r;
        EXPECT_EQ(mk::mk_cast<Quadric3>(sphere)->kind, QS::kCone) << r;
    }
    MKSetRealDoubleValue(3, radius);
    MKGetSphereByCenterAndRadius3(centre, radius, sphere);
    const Quadric3& made = *mk::mk_cast<Quadric3>(sphere);
    EXPECT_EQ(made.kind, QS::kSphere);
    EXPECT_EQ(made.parameters[0], 3);
    EXPECT_EQ(made.frame[1][1], 6);
    EXPECT_EQ(made.frame[1][0], 0);
    EXPECT_EQ((Vec4{made.frame[3][0], made.frame[3][1], made.frame[3][2], made.frame[3][3]}), (Vec4{2, 4, 6, 2}));
    EXPECT_EQ(MKGetSphereByCenterAndRadius3(centre, nullptr, sphere), -1);

    *mk::mk_cast<Quadric3>(sphere) = conic_test::sphere({1, 2, 3}, 2);
    double out[5] = {};
    EXPECT_EQ(MKGetSphereDoubleCoordinates3(sphere, out), 1);
    EXPECT_EQ(std::vector<double>(out, out + 5), (std::vector<double>{1, 2, 3, 1, 2}));
    sMKPlane3* plane = MKCreatePlane3();
    EXPECT_EQ(MKGetPlaneOfDegeneratedQuadric3(sphere, plane), 0);
    *mk::mk_cast<Quadric3>(sphere) =
        quadricByFrame(QS::kPlane, {{{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}});
    EXPECT_EQ(MKGetSphereDoubleCoordinates3(sphere, out), 0);
    EXPECT_EQ(std::vector<double>(out, out + 5), (std::vector<double>{0, 0, 1, 0, 0}));
    EXPECT_EQ(MKGetPlaneOfDegeneratedQuadric3(sphere, plane), 1);
    EXPECT_NEAR(mk::mk_cast<Plane3>(plane)->coefficients[2], 1, 1e-15);
    *mk::mk_cast<Quadric3>(sphere) = coneOverUnitCircle({0, 0, 1, 1});
    out[0] = 7;
    EXPECT_EQ(MKGetSphereDoubleCoordinates3(sphere, out), -1);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(MKGetSphereDoubleCoordinates3(sphere, nullptr), -1);

    sMKConic3* conic = MKCreateConic3();
    EXPECT_EQ(MKGetConicByQuadricAndPlane3(sphere, plane, conic), 1);
    EXPECT_EQ(MKGetConicByQuadricAndPlane3(sphere, nullptr, conic), -1);
    EXPECT_EQ(MKGetConicByQuadricAndPlane3(sphere, plane, nullptr), -1);
    EXPECT_EQ(MKGetCircleByTwoSpheres3(sphere, nullptr, conic), -1);

    MKDestroyPoint3(centre);
    MKDestroyReal(radius);
    MKDestroyQuadric3(sphere);
    MKDestroyPlane3(plane);
    MKDestroyConic3(conic);
}

// The plane of a conic agrees with its orientation; the origin is the first frame point as
// stored.
TEST_F(QuadricConstructionExports, WhatIsReadOffConics)
{
    sMKConic3* conic = MKCreateConic3();
    Conic3 circle = circle3(0, 0, 2, 1);
    *mk::mk_cast<Conic3>(conic) = circle;
    sMKPlane3* plane = MKCreatePlane3();
    ASSERT_EQ(MKGetPlaneOfConic3(conic, plane), 1);
    const Plane3& up = *mk::mk_cast<Plane3>(plane);
    EXPECT_GT(up.coefficients[2] * circle.normal[2], 0);
    for (double& n : circle.normal)
        n = -n;
    *mk::mk_cast<Conic3>(conic) = circle;
    ASSERT_EQ(MKGetPlaneOfConic3(conic, plane), 1);
    EXPECT_GT(up.coefficients[2] * circle.normal[2], 0);
    EXPECT_NEAR(up.coefficients[3] / up.coefficients[2], -2, 1e-15);

    sMKPoint3* origin = MKCreatePoint3();
    EXPECT_EQ(MKGetOriginOfConic3(conic, origin), 1);
    EXPECT_EQ(linear_test::coordinates(*mk::mk_cast<QS::Point3>(origin)), frameRow(circle, 0));

    // A frame on one line spans no plane.
    Conic3 flat = circle;
    for (int i = 0; i < 4; ++i)
        flat.frame[2][i] = 2 * flat.frame[0][i];
    *mk::mk_cast<Conic3>(conic) = flat;
    EXPECT_EQ(MKGetPlaneOfConic3(conic, plane), 0);
    EXPECT_EQ(MKGetPlaneOfConic3(nullptr, plane), -1);
    EXPECT_EQ(MKGetOriginOfConic3(conic, nullptr), -1);
    EXPECT_EQ(MKGetAffineKindOfConic3(nullptr), -1);
    EXPECT_EQ(MKGetRadiusOfCircle3(conic, nullptr), -1);

    MKDestroyConic3(conic);
    MKDestroyPlane3(plane);
    MKDestroyPoint3(origin);
}
