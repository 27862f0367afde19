#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "conics/point-on-circle-arc-rep.h"
#include "core/scalar.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/point.h"
#include "subsets/curve-subset.h"

using namespace conic_test;

namespace {

constexpr double kPi = std::numbers::pi;
using Arc = QS::PointOnCircleArcRep;
using Interval = std::array<double, 3>; // edge, t0, t1

// The unit circle of z = 0 turned counterclockwise about +z: P0 = (1, 0, 0) lies at t = −1/2 of
// edge 0, P1 = (0, 1, 0) at t = 0 of edge 0 and P2 = (−1, 0, 0) at t = 0 of edge 1.
Conic3 unitCircle()
{
    Conic3 circle = circle3(0, 0, 0, 1);
    circle.normal[0] = circle.normal[1] = 0;
    circle.normal[2] = 1;
    return circle;
}

const std::vector<Interval> kUpperHalf = {{0, -0.5, 1}, {1, -1, 0}};
// The lower half, whose intervals meet the other way round.
const std::vector<Interval> kLowerHalf = {{0, -1, -0.5}, {1, 0, 1}};
// On the double line through (0, 0, 0) and (1, 0, 0), edge 6 maps t to t/(1 + t) and edge 7 to
// 1/(1 − t): the segment from 0 to 1.
const std::vector<Interval> kUnitSegment = {{6, 0, 1}, {7, -1, 0}};
const std::vector<Interval> kFourPieces = {{6, 0, 0.1}, {6, 0.2, 0.3}, {6, 0.4, 0.5}, {6, 0.6, 0.7}};

void keepOnly(mk::CurveSubset& subset, const std::vector<Interval>& intervals)
{
    for (auto& tree : subset.trees)
        tree->setTo(false);
    for (const Interval& i : intervals)
        subset.trees[static_cast<std::size_t>(i[0])]->combineSegment(i[1], i[2], mk::BSPTree1::kUnion, p);
}

Vec4 pointAt(const Conic3& conic, int edge, double t)
{
    Vec4 x{};
    EXPECT_TRUE(conic.getPointOnCurve(edge, t, x.data(), p));
    return x;
}

QS::Point3 point(const Vec4& x) { return linear_test::point3(x[0], x[1], x[2], x[3]); }
Vec4 coordinatesOf(const QS::Point3& x) { return linear_test::coordinates(x); }

// The subset's topology exists once the kernel has started.
class ConicArcs : public StartedKernel {
protected:
    void SetUp() override
    {
        StartedKernel::SetUp();
        arcs = std::make_unique<mk::CurveSubset>(*mk::gConicTopology);
    }

    std::unique_ptr<mk::CurveSubset> arcs;
};

} // namespace

TEST_F(ConicArcs, TheCircleFixtureIsWhereItsCommentSays)
{
    const Conic3 circle = unitCircle();
    EXPECT_TRUE(sameAffinePoint(pointAt(circle, 0, -0.5), {1, 0, 0}));
    EXPECT_TRUE(sameAffinePoint(pointAt(circle, 0, 0), {0, 1, 0}));
    EXPECT_TRUE(sameAffinePoint(pointAt(circle, 1, 0), {-1, 0, 0}));
    EXPECT_TRUE(sameAffinePoint(pointAt(doubleLine3(), 6, 1.0 / 3), {0.25, 0, 0}));
}

