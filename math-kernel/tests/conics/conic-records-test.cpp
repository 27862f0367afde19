/*
 * Checks how conic and quadric records turn an edge or face with its parameters into homogeneous
 * points, both on the C++ records and through the exported C handles. Records come from the shared
 * support helpers or are filled in by hand, are evaluated, and are compared with points worked out
 * from their frames. The kind held in a record decides which edges or faces give a point. Tests on
 * handles create the objects, reach the records behind them by cast, and destroy the handles last.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "conics/point-on-circle-arc-rep.h"
#include "core/object.h"
#include "curves/parameters.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-parameters.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"

using namespace conic_test;

namespace {

// The curve writes through a bare pointer, so n must match it: 3 for a plane conic, 4 for a space
// conic. A refusal is recorded with EXPECT because ASSERT cannot be used in a function that
// returns a value; the caller then carries on with whatever the vector holds.
std::vector<double> pointOf(const mk::Curve& curve, int edge, double t, int n)
{
    // No coordinate of a unit vector can be 7, so one that was not written stands out in the
    // comparisons.
    std::vector<double> x(static_cast<std::size_t>(n), 7.0);
    EXPECT_TRUE(curve.getPointOnCurve(edge, t, x.data(), p)) << "edge " << edge << ", t " << t;
    return x;
}

double norm(const std::vector<double>& x)
{
    double sum = 0;
    for (double v : x)
        sum += v * v;
    return std::sqrt(sum);
}

::testing::AssertionResult sameUnitPoint(const std::vector<double>& a, const std::vector<double>& b)
{
    // Coordinates are compared as they stand, not up to a factor, so x and −x count as different
    // although they are the same projective point. That is what lets the tests check signs. The
    // loop runs over a, so b must be at least as long.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-12)
            return ::testing::AssertionFailure() << "coordinate " << i << ": " << a[i] << " and " << b[i];
    return ::testing::AssertionSuccess();
}

} // namespace

class ConicRecords : public StartedKernel {};

// Edge 0 starts at a·P1 and edge 1 at b·P2, each scaled to unit length with its sign; the two
// edges close the curve, and every point lies on the conic.
TEST_F(ConicRecords, ProperConicEdgesCloseTheCurve)
{
    const Conic2 plane = unitCircle2();
    const Conic3 space = circle3(1, 2, 3, 2);
    // The casts give both list entries the common type const mk::Curve*, without which the list's
    // element type could not be deduced. The address of plane then tells which record is in hand.
    for (const mk::Curve* curve : {static_cast<const mk::Curve*>(&plane), static_cast<const mk::Curve*>(&space)}) {
        const int n = curve == &plane ? 3 : 4;
        // a and b are the values of the conic's form on P0, P1 and on P0, P2. For the unit circle
        // a = −1 and b = −2, so edge 0 is expected at (0, −1, −1) and edge 1 at (2, 0, −2) before
        // scaling: the affine points (0, 1) and (−1, 0), both with negative weights.
        const double* a = curve == &plane ? &plane.coefficients[0] : &space.coefficients[0];
        const double* P1 = curve == &plane ? plane.frame[1] : space.frame[1];
        const double* P2 = curve == &plane ? plane.frame[2] : space.frame[2];
        std::vector<double> aP1(n), bP2(n);
        for (int i = 0; i < n; ++i) {
            aP1[i] = a[0] * P1[i];
            bP2[i] = a[1] * P2[i];
        }
        for (auto* x : {&aP1, &bP2}) {
            const double length = norm(*x);
            for (double& v : *x)
                v /= length;
        }
        EXPECT_TRUE(sameUnitPoint(pointOf(*curve, 0, 0, n), aP1));
        EXPECT_TRUE(sameUnitPoint(pointOf(*curve, 1, 0, n), bP2));
        // t runs from −1 to 1 with the frame point at t = 0 in the middle. Edge 0 leaves off at t
        // = 1 where edge 1 begins at t = −1, and the far ends meet likewise, signs included.
        EXPECT_TRUE(sameUnitPoint(pointOf(*curve, 0, 1, n), pointOf(*curve, 1, -1, n)));
        EXPECT_TRUE(sameUnitPoint(pointOf(*curve, 0, -1, n), pointOf(*curve, 1, 1, n)));
        // The step 0.25 is exact in binary, so t reaches 1 itself and both ends of the edge are
        // tested.
        for (int edge = 0; edge < 2; ++edge)
            for (double t = -1; t <= 1; t += 0.25)
                EXPECT_NEAR(norm(pointOf(*curve, edge, t, n)), 1, 1e-15);
    }
    // The equation x² + y² = w² is tested without dividing by w. The points have unit length, so
    // an absolute tolerance is meaningful here.
    for (int edge = 0; edge < 2; ++edge)
        for (double t = -1; t <= 1; t += 0.25) {
            std::array<double, 3> x{};
            ASSERT_TRUE(plane.getPointOnCurve(edge, t, x.data(), p));
            EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] - x[2] * x[2], 0, 1e-15);
        }
}

// Numbers far from 1 are brought back by a power of two before the point is scaled.
TEST_F(ConicRecords, ProperConicPointsOfTinyAndHugeNumbers)
{
    // A common factor on the three coefficients leaves the curve as it was, but coordinates near
    // 1e300 overflow when squared for the length and those near 1e-300 underflow to zero.
    for (double scale : {1e-300, 1e300}) {
        Conic2 conic = unitCircle2();
        for (double& c : conic.coefficients)
            c *= scale;
        std::array<double, 3> x{};
        ASSERT_TRUE(conic.getPointOnCurve(0, 0.5, x.data(), p)) << scale;
        // The expected point is on the unit circle, 0.36 + 0.64 = 1, and is the same for both
        // scales.
        EXPECT_TRUE(sameAffinePoint(x, {-0.6, 0.8, 1}, 1e-12)) << scale;
    }
}

// The kind alone selects the edges: the records are circles with only that field changed, and the
// kinds 7 and −1 stand for values that own no edge.
TEST_F(ConicRecords, EdgesOfEachKind)
{
    struct Case {
        int kind;
        std::vector<int> enabled;
    };
    const Case cases[] = {
        {QS::kProperConic, {0, 1}}, {QS::kLinePair, {2, 3, 4, 5}}, {QS::kDoubleLine, {6, 7}}, {7, {}}, {-1, {}},
    };
    for (const Case& c : cases) {
        Conic2 plane = unitCircle2();
        Conic3 space = circle3(0, 0, 0, 1);
        plane.kind = space.kind = c.kind;
        // The topology's edges are 0 to 7; the range goes one past each end so that indices
        // outside it are refused too.
        for (int edge = -1; edge <= 8; ++edge) {
            const bool enabled = std::find(c.enabled.begin(), c.enabled.end(), edge) != c.enabled.end();
            EXPECT_EQ(plane.isEdgeEnabled(edge), enabled) << "kind " << c.kind << ", edge " << edge;
            EXPECT_EQ(space.isEdgeEnabled(edge), enabled) << "kind " << c.kind << ", edge " << edge;
            double x[4] = {7, 7, 7, 7};
            EXPECT_EQ(plane.getPointOnCurve(edge, 0.5, x, p), enabled) << "kind " << c.kind << ", edge " << edge;
            EXPECT_EQ(space.getPointOnCurve(edge, 0.5, x, p), enabled) << "kind " << c.kind << ", edge " << edge;
        }
        // The topology is shared by address and stays the same whatever the kind, even for a kind
        // without edges.
        EXPECT_EQ(&plane.getTopology(), mk::gConicTopology);
    }
}

// The lines of a pair run through P0 + P1 and P1, P0 + P2 and P2: the double point is t = −1 of
// edges 2 and 4 and t = 1 of edges 3 and 5. The double line runs from P0 at t = 0 of edge 6.
TEST_F(ConicRecords, LinePairAndDoubleLine)
{
    // The empty matrix makes all three coefficients zero, so the expected points follow from the
    // frame alone.
    Conic2 pair = conic2(QS::kLinePair, {{{1, 1, 1}, {2, 0, 1}, {0, 3, 1}}}, {});
    for (auto [edge, t] : {std::pair{2, -1.0}, {4, -1.0}, {3, 1.0}, {5, 1.0}}) {
        std::array<double, 3> x{};
        ASSERT_TRUE(pair.getPointOnCurve(edge, t, x.data(), p));
        EXPECT_TRUE(sameAffinePoint(x, {1, 1, 1})) << "edge " << edge;
    }
    std::array<double, 3> x{};
    // P0 + P1 = (3, 1, 2), which is (1.5, 0.5) after division by the weight.
    ASSERT_TRUE(pair.getPointOnCurve(2, 0, x.data(), p));
    EXPECT_TRUE(sameAffinePoint(x, {1.5, 0.5, 1})) << "the middle of P0 and P1";
    // One unit of t past P0 + P2 adds another P2: P0 + 2·P2 = (1, 7, 3), hence (1/3, 7/3).
    ASSERT_TRUE(pair.getPointOnCurve(4, 1, x.data(), p));
    EXPECT_TRUE(sameAffinePoint(x, {1.0 / 3, 7.0 / 3, 1}));

    // The circle serves for its frame: P0 = (1, 0, 0) and P1 = (0, 1, 0) are the points expected
    // at t = 0 of edges 6 and 7.
    Conic3 line = circle3(0, 0, 0, 1);
    line.kind = QS::kDoubleLine;
    std::array<double, 4> y{};
    ASSERT_TRUE(line.getPointOnCurve(6, 0, y.data(), p));
    EXPECT_TRUE(sameAffinePoint(y, {1, 0, 0, 1}));
    ASSERT_TRUE(line.getPointOnCurve(7, 0, y.data(), p));
    EXPECT_TRUE(sameAffinePoint(y, {0, 1, 0, 1}));
}

TEST_F(ConicRecords, CreatedStates)
{
    sMKConic3* conic = MKCreateConic3();
    sMKQuadric3* quadric = MKCreateQuadric3();
    ASSERT_NE(conic, nullptr);
    ASSERT_NE(quadric, nullptr);
    // These references look into the records behind the handles, so they must not be used once the
    // handles are destroyed below.
    const auto& zeroed = *mk::mk_ccast<Conic3>(conic);
    EXPECT_EQ(zeroed.kind, 0);
    for (double c : zeroed.coefficients)
        EXPECT_EQ(c, 0);
    const auto& bounded = *mk::mk_ccast<Quadric3>(quadric);
    for (const auto& plane : bounded.bounds)
        EXPECT_EQ(std::vector<double>(plane, plane + 4), (std::vector<double>{0, 0, 0, 1}));

    // A zeroed conic has no point: the output holds the zeros the mapping left.
    sMKConicParameter3* parameter = MKCreateConicParameter3();
    sMKPoint3* point = MKCreatePoint3();
    // Starting from nonzero coordinates shows that the zeros read back were written by the
    // conversion.
    const double far[4] = {1, 2, 3, 4};
    MKSetPointDoubleCoordinates3(far, point);
    mk::mk_cast<mk::CurveParameter>(parameter)->edge = 0;
    mk::mk_cast<mk::CurveParameter>(parameter)->t = 0;
    // The answer 0 means that there is no point; a null handle gives −1 instead.
    EXPECT_EQ(MKGetPointFromConicParameter3(parameter, conic, point), 0);
    double xyzw[4];
    MKGetPointDoubleCoordinates3(point, xyzw);
    EXPECT_EQ(std::vector<double>(xyzw, xyzw + 4), (std::vector<double>{0, 0, 0, 0}));

    // A braced list is evaluated from left to right, so the handles are destroyed in this order
    // and their codes are checked afterwards.
    for (int code : {MKDestroyConic3(conic), MKDestroyQuadric3(quadric), MKDestroyConicParameter3(parameter),
                     MKDestroyPoint3(point)})
        EXPECT_EQ(code, 0);
}

TEST_F(ConicRecords, CopiesAnswerAsTheirSource)
{
    sMKConic2* source = MKCreateConic2();
    sMKConic2* copy = MKCreateConic2();
    *mk::mk_cast<Conic2>(source) = unitCircle2();
    ASSERT_EQ(MKCopyConic2(source, copy), 0);
    sMKConicParameter2* parameter = MKCreateConicParameter2();
    sMKPoint2 *fromSource = MKCreatePoint2(), *fromCopy = MKCreatePoint2();
    for (int edge = 0; edge < 2; ++edge) {
        *mk::mk_cast<mk::CurveParameter>(parameter) = {};
        mk::mk_cast<mk::CurveParameter>(parameter)->edge = edge;
        mk::mk_cast<mk::CurveParameter>(parameter)->t = 0.3;
        ASSERT_EQ(MKGetPointFromConicParameter2(parameter, source, fromSource), 1);
        ASSERT_EQ(MKGetPointFromConicParameter2(parameter, copy, fromCopy), 1);
        EXPECT_EQ(MKArePointsEqual2(fromSource, fromCopy), 1);
    }
    EXPECT_EQ(MKCopyConic2(source, nullptr), -1);
    EXPECT_EQ(MKGetPointFromConicParameter2(parameter, nullptr, fromSource), -1);

    // Arc parameters have a record type of their own, so their copy is checked by its t rather
    // than through a conic.
    sMKCircleArcParameter3 *arc = MKCreateCircleArcParameter3(), *arcCopy = MKCreateCircleArcParameter3();
    mk::mk_cast<QS::PointOnCircleArcRep>(arc)->t = 0.25;
    ASSERT_EQ(MKCopyCircleArcParameter3(arc, arcCopy), 0);
    EXPECT_EQ(mk::mk_ccast<QS::PointOnCircleArcRep>(arcCopy)->t, 0.25);

    MKDestroyConic2(source);
    MKDestroyConic2(copy);
    MKDestroyConicParameter2(parameter);
    MKDestroyPoint2(fromSource);
    MKDestroyPoint2(fromCopy);
    MKDestroyCircleArcParameter3(arc);
    MKDestroyCircleArcParameter3(arcCopy);
}

// A point at infinity has no parameter on a space conic; the parameter keeps what it held.
TEST_F(ConicRecords, ParameterOfAPointAtInfinity)
{
    sMKConic3* conic = MKCreateConic3();
    *mk::mk_cast<Conic3>(conic) = circle3(0, 0, 0, 1);
    sMKPoint3* point = MKCreatePoint3();
    const double atInfinity[4] = {1, 0, 0, 0};
    MKSetPointDoubleCoordinates3(atInfinity, point);
    sMKConicParameter3* parameter = MKCreateConicParameter3();
    auto& at = *mk::mk_cast<mk::CurveParameter>(parameter);
    // Edge 5 belongs to line pairs, so no successful answer for this circle could leave it here by
    // chance.
    at.edge = 5;
    at.t = 0.5;
    EXPECT_EQ(MKGetParameterFromConicPoint3(point, conic, parameter), 0);
    EXPECT_EQ(at.edge, 5);
    EXPECT_EQ(at.t, 0.5);
    int edge = 0;
    double t = 0;
    // This is P0 of the unit circle, so the refusal cannot be put down to a point off the curve.
    const double onPlane[3] = {1, 0, 1};
    EXPECT_FALSE(unitCircle2().getPointParameter(onPlane, edge, t, p)) << "plane conics do not locate points";
    MKDestroyConic3(conic);
    MKDestroyPoint3(point);
    MKDestroyConicParameter3(parameter);
}

// ----------------------------------------------------------------------------- quadrics

class QuadricRecords : public StartedKernel {};

// Faces 0 to 5 are the caps about the ends of the three axes; every point lies on the sphere.
TEST_F(QuadricRecords, SphereFaces)
{
    const Quadric3 ball = sphere({1, 2, 3}, 2);
    // The centre moved by the radius along +x, −x, +y, −y, +z and −z, in face order: face 0 gives
    // (1 + 2, 2, 3). These are the points at u = v = 0.
    const Vec4 poles[6] = {{3, 2, 3, 1}, {-1, 2, 3, 1}, {1, 4, 3, 1}, {1, 0, 3, 1}, {1, 2, 5, 1}, {1, 2, 1, 1}};
    for (int face = 0; face < 6; ++face) {
        Vec4 x{};
        ASSERT_TRUE(ball.getPointOnSurface(face, 0, 0, x.data(), p)) << face;
        EXPECT_TRUE(sameAffinePoint(x, poles[face])) << "face " << face;
        for (double u : {-1.0, -0.3, 1.0})
            for (double v : {-1.0, 0.6, 1.0}) {
                ASSERT_TRUE(ball.getPointOnSurface(face, u, v, x.data(), p));
                const Vec4 a = affine(x);
                EXPECT_NEAR(std::hypot(a[0] - 1, a[1] - 2, a[2] - 3), 2, 1e-12);
                // Taken on the raw coordinates, since dividing by the weight would lose the unit
                // length.
                EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3], 1, 1e-15);
            }
    }
}

TEST_F(QuadricRecords, RefusedFacesAndParameters)
{
    const Quadric3 ball = sphere({0, 0, 0}, 1);
    struct Case {
        int face;
        double u, v;
        bool answer;
    };
    // The limits ±1 belong to the range and a value just beyond is refused. Faces 10 and 20 exist
    // for a cone and a plane but not for a sphere; 23 and −1 are outside the topology.
    const Case cases[] = {
        {0, 1, -1, true}, {0, 1.0000001, 0, false}, {0, 0, -1.0000001, false},
        {10, 0, 0, false}, {20, 0, 0, false}, {23, 0, 0, false}, {-1, 0, 0, false},
    };
    for (const Case& c : cases) {
        double x[4] = {7, 7, 7, 7};
        EXPECT_EQ(ball.getPointOnSurface(c.face, c.u, c.v, x, p), c.answer) << c.face << " " << c.u << " " << c.v;
        if (!c.answer) {
            EXPECT_EQ(std::vector<double>(x, x + 4), (std::vector<double>{7, 7, 7, 7})) << "nothing written";
        }
    }
    // Unlike a conic's edges, faces are enabled by index whatever the kind: 10 and 22 answer true
    // on a sphere that has no point there. A true answer therefore does not promise a point.
    EXPECT_TRUE(ball.isFaceEnabled(10));
    EXPECT_TRUE(ball.isFaceEnabled(22));
    EXPECT_FALSE(ball.isFaceEnabled(23));
    EXPECT_FALSE(ball.getPointOnSurface(0, 0, 0, nullptr, p));
    EXPECT_EQ(&ball.getTopology(), mk::gQuadricTopology);

    // The texture is (u, v, 1) even where the point is refused.
    double x[4], texture[3] = {7, 7, 7};
    // Face 10 has no point on a sphere, yet the answer is true, so x is not read afterwards.
    EXPECT_TRUE(ball.getTexPointOnSurface(10, 0.5, -0.25, x, texture, p));
    EXPECT_EQ(std::vector<double>(texture, texture + 3), (std::vector<double>{0.5, -0.25, 1}));
}

// The cone over the unit circle of z = 0 with its apex at (0, 0, 2): faces 6 to 13 cover it,
// s = t = 0 is the apex and w = 0 the generating circle itself.
TEST_F(QuadricRecords, ConeFaces)
{
    // A cone's frame holds three points of its generating circle and then the apex, and its
    // parameters are the circle's a, b and c.
    const Conic3 base = circle3(0, 0, 0, 1);
    Quadric3 cone{};
    cone.kind = QS::kCone;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            cone.frame[k][i] = base.frame[k][i];
    const double apex[4] = {0, 0, 2, 1};
    for (int i = 0; i < 4; ++i)
        cone.frame[3][i] = apex[i];
    for (int i = 0; i < 3; ++i)
        cone.parameters[i] = base.coefficients[i];

    Vec4 x{};
    ASSERT_TRUE(cone.getPointOnSurface(6, -1, -1, x.data(), p));
    EXPECT_TRUE(sameAffinePoint(x, {0, 0, 2, 1}));
    ASSERT_TRUE(cone.getPointOnSurface(8, 0, 0.2, x.data(), p));
    EXPECT_NEAR(x[2], 0, 1e-15) << "on the generating circle";
    // The circle x² + y² = w² in homogeneous form; the weight may be negative, hence its absolute
    // value.
    EXPECT_NEAR(std::hypot(x[0], x[1]), std::fabs(x[3]), 1e-15);
    for (int face = 6; face <= 13; ++face)
        for (double u : {-0.5, 0.0, 1.0})
            for (double v : {-0.75, 0.5}) {
                ASSERT_TRUE(cone.getPointOnSurface(face, u, v, x.data(), p)) << face;
                // On the cone (2 − z)² = 4·(x² + y²), w = 1.
                const double w = x[3];
                // At height z the radius is (2 − z) / 2, which gives 1 at z = 0 and 0 at the apex.
                // Multiplying through by w avoids a division by the weight.
                EXPECT_NEAR((2 * w - x[2]) * (2 * w - x[2]), 4 * (x[0] * x[0] + x[1] * x[1]), 1e-14)
                    << "face " << face << " at " << u << ", " << v;
            }
    // Faces 5 and 14 are the neighbours just outside the cone's range.
    EXPECT_FALSE(cone.getPointOnSurface(5, 0, 0, x.data(), p));
    EXPECT_FALSE(cone.getPointOnSurface(14, 0, 0, x.data(), p));
}

// A pair of planes and a plane are charts over three of their frame columns; a chart whose
// point is zero answers false with the zero written.
TEST_F(QuadricRecords, PlanePairAndPlaneFaces)
{
    Quadric3 pair{};
    pair.kind = QS::kPlanePair;
    // F0 is the origin, and F1, F2 and F3 are the directions of x, y and z. Faces 14 to 16 stay in
    // the plane of F0, F1, F2 and faces 17 to 19 in that of F0, F1, F3, so the missing coordinate
    // is exactly zero.
    const double columns[4][4] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            pair.frame[j][i] = columns[j][i];
    Vec4 x{};
    for (int face = 14; face <= 16; ++face) {
        ASSERT_TRUE(pair.getPointOnSurface(face, 0.5, -0.5, x.data(), p));
        EXPECT_EQ(x[2], 0) << "face " << face << " lies on z = 0";
    }
    for (int face = 17; face <= 19; ++face) {
        ASSERT_TRUE(pair.getPointOnSurface(face, 0.5, -0.5, x.data(), p));
        EXPECT_EQ(x[1], 0) << "face " << face << " lies on y = 0";
    }
    EXPECT_FALSE(pair.getPointOnSurface(20, 0, 0, x.data(), p));

    Quadric3 plane = pair;
    plane.kind = QS::kPlane;
    ASSERT_TRUE(plane.getPointOnSurface(20, 0.5, -0.5, x.data(), p));
    // F0 + 0.5·F1 − 0.5·F2 = (0.5, −0.5, 0, 1).
    EXPECT_TRUE(sameAffinePoint(x, {0.5, -0.5, 0, 1}));
    EXPECT_FALSE(plane.getPointOnSurface(14, 0, 0, x.data(), p));
    for (double& c : plane.frame[0])
        c = 0;
    // The refill shows that zeros are really written here, whereas a face the kind does not have
    // leaves the output alone.
    x = {7, 7, 7, 7};
    EXPECT_FALSE(plane.getPointOnSurface(20, 0, 0, x.data(), p)) << "the chart's point is F0, now zero";
    EXPECT_EQ(x, (Vec4{0, 0, 0, 0}));
}

TEST_F(QuadricRecords, ExportedConversions)
{
    sMKQuadric3* quadric = MKCreateQuadric3();
    *mk::mk_cast<Quadric3>(quadric) = sphere({0, 0, 0}, 3);
    sMKQuadricParameter3* parameter = MKCreateQuadricParameter3();
    // The reference stays tied to the handle, so each later change to at is what the next exported
    // call reads.
    auto& at = *mk::mk_cast<mk::SurfaceParameter>(parameter);
    at = {};
    at.face = 3;
    at.u = 0;
    at.v = 0;
    sMKPoint3* point = MKCreatePoint3();
    ASSERT_EQ(MKGetPointFromQuadricParameter3(parameter, quadric, point), 1);
    double xyzw[4];
    MKGetPointDoubleCoordinates3(point, xyzw);
    // Face 3 is the cap about −y, so its middle is the centre moved by −3 along y.
    EXPECT_TRUE(sameAffinePoint(Vec4{xyzw[0], xyzw[1], xyzw[2], xyzw[3]}, {0, -3, 0, 1}));
    // Face 9 is one of the cone's, so the sphere answers 0, while the missing quadric below is an
    // error, −1.
    at.face = 9;
    EXPECT_EQ(MKGetPointFromQuadricParameter3(parameter, quadric, point), 0);
    EXPECT_EQ(MKGetPointFromQuadricParameter3(parameter, nullptr, point), -1);

    sMKQuadric3* copy = MKCreateQuadric3();
    ASSERT_EQ(MKCopyQuadric3(quadric, copy), 0);
    // v is still 0 from above; u = 0.25 moves off the pole, so that more of the copied frame takes
    // part than at the cap's middle.
    at.face = 4;
    at.u = 0.25;
    sMKPoint3* fromCopy = MKCreatePoint3();
    ASSERT_EQ(MKGetPointFromQuadricParameter3(parameter, quadric, point), 1);
    ASSERT_EQ(MKGetPointFromQuadricParameter3(parameter, copy, fromCopy), 1);
    EXPECT_EQ(MKArePointsEqual3(point, fromCopy), 1);

    MKDestroyQuadric3(quadric);
    MKDestroyQuadric3(copy);
    MKDestroyQuadricParameter3(parameter);
    MKDestroyPoint3(point);
    MKDestroyPoint3(fromCopy);
}