// A circle's arcs are measured counterclockwise about its normal, a segment of a double line
// from end to end; a segment through the line's point at infinity, a subset of four pieces and
// any other kind of conic have no length.
TEST_F(ConicArcs, LengthsOfArcs)
{
    const struct {
        std::string name;
        Conic3 conic;
        std::vector<Interval> intervals;
        bool measured;
        double length;
    } cases[] = {
        {"whole circle", unitCircle(), {{0, -1, 1}, {1, -1, 1}}, true, 2 * kPi},
        {"upper half", unitCircle(), kUpperHalf, true, kPi},
        {"lower half", unitCircle(), kLowerHalf, true, kPi},
        {"first quarter", unitCircle(), {{0, -0.5, 0}}, true, kPi / 2},
        {"circle of radius 3", circle3(1, 2, 3, 3), {{0, -1, 1}, {1, -1, 1}}, true, 6 * kPi},
        {"unit segment", doubleLine3(), kUnitSegment, true, 1},
        {"a third", doubleLine3(), {{6, 0, 0.5}}, true, 1.0 / 3},
        {"through the point at infinity", doubleLine3(), {{6, -1, 0.5}}, false, 0},
        {"four pieces of a double line", doubleLine3(), kFourPieces, false, 0},
        {"ellipse", ellipse3(2, 1), {{0, -1, 1}, {1, -1, 1}}, false, 0},
        {"line pair", linePair3(), {{2, -1, 1}}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keepOnly(*arcs, c.intervals);
        double length = -1;
        ASSERT_EQ(QS::getLengthOfConicArc(c.conic, arcs.get(), length, p), c.measured);
        if (c.measured) {
            EXPECT_NEAR(length, c.length, 1e-12);
        }
    }
    double length = -1;
    EXPECT_FALSE(QS::getLengthOfConicArc(unitCircle(), nullptr, length, p));
    EXPECT_EQ(length, -1);
}

// A positive length turns the start counterclockwise about the conic's normal, about the axis
// through the centre: a point off the circle turns on its own circle about that axis.
TEST_F(ConicArcs, PointsAtAnArcLength)
{
    Conic3 upsideDown = unitCircle();
    upsideDown.normal[2] = -1;
    const struct {
        std::string name;
        Conic3 conic;
        Vec4 start;
        double length;
        Vec4 expected;
    } cases[] = {
        {"a quarter", unitCircle(), {1, 0, 0, 1}, kPi / 2, {0, 1, 0}},
        {"a quarter back", unitCircle(), {1, 0, 0, 1}, -kPi / 2, {0, -1, 0}},
        {"a quarter about -z", upsideDown, {1, 0, 0, 1}, kPi / 2, {0, -1, 0}},
        {"all the way round", unitCircle(), {0.6, 0.8, 0, 1}, 2 * kPi, {0.6, 0.8, 0}},
        {"from a point given with weight -2", unitCircle(), {0, 2, 0, -2}, kPi, {0, 1, 0}},
        {"off the circle", unitCircle(), {2, 0, 5, 1}, kPi / 2, {0, 2, 5}},
        {"radius 3", circle3(1, 2, 3, 3), {4, 2, 3, 1}, 3 * kPi, {-2, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QS::Point3 out;
        ASSERT_TRUE(QS::getPointOnConicFromPointAndArcLength(c.conic, point(c.start), c.length, out, p));
        const Vec4 x = coordinatesOf(out);
        EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3], 1, 1e-12);
        EXPECT_TRUE(sameAffinePoint(x, c.expected));
    }
    QS::Point3 out = linear_test::point3(9, 9, 9, 9);
    EXPECT_FALSE(QS::getPointOnConicFromPointAndArcLength(ellipse3(2, 1), point({2, 0, 0, 1}), 1, out, p));
    EXPECT_FALSE(QS::getPointOnConicFromPointAndArcLength(parabola3(), point({0, 0, 0, 1}), 1, out, p));
    EXPECT_EQ(coordinatesOf(out), (Vec4{9, 9, 9, 9}));
}

// The arc starts at its end nearer the conic's origin point P0, whichever way the subset holds
// it: an end point is 0 or 1 without measuring anything, a point of a segment its share of the
// segment's length.
TEST_F(ConicArcs, ArcParametersOfEndsAndOfSegments)
{
    const struct {
        std::string name;
        Conic3 conic;
        std::vector<Interval> intervals;
        int edge;
        double t;
        bool defined;
        double u;
    } cases[] = {
        {"upper half at P0", unitCircle(), kUpperHalf, 0, -0.5, true, 0},
        {"upper half at P2", unitCircle(), kUpperHalf, 1, 0, true, 1},
        {"lower half at P0", unitCircle(), kLowerHalf, 0, -0.5, true, 0},
        {"lower half at P2", unitCircle(), kLowerHalf, 1, 0, true, 1},
        {"segment at its start", doubleLine3(), kUnitSegment, 6, 0, true, 0},
        {"segment at a quarter", doubleLine3(), kUnitSegment, 6, 1.0 / 3, true, 0.25},
        {"segment at its end", doubleLine3(), kUnitSegment, 7, 0, true, 1},
        {"four pieces", doubleLine3(), kFourPieces, 6, 0.05, false, 0},
        {"off a segment of no length", doubleLine3(), {{6, 0.5, 0.5}}, 6, 0, false, 0},
        {"no piece", unitCircle(), {}, 0, 0, false, 0},
        {"an edge the conic does not have", unitCircle(), kUpperHalf, 6, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keepOnly(*arcs, c.intervals);
        Arc arc;
        arc.t = -7;
        ASSERT_EQ(QS::convertConicParameterToCircleArcParameter3(c.conic, *arcs, c.edge, c.t, arc, p), c.defined);
        if (c.defined) {
            EXPECT_NEAR(arc.t, c.u, 1e-12);
        }
    }
}

// Points found on the circle by their position convert to their share of the arc's length from
// the end nearer P0, whichever half holds them.
TEST_F(ConicArcs, ArcParametersOfPointsOnACircle)
{
    const double h = std::sqrt(0.5);
    const struct {
        std::string name;
        std::vector<Interval> intervals;
        Vec4 x;
        double u;
    } cases[] = {
        {"upper half, a quarter along", kUpperHalf, {h, h, 0, 1}, 0.25},
        {"upper half, three quarters along", kUpperHalf, {-h, h, 0, 1}, 0.75},
        {"lower half, a quarter along", kLowerHalf, {h, -h, 0, 1}, 0.25},
        {"lower half, halfway", kLowerHalf, {0, -1, 0, 1}, 0.5},
    };
    const Conic3 circle = unitCircle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keepOnly(*arcs, c.intervals);
        int edge = -1;
        double t = 0;
        ASSERT_TRUE(circle.getPointParameter(c.x.data(), edge, t, p));
        Arc arc;
        ASSERT_TRUE(QS::convertConicParameterToCircleArcParameter3(circle, *arcs, edge, t, arc, p));
        EXPECT_NEAR(arc.t, c.u, 1e-12);
    }
}

// From the start a, the fraction of the subset's length turning as a → b → c turns; a segment
// runs straight from a to c.
TEST_F(ConicArcs, PointsOfArcsByTheirParameter)
{
    const Vec4 a = {1, 0, 0, 1}, b = {0, 1, 0, 1}, c = {-1, 0, 0, 1};
    const struct {
        std::string name;
        Conic3 conic;
        std::vector<Interval> intervals;
        std::array<Vec4, 3> abc;
        double u;
        bool defined;
        Vec4 expected;
    } cases[] = {
        {"halfway up", unitCircle(), kUpperHalf, {a, b, c}, 0.5, true, {0, 1, 0}},
        {"at the start", unitCircle(), kUpperHalf, {a, b, c}, 0, true, {1, 0, 0}},
        {"at the end", unitCircle(), kUpperHalf, {a, b, c}, 1, true, {-1, 0, 0}},
        {"b and c swapped turn the other way", unitCircle(), kUpperHalf, {a, c, b}, 0.5, true, {0, -1, 0}},
        {"points given with other weights", unitCircle(), kUpperHalf, {Vec4{2, 0, 0, 2}, Vec4{0, -1, 0, -1},
                                                                       Vec4{-3, 0, 0, 3}}, 0.5, true, {0, 1, 0}},
        {"a quarter of the whole circle", unitCircle(), {{0, -1, 1}, {1, -1, 1}}, {a, b, c}, 0.25, true, {0, 1, 0}},
        {"a segment", doubleLine3(), kUnitSegment, {Vec4{0, 0, 0, 1}, Vec4{7, 7, 7, 0}, Vec4{2, 0, 0, 1}}, 0.25,
         true, {0.5, 0, 0}},
        {"b equal to a", unitCircle(), kUpperHalf, {a, a, c}, 0.5, false, {}},
        {"collinear points", unitCircle(), kUpperHalf, {a, Vec4{0, 0, 0, 1}, c}, 0.5, false, {}},
        {"a start at infinity", unitCircle(), kUpperHalf, {Vec4{1, 0, 0, 0}, b, c}, 0.5, false, {}},
        {"an ellipse has no arc length", ellipse3(2, 1), kUpperHalf, {a, b, c}, 0.5, false, {}},
        {"a segment ending at infinity", doubleLine3(), kUnitSegment, {a, b, Vec4{1, 0, 0, 0}}, 0.5, false, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        keepOnly(*arcs, k.intervals);
        Arc arc;
        arc.t = k.u;
        QS::Point3 out = linear_test::point3(9, 9, 9, 9);
        ASSERT_EQ(QS::getPointOnCircleArc(arc, k.conic, *arcs, point(k.abc[0]), point(k.abc[1]), point(k.abc[2]), out,
                                          p),
                  k.defined);
        if (!k.defined)
            continue;
        const Vec4 x = coordinatesOf(out);
        EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3], 1, 1e-12);
        EXPECT_TRUE(sameAffinePoint(x, k.expected));
    }
}

// The exported functions pass the routines' answers on, through the handles.
TEST_F(ConicArcs, ArcsThroughTheHandles)
{
    sMKConic3* conic = MKCreateConic3();
    sMKConicSubset3* arcSubset = MKCreateConicSubset3();
    sMKCircleArcParameter3* arc = MKCreateCircleArcParameter3();
    sMKReal* length = MKCreateReal();
    sMKPoint3* start = MKCreatePoint3();
    sMKPoint3* out = MKCreatePoint3();
    *mk::mk_cast<Conic3>(conic) = unitCircle();
    keepOnly(*mk::mk_cast<mk::CurveSubset>(arcSubset), kUpperHalf);

    EXPECT_EQ(MKGetLengthOfConicArc3(conic, arcSubset, length), 1);
    EXPECT_NEAR(mk::mk_cast<mk::Real>(length)->value, kPi, 1e-12);

    const double end[4] = {-1, 0, 0, 1};
    MKSetPointDoubleCoordinates3(end, start);
    ASSERT_EQ(MKGetParameterFromCircleArcPoint3(conic, arcSubset, start, arc), 1);
    EXPECT_NEAR(mk::mk_cast<Arc>(arc)->t, 1, 1e-12);
    mk::mk_cast<Arc>(arc)->t = 0.5;
    const double a[4] = {1, 0, 0, 1}, b[4] = {0, 1, 0, 1};
    sMKPoint3* through = MKCreatePoint3();
    sMKPoint3* from = MKCreatePoint3();
    MKSetPointDoubleCoordinates3(a, from);
    MKSetPointDoubleCoordinates3(b, through);
    ASSERT_EQ(MKGetPointFromCircleArcParameter3(arc, conic, arcSubset, from, through, start, out), 1);
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(*mk::mk_cast<QS::Point3>(out)), {0, 1, 0}));

    mk::mk_cast<mk::Real>(length)->value = kPi;
    ASSERT_EQ(MKGetPointOnConicFromPointAndArcLength3(conic, from, length, out), 1);
    EXPECT_TRUE(sameAffinePoint(coordinatesOf(*mk::mk_cast<QS::Point3>(out)), {-1, 0, 0}));
    *mk::mk_cast<Conic3>(conic) = ellipse3(2, 1);
    EXPECT_EQ(MKGetPointOnConicFromPointAndArcLength3(conic, from, length, out), 0);
    EXPECT_EQ(MKGetLengthOfConicArc3(conic, arcSubset, length), 0);
    EXPECT_EQ(MKGetPointOnConicFromPointAndArcLength3(conic, from, nullptr, out), -1);

    for (sMKPoint3* x : {start, out, through, from})
        MKDestroyPoint3(x);
    MKDestroyReal(length);
    MKDestroyCircleArcParameter3(arc);
    MKDestroyConicSubset3(arcSubset);
    MKDestroyConic3(conic);
}
