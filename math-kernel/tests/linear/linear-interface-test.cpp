// The flat interface of points, lines, planes and their parameters, as the engine calls it:
// setters and readers, constructions, predicates, measures and parameters.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "curves/parameters.h"
#include "curves/topology.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-algebra.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-parameters.h"
#include "kx3mk/mk-transformations.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane3.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"

namespace {

using LS = mk::LinearSystems;

constexpr double kTolerance = 1e-12;

// Turns a destroy function into a deleter type without state, so the owning pointers below need no
// stored function pointer. The function is a template argument, which gives each handle kind its
// own deleter type.
template <auto destroy>
struct Destroy {
    template <class Handle>
    void operator()(Handle* handle) const
    {
        // The status is dropped, since a deleter has nobody to report to; the tests that care
        // about it call the destroy functions themselves.
        destroy(handle);
    }
};

using Real = std::unique_ptr<sMKReal, Destroy<MKDestroyReal>>;
using Vector3 = std::unique_ptr<sMKVector3, Destroy<MKDestroyVector3>>;
using Point1 = std::unique_ptr<sMKPoint1, Destroy<MKDestroyPoint1>>;
using Point2 = std::unique_ptr<sMKPoint2, Destroy<MKDestroyPoint2>>;
using Point3 = std::unique_ptr<sMKPoint3, Destroy<MKDestroyPoint3>>;
using Line2 = std::unique_ptr<sMKLine2, Destroy<MKDestroyLine2>>;
using Line3 = std::unique_ptr<sMKLine3, Destroy<MKDestroyLine3>>;
using Plane3 = std::unique_ptr<sMKPlane3, Destroy<MKDestroyPlane3>>;
using LineParameter2 = std::unique_ptr<sMKLineParameter2, Destroy<MKDestroyLineParameter2>>;
using LineParameter3 = std::unique_ptr<sMKLineParameter3, Destroy<MKDestroyLineParameter3>>;
using PlaneParameter3 = std::unique_ptr<sMKPlaneParameter3, Destroy<MKDestroyPlaneParameter3>>;
using PolygonParameter3 = std::unique_ptr<sMKPolygonParameter3, Destroy<MKDestroyPolygonParameter3>>;

// Uses EXPECT, like the other helpers that return a value, because ASSERT returns from a void
// function and would not compile here.
Real real(double value)
{
    Real r(MKCreateReal());
    EXPECT_EQ(MKSetRealDoubleValue(value, r.get()), 0);
    return r;
}

// Starts from 0, so a failed read is reported and then yields 0 instead of an undefined number.
double valueOf(const Real& r)
{
    double value = 0;
    EXPECT_EQ(MKGetRealDoubleValue(r.get(), &value), 0);
    return value;
}

// The setter scales the numbers to unit length, so reading the point back gives the same point but
// usually not the same numbers. A weight of 0 makes a point at infinity.
Point2 point2(double x, double y, double w = 1)
{
    Point2 point(MKCreatePoint2());
    const double c[3] = {x, y, w};
    EXPECT_EQ(MKSetPointDoubleCoordinates2(c, point.get()), 0);
    return point;
}

// As for the plane: (3, 0, 0, 4), for example, is stored as (0.6, 0, 0, 0.8).
Point3 point3(double x, double y, double z, double w = 1)
{
    Point3 point(MKCreatePoint3());
    const double c[4] = {x, y, z, w};
    EXPECT_EQ(MKSetPointDoubleCoordinates3(c, point.get()), 0);
    return point;
}

// The line ax + by + c = 0; (0, 1, -1) is y = 1.
Line2 line2(double a, double b, double c)
{
    Line2 line(MKCreateLine2());
    const double abc[3] = {a, b, c};
    EXPECT_EQ(MKSetLineDoubleCoordinates2(abc, line.get()), 0);
    return line;
}

// Expects the construction to answer 1, so the two points have to be distinct. Most constructions
// answer 1 for a result and 0 for none, while setters and readers answer 0 for success.
Line3 line3(const Point3& a, const Point3& b)
{
    Line3 line(MKCreateLine3());
    EXPECT_EQ(MKGetLineByTwoPoints3(a.get(), b.get(), line.get()), 1);
    return line;
}

// For finite points only: both weights take the default of 1.
Line3 line3(std::array<double, 3> a, std::array<double, 3> b)
{
    return line3(point3(a[0], a[1], a[2]), point3(b[0], b[1], b[2]));
}

// The plane ax + by + cz + d = 0, so (0, 0, 1, -4) is z = 4 and not z = -4.
Plane3 plane3(double a, double b, double c, double d)
{
    Plane3 plane(MKCreatePlane3());
    const double abcd[4] = {a, b, c, d};
    EXPECT_EQ(MKSetPlaneDoubleCoordinates3(abcd, plane.get()), 0);
    return plane;
}

// Returns the stored unit-length numbers; use affine to compare positions.
std::array<double, 4> coordinates(const Point3& point)
{
    std::array<double, 4> c{};
    EXPECT_EQ(MKGetPointDoubleCoordinates3(point.get(), c.data()), 0);
    return c;
}

std::array<double, 3> coordinates(const Point2& point)
{
    std::array<double, 3> c{};
    EXPECT_EQ(MKGetPointDoubleCoordinates2(point.get(), c.data()), 0);
    return c;
}

// The affine point, which the caller must know to be finite.
std::array<double, 3> affine(const Point3& point)
{
    // At weight 0 this would divide by zero, so tests of points at infinity compare the raw
    // coordinates instead.
    const auto c = coordinates(point);
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

template <std::size_t N>
::testing::AssertionResult near(const std::array<double, N>& actual, const std::array<double, N>& expected,
                                double tolerance = 1e-9)
{
    // The comparison is written as a negated <= so that a NaN, for which each comparison is false,
    // counts as a failure.
    for (std::size_t i = 0; i < N; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "coordinate " << i << ": " << actual[i] << " against "
                                                 << expected[i];
    return ::testing::AssertionSuccess();
}

// a is a positive multiple of b and has unit length.
::testing::AssertionResult unitPositiveMultiple(const std::vector<double>& a, const std::vector<double>& b)
{
    // Gathers a·b, a·a and b·b in one pass. For unit a, a·b equals |b| times the cosine of the
    // angle between them, so it reaches √(b·b) only when both point the same way; for b = -a it
    // would be negative.
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    if (std::fabs(aa - 1) > kTolerance)
        return ::testing::AssertionFailure() << "length² " << aa;
    // Relative to |b|, so inputs of any size are judged alike. A NaN slips through the length
    // check above but is stopped by this negated form. The cosine is flat near 1, so angles up to
    // about 1.4e-6 pass.
    if (!(std::fabs(ab - std::sqrt(bb)) <= 1e-12 * std::sqrt(bb)))
        return ::testing::AssertionFailure() << "not a positive multiple";
    return ::testing::AssertionSuccess();
}

// Goes through void* to present a handle as another kind, which the compiler would refuse
// otherwise. The result may only be passed to the interface, whose own check has to turn it down;
// the test must not read through it.
template <class Handle>
Handle* wrongKind(void* handle)
{
    return static_cast<Handle*>(handle);
}

// Runs each test on a started kernel; several of them build subsets from the global line and plane
// topologies.
class LinearInterface : public StartedKernel {};

// ---------------------------------------------------------------------------------------------
// Coordinates

TEST_F(LinearInterface, PointSettersStoreUnitCoordinates)
{
    Point3 p(MKCreatePoint3());
    // The length is √(4 + 4) = 2√2, so each 2 becomes 1/√2.
    const double halfSquare[4] = {2, 0, 0, 2};
    ASSERT_EQ(MKSetPointDoubleCoordinates3(halfSquare, p.get()), 0);
    const auto c = coordinates(p);
    EXPECT_DOUBLE_EQ(c[0], 1 / std::sqrt(2.0));
    EXPECT_EQ(c[1], 0.0);
    EXPECT_EQ(c[2], 0.0);
    EXPECT_DOUBLE_EQ(c[3], 1 / std::sqrt(2.0));

    // Zero numbers are refused and stay as the caller gave them.
    const double zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(MKSetPointDoubleCoordinates3(zero, p.get()), -1);
    EXPECT_EQ(coordinates(p), (std::array<double, 4>{0, 0, 0, 0}));

    const Real origin = real(0);
    // Affine numbers get the weight 1 and are then scaled like the others; the origin is (0, 0, 0,
    // 1) already and must come back exactly.
    ASSERT_EQ(MKSetPointAffineCoordinates3(origin.get(), origin.get(), origin.get(), p.get()), 0);
    EXPECT_EQ(coordinates(p), (std::array<double, 4>{0, 0, 0, 1}));
    const Real x = real(3), y = real(-4), z = real(12);
    ASSERT_EQ(MKSetPointAffineCoordinates3(x.get(), y.get(), z.get(), p.get()), 0);
    const auto affineSet = coordinates(p);
    // (3, -4, 12, 1) has length √170, so the stored weight is positive but below 1.
    EXPECT_TRUE(unitPositiveMultiple({affineSet.begin(), affineSet.end()}, {3, -4, 12, 1}));
}

// Every point kind, by doubles and by Reals: the stored numbers are the given ones scaled to unit
// length (a negative weight is kept), and both readers give them back.
TEST_F(LinearInterface, PointCoordinatesRoundTripUpToScale)
{
    // The number of entries chooses the point kind in the switch below. The rows include points at
    // infinity, negative weights and magnitudes from 1e8 down to 1e-8 within one point, where
    // scaling could lose the small numbers or overflow.
    const std::vector<std::vector<double>> inputs = {
        {3, 4}, {-1, 0}, {0.5, -2},                                  // Point1
        {1, 2, 3}, {-1, 1, 0}, {1e-6, 0, -1e-6}, {5, 0, 0},          // Point2
        {1, 2, 3, 4}, {0, 0, 1, 0}, {-2, 0, 0, -2}, {1e8, 1, 1, 1e-8} // Point3
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(::testing::PrintToString(in));
        std::vector<Real> reals;
        for (double x : in)
            reals.push_back(real(x));
        std::vector<double> fromDoubles(in.size()), fromReals(in.size());
        // Receives the numbers of the point set from Reals, one handle for each coordinate.
        std::vector<Real> out;
        for (std::size_t i = 0; i < in.size(); ++i)
            out.push_back(real(0));
        // Point a goes through the double setter and reader, point b through the Real ones, so the
        // two routes can be compared afterwards.
        switch (in.size()) {
        case 2: {
            Point1 a(MKCreatePoint1()), b(MKCreatePoint1());
            ASSERT_EQ(MKSetPointDoubleCoordinates1(in.data(), a.get()), 0);
            ASSERT_EQ(MKSetPointCoordinates1(reals[0].get(), reals[1].get(), b.get()), 0);
            ASSERT_EQ(MKGetPointDoubleCoordinates1(a.get(), fromDoubles.data()), 0);
            ASSERT_EQ(MKGetPointCoordinates1(b.get(), out[0].get(), out[1].get()), 0);
            break;
        }
        case 3: {
            Point2 a(MKCreatePoint2()), b(MKCreatePoint2());
            ASSERT_EQ(MKSetPointDoubleCoordinates2(in.data(), a.get()), 0);
            ASSERT_EQ(MKSetPointCoordinates2(reals[0].get(), reals[1].get(), reals[2].get(), b.get()), 0);
            ASSERT_EQ(MKGetPointDoubleCoordinates2(a.get(), fromDoubles.data()), 0);
            ASSERT_EQ(MKGetPointCoordinates2(b.get(), out[0].get(), out[1].get(), out[2].get()), 0);
            break;
        }
        default: {
            Point3 a(MKCreatePoint3()), b(MKCreatePoint3());
            ASSERT_EQ(MKSetPointDoubleCoordinates3(in.data(), a.get()), 0);
            ASSERT_EQ(MKSetPointCoordinates3(reals[0].get(), reals[1].get(), reals[2].get(), reals[3].get(), b.get()),
                      0);
            ASSERT_EQ(MKGetPointDoubleCoordinates3(a.get(), fromDoubles.data()), 0);
            ASSERT_EQ(MKGetPointCoordinates3(b.get(), out[0].get(), out[1].get(), out[2].get(), out[3].get()), 0);
            break;
        }
        }
        for (std::size_t i = 0; i < in.size(); ++i)
            fromReals[i] = valueOf(out[i]);
        EXPECT_TRUE(unitPositiveMultiple(fromDoubles, in));
        // Exact equality, not a tolerance: both setters must do the same arithmetic on the same
        // input.
        EXPECT_EQ(fromReals, fromDoubles);
    }
}

// A plane line keeps two points of itself, independent and of a weight that is not negative.
TEST_F(LinearInterface, Line2SetterBuildsItsSpanningPoints)
{
    // The list covers lines along the axes, through the origin and oblique, and (0, 0, 1), the
    // line at infinity, on which both spanning points need weight 0.
    const std::vector<std::array<double, 3>> inputs = {{1, 0, 0}, {0, 1, -2}, {3, 4, 5}, {1, 1, 0}, {-2, 0, 1},
                                                      {0, 0, 1}};
    for (const auto& in : inputs) {
        SCOPED_TRACE(::testing::PrintToString(in));
        Line2 line(MKCreateLine2());
        ASSERT_EQ(MKSetLineDoubleCoordinates2(in.data(), line.get()), 0);
        std::array<double, 3> abc{};
        ASSERT_EQ(MKGetLineDoubleCoordinates2(line.get(), abc.data()), 0);
        EXPECT_TRUE(unitPositiveMultiple({abc.begin(), abc.end()}, {in.begin(), in.end()}));

        // Reads the record behind the handle, since the interface offers no way to get at the
        // spanning points.
        const auto& points = mk::mk_ccast<LS::Line2>(line.get())->points;
        for (const auto& point : points) {
            // Both points must satisfy ax + by + cw = 0 with the stored coefficients.
            EXPECT_NEAR(abc[0] * point[0] + abc[1] * point[1] + abc[2] * point[2], 0, kTolerance);
            EXPECT_GE(point[2], 0.0);
        }
        // The cross product of the two points is zero exactly when they are one point up to scale,
        // in which case they would not span a line.
        const double cross[3] = {points[0][1] * points[1][2] - points[0][2] * points[1][1],
                                 points[0][2] * points[1][0] - points[0][0] * points[1][2],
                                 points[0][0] * points[1][1] - points[0][1] * points[1][0]};
        // Asks for far more than not zero, as nearly equal points would make a poor basis for the
        // chart.
        EXPECT_GT(std::hypot(cross[0], cross[1], cross[2]), 0.5);

        // The Real setter stores the same line.
        Line2 same(MKCreateLine2());
        const Real a = real(in[0]), b = real(in[1]), c = real(in[2]);
        ASSERT_EQ(MKSetLineCoordinates2(a.get(), b.get(), c.get(), same.get()), 0);
        // Equality as lines is tested first, then the numbers themselves must agree to the last
        // bit.
        EXPECT_EQ(MKAreLinesEqual2(line.get(), same.get()), 1);
        const Real ra = real(0), rb = real(0), rc = real(0);
        ASSERT_EQ(MKGetLineCoordinates2(same.get(), ra.get(), rb.get(), rc.get()), 0);
        EXPECT_EQ((std::array<double, 3>{valueOf(ra), valueOf(rb), valueOf(rc)}), abc);
    }

    // The line x = 0: both points on it.
    Line2 axis = line2(1, 0, 0);
    for (const auto& point : mk::mk_ccast<LS::Line2>(axis.get())->points)
        EXPECT_EQ(point[0], 0.0);

    const double zero[3] = {0, 0, 0};
    // No line has three zero coefficients, so the setter refuses them.
    EXPECT_EQ(MKSetLineDoubleCoordinates2(zero, axis.get()), -1);
}

// A space line or plane set by its coefficients is the same as the one they were read from, and
// its spanning points and charts follow.
TEST_F(LinearInterface, Line3AndPlane3SettersRebuildTheRecord)
{
    const Point3 a = point3(1, 2, 3), b = point3(-1, 0, 5);
    const Line3 built = line3(a, b);
    std::array<double, 6> plucker{};
    ASSERT_EQ(MKGetLineDoubleCoordinates3(built.get(), plucker.data()), 0);
    // A factor of -3 changes both the length and the run of the line. The setter must scale the
    // length away, and the equality test must see past the reversed direction.
    for (double& x : plucker)
        x *= -3;
    Line3 line(MKCreateLine3());
    ASSERT_EQ(MKSetLineDoubleCoordinates3(plucker.data(), line.get()), 0);
    EXPECT_EQ(MKAreLinesEqual3(line.get(), built.get()), 1);
    EXPECT_EQ(MKIsPointOnLine3(a.get(), line.get()), 1);
    EXPECT_EQ(MKIsPointOnLine3(b.get(), line.get()), 1);
    LineParameter3 t(MKCreateLineParameter3());
    Point3 back(MKCreatePoint3());
    // The trip from point to parameter and back passes through the line's chart, so it would go
    // wrong if the setter stored new coefficients but left an old or empty chart.
    ASSERT_EQ(MKGetParameterFromLinePoint3(a.get(), line.get(), t.get()), 1);
    ASSERT_EQ(MKGetPointFromLineParameter3(t.get(), line.get(), back.get()), 1);
    EXPECT_EQ(MKArePointsEqual3(a.get(), back.get()), 1);

    std::vector<Real> reals;
    for (double x : plucker)
        reals.push_back(real(x));
    Line3 same(MKCreateLine3());
    ASSERT_EQ(MKSetLineCoordinates3(reals[0].get(), reals[1].get(), reals[2].get(), reals[3].get(), reals[4].get(),
                                    reals[5].get(), same.get()),
              0);
    std::array<double, 6> stored{}, again{};
    ASSERT_EQ(MKGetLineDoubleCoordinates3(line.get(), stored.data()), 0);
    // The Reals that held the input now take the output, so their earlier values are gone after
    // this call.
    ASSERT_EQ(MKGetLineCoordinates3(same.get(), reals[0].get(), reals[1].get(), reals[2].get(), reals[3].get(),
                                    reals[4].get(), reals[5].get()),
              0);
    for (std::size_t i = 0; i < 6; ++i)
        again[i] = valueOf(reals[i]);
    EXPECT_EQ(again, stored);
    // The reference is the array already multiplied by -3, so this also shows that the setter
    // keeps the given sign.
    EXPECT_TRUE(unitPositiveMultiple({stored.begin(), stored.end()}, {plucker.begin(), plucker.end()}));

    // Refused numbers are stored as given; the points and charts keep their earlier values.
    const auto* record = mk::mk_ccast<LS::Line3>(line.get());
    // A copy by value, because record points at the live object that the refused call is about to
    // change.
    const LS::Line3 before = *record;
    const double zero6[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(MKSetLineDoubleCoordinates3(zero6, line.get()), -1);
    // The refusal does not undo the write: the coefficients are now zero while the points still
    // describe the earlier line. After a -1 the handle has to be set again before it is used.
    EXPECT_EQ(std::vector<double>(record->plucker, record->plucker + 6), std::vector<double>(6, 0.0));
    // Compares bytes, so even a recomputation with the same result up to rounding would show.
    EXPECT_EQ(std::memcmp(record->points, before.points, sizeof before.points), 0);

    Plane3 plane(MKCreatePlane3());
    const double z1[4] = {0, 0, 2, -2};
    // 2z - 2 = 0 is the plane z = 1.
    ASSERT_EQ(MKSetPlaneDoubleCoordinates3(z1, plane.get()), 0);
    std::array<double, 4> abcd{};
    ASSERT_EQ(MKGetPlaneDoubleCoordinates3(plane.get(), abcd.data()), 0);
    EXPECT_TRUE(unitPositiveMultiple({abcd.begin(), abcd.end()}, {0, 0, 2, -2}));
    // On z = 1 a homogeneous point has z = w, which also holds for directions within the plane,
    // where both are 0.
    for (const auto& point : mk::mk_ccast<LS::Plane3>(plane.get())->points)
        EXPECT_NEAR(point[2] - point[3], 0, kTolerance);
    EXPECT_EQ(MKIsPointOnPlane3(point3(5, 6, 1).get(), plane.get()), 1);
    const Real pa = real(1), pb = real(0), pc = real(0), pd = real(-3);
    // The same handle is set again to x = 3, so the record has to be rebuilt over an earlier plane
    // and not just filled once.
    ASSERT_EQ(MKSetPlaneCoordinates3(pa.get(), pb.get(), pc.get(), pd.get(), plane.get()), 0);
    EXPECT_EQ(MKIsPointOnPlane3(point3(3, -7, 2).get(), plane.get()), 1);
    ASSERT_EQ(MKGetPlaneCoordinates3(plane.get(), pa.get(), pb.get(), pc.get(), pd.get()), 0);
    // (1, 0, 0, -3) has length √10. The four input Reals have just been overwritten by the reader.
    EXPECT_NEAR(valueOf(pa), 1 / std::sqrt(10.0), kTolerance);
    EXPECT_NEAR(valueOf(pd), -3 / std::sqrt(10.0), kTolerance);
    const double zero4[4] = {0, 0, 0, 0};
    EXPECT_EQ(MKSetPlaneDoubleCoordinates3(zero4, plane.get()), -1);
}

// Real handles are cast one at a time: a bad one stops the call with the earlier numbers done.
TEST_F(LinearInterface, BadRealsAndArraysStopPartWay)
{
    Point3 p = point3(0, 0, 0, 1);
    const Real two = real(2);
    // x is stored as 2 before the null y stops the call. The later numbers keep their earlier
    // values, so w is still 1.
    EXPECT_EQ(MKSetPointCoordinates3(two.get(), nullptr, two.get(), two.get(), p.get()), -1);
    EXPECT_EQ(coordinates(p), (std::array<double, 4>{2, 0, 0, 1})); // stored, not normalised

    const Real x = real(0), w = real(0);
    // The length is 5, so the stored numbers are 0.6, 0, 0 and 0.8.
    Point3 q = point3(3, 0, 0, 4);
    // The reader works through its outputs in order: x gets 0.6, the null y ends the call, and w
    // is never reached.
    EXPECT_EQ(MKGetPointCoordinates3(q.get(), x.get(), nullptr, w.get(), w.get()), -1);
    EXPECT_DOUBLE_EQ(valueOf(x), 0.6);
    EXPECT_EQ(valueOf(w), 0.0);

    EXPECT_EQ(MKGetPointDoubleCoordinates3(q.get(), nullptr), -1);
    EXPECT_EQ(MKSetPointDoubleCoordinates3(nullptr, q.get()), -1);
    EXPECT_EQ(MKGetLineDoubleCoordinates3(line3({0, 0, 0}, {1, 0, 0}).get(), nullptr), -1);
    EXPECT_EQ(MKSetPlaneDoubleCoordinates3(nullptr, plane3(0, 0, 1, 0).get()), -1);
    // Refused calls with a null array leave the point as it was, unlike the call with a bad Real
    // above.
    EXPECT_TRUE(near(coordinates(q), {0.6, 0, 0, 0.8}, 1e-15));

    // A handle of another kind is refused like a null one.
    Point2 other = point2(1, 2);
    // The Reals are good but the target is a plane point, so the call must fail on the kind of the
    // handle.
    EXPECT_EQ(MKSetPointAffineCoordinates3(two.get(), two.get(), two.get(), wrongKind<sMKPoint3>(other.get())), -1);
    EXPECT_EQ(MKGetPointCoordinates2(other.get(), x.get(), wrongKind<sMKReal>(q.get()), w.get()), -1);
}

// ---------------------------------------------------------------------------------------------
// Handles

TEST_F(LinearInterface, ParameterHandlesAreCreatedCopiedAndDestroyed)
{
    // Two handles of each copied kind, so that source and target of a copy are different objects.
    LineParameter3 t(MKCreateLineParameter3()), u(MKCreateLineParameter3());
    PlaneParameter3 s(MKCreatePlaneParameter3()), v(MKCreatePlaneParameter3());
    PolygonParameter3 g(MKCreatePolygonParameter3()), h(MKCreatePolygonParameter3());
    LineParameter2 e(MKCreateLineParameter2());
    ASSERT_TRUE(t && u && s && v && g && h && e);

    // Writes the parameter's numbers directly, as the interface has no setter for them; the values
    // serve only as marks that a copy has to carry over.
    mk::mk_cast<mk::PointOnLineRep>(t.get())->t[0] = 0.6;
    mk::mk_cast<mk::PointOnLineRep>(t.get())->t[1] = 0.8;
    ASSERT_EQ(MKCopyLineParameter3(t.get(), u.get()), 0);
    EXPECT_EQ(mk::mk_ccast<mk::PointOnLineRep>(u.get())->t[1], 0.8);
    mk::mk_cast<mk::PointOnPlaneRep>(s.get())->t[2] = 1;
    ASSERT_EQ(MKCopyPlaneParameter3(s.get(), v.get()), 0);
    EXPECT_EQ(mk::mk_ccast<mk::PointOnPlaneRep>(v.get())->t[2], 1.0);

    auto* rep = mk::mk_cast<LS::PointInPolygonRep>(g.get());
    *rep = LS::PointInPolygonRep();
    // Values that differ from those of a reset parameter, so that both the copy and the reset
    // below have something to show.
    rep->index = 2;
    rep->u = 0.25;
    rep->v = 0.5;
    ASSERT_EQ(MKCopyPolygonParameter3(g.get(), h.get()), 0);
    EXPECT_EQ(mk::mk_ccast<LS::PointInPolygonRep>(h.get())->index, 2);
    // Answers 1 on success, unlike the copies above, which answer 0. A reset parameter names no
    // triangle or vertex: its index is -1.
    EXPECT_EQ(MKResetPolygonParameter3(h.get()), 1);
    const auto* reset = mk::mk_ccast<LS::PointInPolygonRep>(h.get());
    EXPECT_EQ(reset->index, -1);
    EXPECT_EQ(reset->u, 0.0);
    EXPECT_EQ(reset->v, 0.0);

    // Kinds of different classes are told apart.
    EXPECT_EQ(MKCopyLineParameter3(t.get(), wrongKind<sMKLineParameter3>(s.get())), -1);
    EXPECT_EQ(MKCopyPolygonParameter3(wrongKind<sMKPolygonParameter3>(t.get()), h.get()), -1);
    EXPECT_EQ(MKResetPolygonParameter3(wrongKind<sMKPolygonParameter3>(e.get())), -1);
    EXPECT_EQ(MKDestroyLineParameter3(nullptr), -1);
    // The refused handle still belongs to t, which destroys it at the end of the test; had this
    // call destroyed it, that would happen twice.
    EXPECT_EQ(MKDestroyPlaneParameter3(wrongKind<sMKPlaneParameter3>(t.get())), -1);
    EXPECT_EQ(MKDestroyPolygonParameter3(nullptr), -1);
    // Gives up ownership first, so the deleter does not destroy the handle a second time.
    EXPECT_EQ(MKDestroyLineParameter2(e.release()), 0);
}

// Every function answers -1 for a missing handle, whatever else it is given.
TEST_F(LinearInterface, NullHandlesAnswerMinusOne)
{
    // Sound arguments for the calls below, so that the null handle is the one thing wrong with
    // most of them.
    const Point3 a = point3(0, 0, 0), b = point3(1, 0, 0), c = point3(0, 1, 0);
    const Line3 l = line3(a, b), m = line3(a, c);
    const Plane3 pl = plane3(0, 0, 1, 0);
    const Point2 a2 = point2(0, 0), b2 = point2(1, 0);
    const Line2 l2 = line2(0, 1, 0);
    Point3 out3(MKCreatePoint3());
    Real r = real(0);
    // Each entry is a call kept for later with the name to print if it fails. The lambdas capture
    // by reference, so the handles above must outlive the loop that runs them. The null stands in
    // different places, among inputs and outputs alike.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"middle", [&] { return MKGetMiddleOfTwoPoints3(a.get(), nullptr, out3.get()); }},
        {"middle out", [&] { return MKGetMiddleOfTwoPoints2(a2.get(), b2.get(), nullptr); }},
        {"sum", [&] { return MKGetPointSumOfPointAndVector3(a.get(), nullptr, out3.get()); }},
        {"polar 2", [&] { return MKGetPolarPointAtInfinity2(l2.get(), nullptr); }},
        {"arc length", [&] { return MKGetPointOnLineFromPointAndArcLength3(l.get(), a.get(), nullptr, out3.get()); }},
        {"line by planes", [&] { return MKGetLineByTwoPlanes3(pl.get(), pl.get(), nullptr); }},
        {"point by line and plane", [&] { return MKGetPointByLineAndPlane3(nullptr, l.get(), out3.get()); }},
        {"coplanar point", [&] { return MKGetPointByTwoCoplanarLines3(l.get(), m.get(), nullptr); }},
        {"coplanar plane", [&] { return MKGetPlaneByTwoCoplanarLines3(l.get(), m.get(), nullptr); }},
        {"bisector", [&] { return MKGetBisectorPlaneByThreePoints3(a.get(), nullptr, c.get(), nullptr); }},
        {"equal", [&] { return MKArePointsEqual3(a.get(), nullptr); }},
        {"on plane", [&] { return MKIsPointOnPlane3(a.get(), nullptr); }},
        {"coplanar", [&] { return MKAreLinesCoplanar3(nullptr, m.get()); }},
        {"distance", [&] { return MKGetDistanceBetweenTwoPoints3(a.get(), b.get(), nullptr); }},
        {"point and line",
         [&] { return MKGetDistanceBetweenPointAndLine3(c.get(), l.get(), nullptr, out3.get(), nullptr); }},
        {"two lines",
         [&] {
             return MKGetDistanceBetweenTwoLines3(l.get(), nullptr, m.get(), nullptr, out3.get(), nullptr, r.get());
         }},
        {"angle", [&] { return MKGetAngleByThreePoints3(a.get(), b.get(), c.get(), true, nullptr); }},
        {"line and plane angle", [&] { return MKGetAngleByLineAndPlane3(l.get(), nullptr, true, r.get()); }},
        {"clip", [&] { return MKClipPoint3(a.get(), nullptr); }},
        {"clip 2", [&] { return MKClipPoint2(nullptr, nullptr); }},
        {"line parameter", [&] { return MKGetParameterFromLinePoint3(a.get(), l.get(), nullptr); }},
        {"plane point", [&] { return MKGetPointFromPlaneParameter3(nullptr, pl.get(), out3.get()); }},
        {"pick line 2", [&] { return MKPickPointOnLine2(l2.get(), nullptr, nullptr); }},
        {"polygon", [&] { return MKGetPointFromPolygonParameter3(nullptr, pl.get(), nullptr, out3.get()); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(call(), -1) << name;

    // The coplanar constructions look at the lines before the output: skew lines answer 0.
    const Line3 skew = line3({0, 0, 1}, {0, 1, 1});
    // One line lies at z = 0 along x and the other at z = 1 along y. The answer is 0 and not -1
    // although the output is null, so the null is not noticed unless there is a result to write.
    EXPECT_EQ(MKGetPointByTwoCoplanarLines3(l.get(), skew.get(), nullptr), 0);
    EXPECT_EQ(MKGetPlaneByTwoCoplanarLines3(l.get(), skew.get(), nullptr), 0);
}

// ---------------------------------------------------------------------------------------------
// Constructions and predicates

TEST_F(LinearInterface, ConstructionsTakeTheirArgumentsInTheirOwnOrder)
{
    // One output of each kind, reused throughout; each construction has to overwrite whatever the
    // one before it left there.
    Point3 out(MKCreatePoint3());
    Plane3 plane(MKCreatePlane3());
    Line3 line(MKCreateLine3());

    // The plane comes first.
    const Plane3 z1 = plane3(0, 0, 1, -1);
    // The z axis crosses z = 1 at (0, 0, 1).
    ASSERT_EQ(MKGetPointByLineAndPlane3(z1.get(), line3({0, 0, 0}, {0, 0, 2}).get(), out.get()), 1);
    EXPECT_TRUE(near(affine(out), {0, 0, 1}));

    // The point comes first.
    ASSERT_EQ(MKGetPlaneByLineAndPoint3(point3(0, 1, 0).get(), line3({0, 0, 0}, {1, 0, 0}).get(), plane.get()), 1);
    EXPECT_EQ(MKIsPointOnPlane3(point3(5, 7, 0).get(), plane.get()), 1);
    // The x axis and (0, 1, 0) span z = 0. A point off the plane is tested as well, since a
    // predicate that accepted everything would pass the line above.
    EXPECT_EQ(MKIsPointOnPlane3(point3(0, 0, 1).get(), plane.get()), 0);

    // The bisector halves the angle a-b-c at its middle point.
    ASSERT_EQ(MKGetBisectorPlaneByThreePoints3(point3(2, 0, 0).get(), point3(0, 0, 0).get(), point3(0, 3, 0).get(),
                                               plane.get()),
              1);
    // The arms run along x and y, so the bisector is x = y, and it contains the z direction. The
    // loop takes references because the handles cannot be copied.
    for (const auto& on : {point3(0, 0, 0), point3(1, 1, 0), point3(0, 0, 1)})
        EXPECT_EQ(MKIsPointOnPlane3(on.get(), plane.get()), 1);
    // An end of an arm lies off the bisector; this rules out the plane of the three points
    // themselves.
    EXPECT_EQ(MKIsPointOnPlane3(point3(2, 0, 0).get(), plane.get()), 0);

    ASSERT_EQ(MKGetPlanePerpendicularToLineByPoint3(line3({0, 0, 0}, {1, 0, 0}).get(), point3(3, 5, 7).get(),
                                                    plane.get()),
              1);
    // The line runs along x, so just the x of (3, 5, 7) matters and the plane is x = 3.
    EXPECT_EQ(MKIsPointOnPlane3(point3(3, 0, 0).get(), plane.get()), 1);

    const Real length = real(2);
    // The start is not on the line. The step of 2 goes parallel to it, from (0, 1, 0) to (2, 1,
    // 0).
    ASSERT_EQ(MKGetPointOnLineFromPointAndArcLength3(line3({0, 0, 0}, {1, 0, 0}).get(), point3(0, 1, 0).get(),
                                                     length.get(), out.get()),
              1);
    EXPECT_TRUE(near(affine(out), {2, 1, 0}));

    Vector3 v(MKCreateVector3());
    const double step[3] = {1, 1, 1};
    ASSERT_EQ(MKSetVectorDoubleCoordinates3(step, v.get()), 0);
    ASSERT_EQ(MKGetPointSumOfPointAndVector3(point3(1, 2, 3).get(), v.get(), out.get()), 1);
    EXPECT_TRUE(near(affine(out), {2, 3, 4}));
    // Going one step back along (1, 1, 1) from (1, 2, 3) gives (0, 1, 2), the point checked next.
    ASSERT_EQ(MKGetLineByPointAndVector3(point3(1, 2, 3).get(), v.get(), line.get()), 1);
    EXPECT_EQ(MKIsPointOnLine3(point3(0, 1, 2).get(), line.get()), 1);
    ASSERT_EQ(MKGetMiddleOfTwoPoints3(point3(0, 0, 0).get(), point3(2, 2, 2).get(), out.get()), 1);
    EXPECT_TRUE(near(affine(out), {1, 1, 1}));

    // The planes x = 0 and y = 0 meet in the z axis.
    ASSERT_EQ(MKGetLineByTwoPlanes3(plane3(1, 0, 0, 0).get(), plane3(0, 1, 0, 0).get(), line.get()), 1);
    EXPECT_EQ(MKIsPointOnLine3(point3(0, 0, 5).get(), line.get()), 1);
    // The planes are x = 1, y = 2 and z = 3, so each one fixes one coordinate of the answer.
    ASSERT_EQ(MKGetPointByThreePlanes3(plane3(1, 0, 0, -1).get(), plane3(0, 1, 0, -2).get(), plane3(0, 0, 1, -3).get(),
                                       out.get()),
              1);
    EXPECT_TRUE(near(affine(out), {1, 2, 3}));
    // With one plane given twice, the three share a whole line and not one point.
    EXPECT_EQ(MKGetPointByThreePlanes3(z1.get(), z1.get(), plane3(1, 0, 0, 0).get(), out.get()), 0);

    ASSERT_EQ(MKGetLineAtInfinity3(z1.get(), line.get()), 1);
    // (1, 1, 0, 0) is a horizontal direction, and z = 1 contains all of those at infinity.
    EXPECT_EQ(MKIsPointOnLine3(point3(1, 1, 0, 0).get(), line.get()), 1);
    EXPECT_EQ(MKIsLineOnPlane3(line.get(), z1.get()), 1);
    ASSERT_EQ(MKGetPolarPointAtInfinity3(z1.get(), out.get()), 1);
    EXPECT_TRUE(near(coordinates(out), {0, 0, 1, 0}));
    // Within z = 1, the direction perpendicular to x is y. Testing it against the y axis accepts
    // either sign, as both ends of a line are the same point at infinity.
    ASSERT_EQ(MKGetPolarPointAtInfinityOnPlane3(z1.get(), line3({0, 0, 1}, {1, 0, 1}).get(), out.get()), 1);
    EXPECT_EQ(MKIsPointOnLine3(out.get(), line3({0, 0, 0}, {0, 1, 0}).get()), 1);
    // The planes perpendicular to z share one line at infinity, which holds the horizontal
    // directions.
    ASSERT_EQ(MKGetPolarLineAtInfinity3(line3({0, 0, 0}, {0, 0, 1}).get(), line.get()), 1);
    EXPECT_EQ(MKIsPointOnLine3(point3(1, 1, 0, 0).get(), line.get()), 1);
    ASSERT_EQ(MKGetPointAtInfinity3(line3({0, 0, 0}, {0, 0, 1}).get(), out.get()), 1);
    EXPECT_TRUE(near(coordinates(out), {0, 0, 1, 0}));

    ASSERT_EQ(MKGetPlaneByThreePoints3(point3(0, 0, 1).get(), point3(1, 0, 1).get(), point3(0, 1, 1).get(),
                                       plane.get()),
              1);
    // The three points have z = 1, so the plane must equal the one set by coefficients at the
    // start, whichever way its normal points.
    EXPECT_EQ(MKArePlanesEqual3(plane.get(), z1.get()), 1);
}

TEST_F(LinearInterface, CoplanarConstructionsAndPlaneLines)
{
    // The lines y = 1 and x = 1, both at z = 0, so they cross at (1, 1, 0).
    const Line3 a = line3({0, 1, 0}, {2, 1, 0}), b = line3({1, 0, 0}, {1, 5, 0});
    Point3 meet(MKCreatePoint3());
    Plane3 plane(MKCreatePlane3());
    ASSERT_EQ(MKGetPointByTwoCoplanarLines3(a.get(), b.get(), meet.get()), 1);
    EXPECT_TRUE(near(affine(meet), {1, 1, 0}));
    ASSERT_EQ(MKGetPlaneByTwoCoplanarLines3(a.get(), b.get(), plane.get()), 1);
    EXPECT_EQ(MKArePlanesEqual3(plane.get(), plane3(0, 0, 1, 0).get()), 1);
    // Runs along y at z = 1, one unit above the first line, and so never meets it.
    const Line3 skew = line3({0, 0, 1}, {0, 1, 1});
    const auto before = coordinates(meet);
    EXPECT_EQ(MKAreLinesCoplanar3(a.get(), skew.get()), 0);
    EXPECT_EQ(MKGetPointByTwoCoplanarLines3(a.get(), skew.get(), meet.get()), 0);
    // The answer 0 comes without a write: the output still holds the earlier meeting point, so
    // callers must look at the code first.
    EXPECT_EQ(coordinates(meet), before);

    // The plane: the line y = 1 and x = 1 meet at (1, 1); x = 0 and x = 1 at infinity.
    const Line2 y1 = line2(0, 1, -1), x1 = line2(1, 0, -1), x0 = line2(1, 0, 0);
    Point2 out(MKCreatePoint2());
    ASSERT_EQ(MKGetPointByTwoLines2(y1.get(), x1.get(), out.get()), 1);
    const auto c = coordinates(out);
    EXPECT_TRUE(near(std::array<double, 2>{c[0] / c[2], c[1] / c[2]}, {1, 1}));
    // Two parallel lines do have a point in common, their direction, so the answer is 1 with a
    // weight of about 0.
    ASSERT_EQ(MKGetPointByTwoLines2(x0.get(), x1.get(), out.get()), 1);
    EXPECT_NEAR(coordinates(out)[2], 0, kTolerance);
    ASSERT_EQ(MKGetPointAtInfinity2(x1.get(), out.get()), 1);
    // x = 1 and x = 0 are parallel and share their point at infinity, so the point of one must lie
    // on the other.
    EXPECT_EQ(MKIsPointOnLine2(out.get(), x0.get()), 1);

    Line2 line(MKCreateLine2());
    ASSERT_EQ(MKGetLineByTwoPoints2(point2(0, 2).get(), point2(3, 2).get(), line.get()), 1);
    // The points give y = 2, and (0, -1, 2) is the same line with its sign turned.
    EXPECT_EQ(MKAreLinesEqual2(line.get(), line2(0, -1, 2).get()), 1);
    // (2, 2) with weight 2 is (1, 1) again, so there is one point and no line.
    EXPECT_EQ(MKGetLineByTwoPoints2(point2(1, 1).get(), point2(2, 2, 2).get(), line.get()), 0);

    // A plane line has no polar point: nothing is written.
    const auto kept = coordinates(out);
    EXPECT_EQ(MKGetPolarPointAtInfinity2(y1.get(), out.get()), 0);
    EXPECT_EQ(coordinates(out), kept);

    // The factor is -2: points are equal up to any nonzero scale, negative ones included.
    EXPECT_EQ(MKArePointsEqual2(point2(1, 2, 3).get(), point2(-2, -4, -6).get()), 1);
    Point1 p(MKCreatePoint1()), q(MKCreatePoint1());
    const double p1[2] = {1, 2}, q1[2] = {-3, -6};
    ASSERT_EQ(MKSetPointDoubleCoordinates1(p1, p.get()), 0);
    ASSERT_EQ(MKSetPointDoubleCoordinates1(q1, q.get()), 0);
    EXPECT_EQ(MKArePointsEqual1(p.get(), q.get()), 1);
    // The weights differ by 2^-30, about 9.3e-10, which is small but has to be told apart.
    EXPECT_EQ(MKArePointsEqual3(point3(1, 0, 0).get(), point3(1, 0, 0, 1 + std::ldexp(1.0, -30)).get()), 0);
}

// ---------------------------------------------------------------------------------------------
// Measures

TEST_F(LinearInterface, Distances)
{
    // Starts at -1, a value no distance takes, so an answer of 1 without a write would be caught.
    Real d = real(-1);
    ASSERT_EQ(MKGetDistanceBetweenTwoPoints3(point3(0, 0, 0).get(), point3(3, 4, 0).get(), d.get()), 1);
    EXPECT_DOUBLE_EQ(valueOf(d), 5);
    ASSERT_EQ(MKGetDistanceBetweenTwoPoints2(point2(1, 1).get(), point2(4, 5).get(), d.get()), 1);
    EXPECT_DOUBLE_EQ(valueOf(d), 5);
    // There is no distance to a point at infinity. The Real keeps the 5 from the call before, as
    // the next line checks.
    EXPECT_EQ(MKGetDistanceBetweenTwoPoints3(point3(0, 0, 0).get(), point3(1, 0, 0, 0).get(), d.get()), 0);
    EXPECT_DOUBLE_EQ(valueOf(d), 5);

    const Line3 xAxis = line3({0, 0, 0}, {1, 0, 0});
    Point3 nearest(MKCreatePoint3()), other(MKCreatePoint3());
    // The foot is (7, 0, 0) and the distance √(3² + 4²) = 5. A null subset means the whole line.
    ASSERT_EQ(MKGetDistanceBetweenPointAndLine3(point3(7, 3, 4).get(), xAxis.get(), nullptr, nearest.get(), d.get()),
              1);
    EXPECT_NEAR(valueOf(d), 5, kTolerance);
    EXPECT_TRUE(near(affine(nearest), {7, 0, 0}));

    // Limited to the segment from (0, 0, 0) to (2, 0, 0), the point beyond it is nearest to its end.
    mk::CurveSubset segment(*mk::gLineTopology);
    Line3 segmentLine(MKCreateLine3());
    // Fills the line and the subset together. The subset's intervals are parameters in that line's
    // chart, so it must be passed along with segmentLine and not with xAxis, although both are the
    // same line in space.
    ASSERT_EQ(LS::sublineByTwoPoints(*mk::mk_ccast<LS::Point3>(point3(0, 0, 0).get()),
                                     *mk::mk_ccast<LS::Point3>(point3(2, 0, 0).get()),
                                     *mk::mk_cast<LS::Line3>(segmentLine.get()), segment, false, mk::Epsilon),
              2);
    // A borrowed view of the local object as a handle. It is not wrapped in an owning pointer,
    // because the object on the stack must not be destroyed through the interface.
    auto* subset = mk::toHandle<sMKLineSubset3>(&segment);
    ASSERT_EQ(MKGetDistanceBetweenPointAndLine3(point3(7, 3, 4).get(), segmentLine.get(), subset, nearest.get(),
                                                d.get()),
              1);
    EXPECT_TRUE(near(affine(nearest), {2, 0, 0}));
    // From the end (2, 0, 0) the offset is (5, 3, 4), so the squared distance is 25 + 9 + 16 = 50.
    EXPECT_NEAR(valueOf(d), std::sqrt(25.0 + 25.0), 1e-9);
    Point2 notASubset = point2(0, 0);
    // A subset may be null but not of the wrong kind: this answers -1, where null would have
    // measured the whole line.
    EXPECT_EQ(MKGetDistanceBetweenPointAndLine3(point3(7, 3, 4).get(), xAxis.get(),
                                                wrongKind<sMKLineSubset3>(notASubset.get()), nearest.get(), d.get()),
              -1);

    // The plane is z = 1, so the point at z = 3 is 2 away and its foot is straight below at (1, 2,
    // 1).
    ASSERT_EQ(MKGetDistanceBetweenPointAndPlane3(point3(1, 2, 3).get(), plane3(0, 0, 1, -1).get(), nullptr,
                                                 nearest.get(), d.get()),
              1);
    EXPECT_NEAR(valueOf(d), 2, kTolerance);
    EXPECT_TRUE(near(affine(nearest), {1, 2, 1}));
    EXPECT_EQ(MKGetDistanceBetweenPointAndPlane3(point3(1, 2, 3).get(), plane3(0, 0, 1, -1).get(),
                                                 wrongKind<sMKPlaneSubset3>(notASubset.get()), nearest.get(), d.get()),
              -1);

    // The second line runs along y through (3, 0, 1). The common perpendicular is vertical at x =
    // 3, from (3, 0, 0) to (3, 0, 1).
    ASSERT_EQ(MKGetDistanceBetweenTwoLines3(xAxis.get(), nullptr, line3({3, 0, 1}, {3, 1, 1}).get(), nullptr,
                                            nearest.get(), other.get(), d.get()),
              1);
    EXPECT_NEAR(valueOf(d), 1, kTolerance);
    EXPECT_TRUE(near(affine(nearest), {3, 0, 0}));
    EXPECT_TRUE(near(affine(other), {3, 0, 1}));
}

// The vertex is the first point here, whereas the bisector construction takes it in the middle.
TEST_F(LinearInterface, AngleByThreePoints)
{
    const double pi = mk::Traits::PI;
    struct Case {
        std::array<double, 4> vertex, b, c;
        double degrees;
    };
    // The angle lies between the rays from the vertex to b and to c. In the third case they are
    // (1, 0, 0) and (1, 1, 0), hence 45; in the last the cosine is -1/2, hence 120. The 0 and 180
    // cases sit at the ends of the arc cosine, where rounding past ±1 would give a NaN.
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, 90},
        {{0, 0, 0, 2}, {3, 0, 0, 1}, {-1, 0, 0, 1}, 180}, // the vertex scaled, opposite rays
        {{1, 1, 1, 1}, {2, 1, 1, 1}, {2, 2, 1, 1}, 45},
        {{0, 0, 0, 1}, {1, 2, 3, 1}, {2, 4, 6, 1}, 0}, // one ray
        {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, 45},
        {{0, 0, 0, 1}, {1, 0, 0, 1}, {-1, std::sqrt(3.0), 0, 1}, 120},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.c));
        const Point3 vertex = point3(k.vertex[0], k.vertex[1], k.vertex[2], k.vertex[3]);
        const Point3 b = point3(k.b[0], k.b[1], k.b[2], k.b[3]);
        const Point3 c = point3(k.c[0], k.c[1], k.c[2], k.c[3]);
        Real angle = real(-1);
        ASSERT_EQ(MKGetAngleByThreePoints3(vertex.get(), b.get(), c.get(), true, angle.get()), 1);
        EXPECT_NEAR(valueOf(angle), k.degrees, 1e-12);
        // The flag chooses degrees when true and radians when false; the same handle is written
        // again.
        ASSERT_EQ(MKGetAngleByThreePoints3(vertex.get(), b.get(), c.get(), false, angle.get()), 1);
        EXPECT_NEAR(valueOf(angle), k.degrees * pi / 180, 1e-14);
    }

    Real angle = real(-1);
    ASSERT_EQ(MKGetAngleByThreePoints3(point3(0, 0, 0).get(), point3(1, 0, 0).get(), point3(0, 1, 0).get(), false,
                                       angle.get()),
              1);
    EXPECT_DOUBLE_EQ(valueOf(angle), mk::Traits::PI_OVER_TWO);

    // No angle at a point at infinity or with a ray of no length: the Real stays.
    MKSetRealDoubleValue(-1, angle.get());
    // (0, 0, 0, 3) is the vertex again under another weight, so the first ray has no length.
    EXPECT_EQ(MKGetAngleByThreePoints3(point3(0, 0, 0).get(), point3(0, 0, 0, 3).get(), point3(0, 1, 0).get(), true,
                                       angle.get()),
              0);
    EXPECT_EQ(MKGetAngleByThreePoints3(point3(0, 0, 0).get(), point3(1, 0, 0, 0).get(), point3(0, 1, 0).get(), true,
                                       angle.get()),
              0);
    EXPECT_EQ(valueOf(angle), -1.0);
}

// A cosine within about 2^-39 of ±1, relative to itself, is the limit angle exactly.
TEST_F(LinearInterface, AnglesNearTheLimitsSnapToThem)
{
    const Point3 o = point3(0, 0, 0), x = point3(1, 0, 0);
    Real angle = real(-1);
    // The cosine is about 1 - 5e-15, well within 2^-39 ≈ 1.8e-12, so the angle of 1e-7 is reported
    // as 0.
    ASSERT_EQ(MKGetAngleByThreePoints3(o.get(), x.get(), point3(1, 1e-7, 0).get(), true, angle.get()), 1);
    EXPECT_EQ(valueOf(angle), 0.0);
    ASSERT_EQ(MKGetAngleByThreePoints3(o.get(), x.get(), point3(-1, 1e-7, 0).get(), true, angle.get()), 1);
    EXPECT_EQ(valueOf(angle), 180.0);
    ASSERT_EQ(MKGetAngleByThreePoints3(o.get(), x.get(), point3(-1, 1e-7, 0).get(), false, angle.get()), 1);
    // Snapping must yield the constant itself in radians as well, not a value close to it.
    EXPECT_EQ(valueOf(angle), mk::Traits::PI);
    // At 1e-5 the cosine falls short of 1 by about 5e-11, outside the band, so the true angle must
    // come through.
    ASSERT_EQ(MKGetAngleByThreePoints3(o.get(), x.get(), point3(1, 1e-5, 0).get(), false, angle.get()), 1);
    EXPECT_NEAR(valueOf(angle), 1e-5, 1e-12);
}

// The angle is measured from the plane and not from its normal, so a line along the normal gives
// 90.
TEST_F(LinearInterface, AngleByLineAndPlane)
{
    const Plane3 plane = plane3(0, 0, 1, -4);
    struct Case {
        std::array<double, 3> a, b;
        double degrees;
    };
    // Reversing a line changes nothing: (0, 0, 1) and (0, 0, -3) both give 90, and leaning towards
    // +x or -x both give 45. The fourth line lies in the plane z = 4 itself and gives 0, like one
    // merely parallel to it.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 90}, {{0, 0, 0}, {0, 0, -3}, 90}, {{0, 0, 0}, {1, 0, 0}, 0},
        {{0, 0, 4}, {1, 2, 4}, 0},  {{0, 0, 0}, {1, 0, 1}, 45},  {{0, 0, 0}, {-1, 0, 1}, 45},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.b));
        const Line3 line = line3(k.a, k.b);
        Real angle = real(-1);
        ASSERT_EQ(MKGetAngleByLineAndPlane3(line.get(), plane.get(), true, angle.get()), 1);
        EXPECT_NEAR(valueOf(angle), k.degrees, 1e-12);
        ASSERT_EQ(MKGetAngleByLineAndPlane3(line.get(), plane.get(), false, angle.get()), 1);
        EXPECT_NEAR(valueOf(angle), k.degrees * mk::Traits::PI / 180, 1e-14);
    }

    // A line at infinity has no direction.
    Line3 atInfinity(MKCreateLine3());
    // The construction supplies a proper line whose direction numbers are zero, so the refusal
    // below is about its geometry and not about a bad handle.
    ASSERT_EQ(MKGetLineAtInfinity3(plane.get(), atInfinity.get()), 1);
    Real angle = real(-1);
    EXPECT_EQ(MKGetAngleByLineAndPlane3(atInfinity.get(), plane.get(), true, angle.get()), 0);
    EXPECT_EQ(valueOf(angle), -1.0);
}

// ---------------------------------------------------------------------------------------------
// Parameters

// Points of a line or plane, finite or not, come back from their parameters.
TEST_F(LinearInterface, ParametersRoundTrip)
{
    // Its points are (1 + s, 2 - 2s, 3), so s = 0 and s = 1 are the two given here, while -2.5 and
    // 1000 lie outside them.
    const Line3 line = line3({1, 2, 3}, {2, 0, 3});
    LineParameter3 t(MKCreateLineParameter3());
    Point3 back(MKCreatePoint3());
    for (double s : {0.0, 1.0, -2.5, 1e3}) {
        const Point3 on = point3(1 + s, 2 - 2 * s, 3);
        ASSERT_EQ(MKGetParameterFromLinePoint3(on.get(), line.get(), t.get()), 1);
        ASSERT_EQ(MKGetPointFromLineParameter3(t.get(), line.get(), back.get()), 1);
        // Compared as points up to scale, because the chart need not return the numbers it was
        // given.
        EXPECT_EQ(MKArePointsEqual3(on.get(), back.get()), 1) << s;
    }
    // The limit of those points as s grows: the line's direction, with weight 0. A parameter kept
    // as one ordinary number could not reach it.
    const Point3 direction = point3(1, -2, 0, 0);
    ASSERT_EQ(MKGetParameterFromLinePoint3(direction.get(), line.get(), t.get()), 1);
    ASSERT_EQ(MKGetPointFromLineParameter3(t.get(), line.get(), back.get()), 1);
    EXPECT_EQ(MKArePointsEqual3(direction.get(), back.get()), 1);

    const Plane3 plane = plane3(1, 1, 1, -1);
    PlaneParameter3 u(MKCreatePlaneParameter3());
    // The finite points have coordinates that sum to 1, as x + y + z = 1 asks. The third is a
    // direction, for which the sum has to be 0.
    for (const auto& on : {point3(1, 0, 0), point3(3, -4, 2), point3(1, -1, 0, 0), point3(0.25, 0.25, 0.5, 1)}) {
        ASSERT_EQ(MKGetParameterFromPlanePoint3(on.get(), plane.get(), u.get()), 1);
        ASSERT_EQ(MKGetPointFromPlaneParameter3(u.get(), plane.get(), back.get()), 1);
        EXPECT_EQ(MKArePointsEqual3(on.get(), back.get()), 1);
    }

    // A zero point fails at the first step and leaves the parameter alone.
    Point3 zero(MKCreatePoint3());
    const double nothing[4] = {0, 0, 0, 0};
    // The -1 is wanted here: the setter refuses the zeros but still stores them, which is how a
    // zero point is made.
    ASSERT_EQ(MKSetPointDoubleCoordinates3(nothing, zero.get()), -1);
    const auto* stored = mk::mk_ccast<mk::PointOnPlaneRep>(u.get());
    // A copy, because stored keeps pointing at the live parameter.
    const std::vector<double> kept(stored->t, stored->t + 3);
    EXPECT_EQ(MKGetParameterFromPlanePoint3(zero.get(), plane.get(), u.get()), 0);
    EXPECT_EQ(std::vector<double>(stored->t, stored->t + 3), kept);

    // A plane line's parameter is its chart's (edge, t).
    const Line2 y1 = line2(0, 1, -1);
    LineParameter2 e(MKCreateLineParameter2());
    Point2 p2(MKCreatePoint2());
    // Points into the handle's own storage, so the assignments in the loop change what the next
    // call through e reads.
    auto* parameter = mk::mk_cast<mk::CurveParameter>(e.get());
    for (int edge : {0, 1})
        for (double s : {-1.0, 0.0, 0.5}) {
            parameter->edge = edge;
            parameter->t = s;
            ASSERT_EQ(MKGetPointFromLineParameter2(e.get(), y1.get(), p2.get()), 1);
            EXPECT_EQ(MKIsPointOnLine2(p2.get(), y1.get()), 1);
        }
    // The chart has the edges 0 and 1 only. Another edge gives 0 and leaves the point as it was.
    parameter->edge = 2;
    const auto before = coordinates(p2);
    EXPECT_EQ(MKGetPointFromLineParameter2(e.get(), y1.get(), p2.get()), 0);
    EXPECT_EQ(coordinates(p2), before);
}

TEST_F(LinearInterface, PicksGiveTheParameterOfTheHit)
{
    // The ray goes straight down from (2, 3, 5), so distances to it are measured in x and y, and
    // depth runs along -z. The first pick's result is checked by distance, the second's by depth.
    const double down[3] = {0, 0, -1};
    const double above[3] = {2, 3, 5};
    // Starts with a wide limit of 100. The picks below share the ray, and each call writes its hit
    // into it, so the checks have to follow the pick they belong to.
    sMKPickingRay ray{above, down, 100, 100};

    const Line3 xAxis = line3({0, 0, 0}, {1, 0, 0});
    LineParameter3 t(MKCreateLineParameter3());
    Point3 hit(MKCreatePoint3());
    ASSERT_EQ(MKPickPointOnLine3(xAxis.get(), &ray, t.get()), 1);
    ASSERT_EQ(MKGetPointFromLineParameter3(t.get(), xAxis.get(), hit.get()), 1);
    EXPECT_TRUE(near(affine(hit), {2, 0, 0}));
    // The ray passes the x axis at x = 2 with y = 3, so the nearest point is (2, 0, 0), 3 away.
    EXPECT_NEAR(ray.distance, 3, kTolerance);

    const Plane3 ground = plane3(0, 0, 1, 0);
    PlaneParameter3 u(MKCreatePlaneParameter3());
    ASSERT_EQ(MKPickPointOnPlane3(ground.get(), &ray, u.get()), 1);
    ASSERT_EQ(MKGetPointFromPlaneParameter3(u.get(), ground.get(), hit.get()), 1);
    EXPECT_TRUE(near(affine(hit), {2, 3, 0}));
    // From z = 5 down to the plane z = 0.
    EXPECT_NEAR(ray.depth, 5, kTolerance);

    // Seen from above, a plane line is picked at the foot of the perpendicular from the origin.
    const Line2 y1 = line2(0, 1, -1);
    LineParameter2 e(MKCreateLineParameter2());
    Point2 foot(MKCreatePoint2());
    ASSERT_EQ(MKPickPointOnLine2(y1.get(), &ray, e.get()), 1);
    ASSERT_EQ(MKGetPointFromLineParameter2(e.get(), y1.get(), foot.get()), 1);
    const auto c = coordinates(foot);
    // In the plane the ray's origin is (2, 3), and its foot on y = 1 is (2, 1), 2 away.
    EXPECT_TRUE(near(std::array<double, 2>{c[0] / c[2], c[1] / c[2]}, {2, 1}));
    EXPECT_NEAR(ray.distance, 2, kTolerance);

    // A ray parallel to the plane misses it; a missing ray picks nothing.
    const double sideways[3] = {1, 0, 0};
    sMKPickingRay parallel{above, sideways, 100, 100};
    // Travelling along x at z = 5, the ray never reaches z = 0.
    EXPECT_EQ(MKPickPointOnPlane3(ground.get(), &parallel, u.get()), 0);
    // A missing ray counts as no hit and answers 0, in contrast to a missing object handle, which
    // answers -1.
    EXPECT_EQ(MKPickPointOnPlane3(ground.get(), nullptr, u.get()), 0);
    EXPECT_EQ(MKPickPointOnLine3(xAxis.get(), nullptr, t.get()), 0);
    EXPECT_EQ(MKPickPointOnLine2(y1.get(), nullptr, e.get()), 0);
}

TEST_F(LinearInterface, PolygonParametersNeedAPolygon)
{
    const Plane3 ground = plane3(0, 0, 1, 0);
    PolygonParameter3 g(MKCreatePolygonParameter3());
    // Makes the parameter a valid but empty one, so the answers below depend on the subset alone.
    ASSERT_EQ(MKResetPolygonParameter3(g.get()), 1);
    Point3 out = point3(1, 2, 3);
    EXPECT_EQ(MKGetParameterFromPolygonPoint3(ground.get(), nullptr, point3(0, 0, 0).get(), g.get()), 0);
    EXPECT_EQ(MKGetPointFromPolygonParameter3(g.get(), ground.get(), nullptr, out.get()), 0);
    // The point set at the start is still there, so the refusal wrote nothing.
    EXPECT_TRUE(near(affine(out), {1, 2, 3}));

    // A subset that holds no polygon has no parameters; one of another kind is refused.
    mk::PolygonalSurfaceSubset full(*mk::gPlaneTopology, mk::Epsilon);
    // Again a borrowed view of a local object, which stays the owner.
    auto* subset = mk::toHandle<sMKPlaneSubset3>(&full);
    EXPECT_EQ(MKGetParameterFromPolygonPoint3(ground.get(), subset, point3(0, 0, 0).get(), g.get()), 0);
    Point2 notASubset = point2(0, 0);
    EXPECT_EQ(MKGetParameterFromPolygonPoint3(ground.get(), wrongKind<sMKPlaneSubset3>(notASubset.get()),
                                              point3(0, 0, 0).get(), g.get()),
              -1);
    EXPECT_EQ(MKGetPointFromPolygonParameter3(g.get(), ground.get(), wrongKind<sMKPlaneSubset3>(notASubset.get()),
                                              out.get()),
              -1);
}

// ---------------------------------------------------------------------------------------------
// Systems and arrays

template <class Handle>
std::vector<const typename Handle::element_type*> handles(const std::vector<Handle>& owned)
{
    // The interface takes an array of bare pointers, so this collects them without giving up
    // ownership. The vector of owners must outlive the result. Calling it inside an argument list
    // works because the temporary lives until the whole expression ends.
    std::vector<const typename Handle::element_type*> raw;
    for (const Handle& h : owned)
        raw.push_back(h.get());
    return raw;
}

// Takes plain numbers and builds the handles here: the elements of an initializer list are const
// and cannot be moved from, so owning pointers could not be listed directly.
std::vector<Point3> points3(std::initializer_list<std::array<double, 4>> coordinates)
{
    std::vector<Point3> points;
    for (const auto& c : coordinates)
        points.push_back(point3(c[0], c[1], c[2], c[3]));
    return points;
}

// The plane counterpart, with the weight as the third number of each row.
std::vector<Point2> points2(std::initializer_list<std::array<double, 3>> coordinates)
{
    std::vector<Point2> points;
    for (const auto& c : coordinates)
        points.push_back(point2(c[0], c[1], c[2]));
    return points;
}

// Each row is (a, b, c) of ax + by + c = 0.
std::vector<Line2> lines2(std::initializer_list<std::array<double, 3>> coefficients)
{
    std::vector<Line2> lines;
    for (const auto& c : coefficients)
        lines.push_back(line2(c[0], c[1], c[2]));
    return lines;
}

// Small systems answer their size unexamined; larger ones the rank of their numbers.
TEST_F(LinearInterface, SystemRanks)
{
    struct Case {
        const char* name;
        std::vector<Point3> points;
        int rank;
    };
    // Filled by push_back and not from a braced list, because a case owns its points and can be
    // moved but not copied.
    std::vector<Case> cases;
    // Answers 3 although the three are one point: fewer than four points in space are not
    // examined. With a fourth copy in the next case the numbers are looked at and the rank is 1.
    cases.push_back({"three equal", points3({{1, 2, 3, 1}, {1, 2, 3, 1}, {2, 4, 6, 2}}), 3});
    cases.push_back({"four equal", points3({{1, 2, 3, 1}, {1, 2, 3, 1}, {2, 4, 6, 2}, {-1, -2, -3, -1}}), 1});
    // The fourth point is the second plus the third minus the first, so it adds nothing and the
    // rank stays 3.
    cases.push_back({"four in a plane", points3({{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}}), 3});
    // (1, 1, 1, 0), the direction of the line, is the second point minus the first, so points at
    // infinity count like any others.
    cases.push_back({"four on a line", points3({{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}, {1, 1, 1, 0}}), 2});
    cases.push_back({"a tetrahedron", points3({{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), 4});
    cases.push_back({"five, two distinct",
                     points3({{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 2}, {2, 0, 0, 2}, {0, 0, 0, 1}}), 2});
    for (const Case& c : cases)
        EXPECT_EQ(MKGetPointSystemRank3(static_cast<int>(c.points.size()), handles(c.points).data()), c.rank)
            << c.name;
    // A system needs at least one member; zero or a negative count answers -1.
    EXPECT_EQ(MKGetPointSystemRank3(0, nullptr), -1);
    // Shows that a small system is not read at all: the null array does no harm and the answer is
    // just the count.
    EXPECT_EQ(MKGetPointSystemRank3(2, nullptr), 2);

    const auto collinear = points2({{0, 0, 1}, {1, 1, 1}, {2, 2, 1}});
    const auto triangle = points2({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    const auto equal = points2({{1, 1, 1}, {2, 2, 2}, {-1, -1, -1}, {1, 1, 1}});
    // In the plane three points are already examined, so collinear ones give 2, while two equal
    // points still give their count further down.
    EXPECT_EQ(MKGetPointSystemRank2(3, handles(collinear).data()), 2);
    EXPECT_EQ(MKGetPointSystemRank2(3, handles(triangle).data()), 3);
    EXPECT_EQ(MKGetPointSystemRank2(2, handles(equal).data()), 2);
    EXPECT_EQ(MKGetPointSystemRank2(4, handles(equal).data()), 1);
    EXPECT_EQ(MKGetPointSystemRank2(-3, nullptr), -1);

    const auto twoEqual = lines2({{1, 2, 3}, {2, 4, 6}});
    const auto twoParallel = lines2({{1, 0, 0}, {1, 0, -1}});
    const auto concurrent = lines2({{1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const auto general = lines2({{1, 0, 0}, {0, 1, 0}, {1, 1, -1}});
    EXPECT_EQ(MKGetLineSystemRank2(1, nullptr), 1);
    // For lines examination begins at two: equal ones give 1, though a pair of equal points gives
    // 2.
    EXPECT_EQ(MKGetLineSystemRank2(2, handles(twoEqual).data()), 1);
    // Parallel lines are independent as coefficient rows and meet at infinity, so the rank is 2 as
    // for crossing lines.
    EXPECT_EQ(MKGetLineSystemRank2(2, handles(twoParallel).data()), 2);
    // The third row is the sum of the first two, so all three lines pass through the origin. In
    // the next system its last number is -1, which takes the line off the origin and raises the
    // rank to 3.
    EXPECT_EQ(MKGetLineSystemRank2(3, handles(concurrent).data()), 2);
    EXPECT_EQ(MKGetLineSystemRank2(3, handles(general).data()), 3);
    EXPECT_EQ(MKGetLineSystemRank2(0, nullptr), -1);

    // A system whose square basis could not be indexed is refused before anything is allocated.
    const Point3 one = point3(1, 2, 3);
    // 46341² = 2147488281 is just above the largest 32-bit signed integer, 2147483647, while
    // 46340² still fits. The same handle fills the array, so the size is the only thing wrong with
    // it.
    const std::vector<const sMKPoint3*> many(46341, one.get());
    EXPECT_EQ(MKGetPointSystemRank3(static_cast<int>(many.size()), many.data()), -1);
    // The same array with a count of 500 is examined and has the rank of its one distinct point.
    EXPECT_EQ(MKGetPointSystemRank3(500, many.data()), 1);

    // Every handle is examined: a bad one anywhere is refused.
    auto raw = handles(triangle);
    // The first three already give the full rank of 3, so stopping early would miss the null.
    raw.push_back(nullptr);
    EXPECT_EQ(MKGetPointSystemRank2(4, raw.data()), -1);
    // A null array of two lines has to be read and fails, unlike the null array of one line above.
    EXPECT_EQ(MKGetLineSystemRank2(2, nullptr), -1);
}

TEST_F(LinearInterface, LineThroughManyPoints)
{
    Line2 out = line2(1, 2, 3);
    std::array<double, 3> kept{};
    ASSERT_EQ(MKGetLineDoubleCoordinates2(out.get(), kept.data()), 0);
    // Reads the line afresh and compares it exactly with the copy, to prove that no refused call
    // wrote to it.
    auto unchanged = [&] {
        std::array<double, 3> now{};
        EXPECT_EQ(MKGetLineDoubleCoordinates2(out.get(), now.data()), 0);
        return now == kept;
    };

    const auto one = points2({{1, 1, 1}});
    const auto equal = points2({{1, 1, 1}, {2, 2, 2}, {1, 1, 1}});
    const auto offTheLine = points2({{0, 0, 1}, {1, 1, 1}, {1, 0, 1}});
    // Too few points, equal points and points off a common line all answer 0, as valid input
    // without a result; a negative count below is an error.
    EXPECT_EQ(MKGetLineByPoints2(1, handles(one).data(), out.get()), 0);
    EXPECT_EQ(MKGetLineByPoints2(3, handles(equal).data(), out.get()), 0);
    EXPECT_EQ(MKGetLineByPoints2(3, handles(offTheLine).data(), out.get()), 0);
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(MKGetLineByPoints2(-1, nullptr, out.get()), -1);

    // The first point may repeat: the line is found from the first point distinct from it.
    const auto collinear = points2({{0, 0, 1}, {0, 0, 2}, {1, 2, 1}, {-2, -4, 1}, {1, 2, 0}});
    ASSERT_EQ(MKGetLineByPoints2(5, handles(collinear).data(), out.get()), 1);
    for (const auto& p : collinear)
        EXPECT_EQ(MKIsPointOnLine2(p.get(), out.get()), 1);
    // 2x - y = 0 is the same line, y = 2x.
    EXPECT_EQ(MKAreLinesEqual2(out.get(), line2(2, -1, 0).get()), 1);
    EXPECT_EQ(MKGetLineByPoints2(5, handles(collinear).data(), nullptr), -1);
}

TEST_F(LinearInterface, PointOnManyLines)
{
    Point2 out(MKCreatePoint2());
    const auto parallel = lines2({{0, 1, 0}, {0, 1, -1}});
    // y = 0 and y = 1 meet in the direction of x, so only the first number may differ from zero.
    ASSERT_EQ(MKGetPointByLines2(2, handles(parallel).data(), out.get()), 1);
    const auto atInfinity = coordinates(out);
    EXPECT_NEAR(atInfinity[1], 0, kTolerance);
    EXPECT_NEAR(atInfinity[2], 0, kTolerance);

    // x = 1 and y = 2 fix the point (1, 2). The others pass through it: 2·1 - 2 = 0 and 1 + 2 - 3
    // = 0.
    const auto concurrent = lines2({{1, 0, -1}, {0, 1, -2}, {2, -1, 0}, {1, 1, -3}});
    ASSERT_EQ(MKGetPointByLines2(4, handles(concurrent).data(), out.get()), 1);
    const auto c = coordinates(out);
    EXPECT_TRUE(near(std::array<double, 2>{c[0] / c[2], c[1] / c[2]}, {1, 2}));

    // A line that misses the point: 0, with the first two lines' point written.
    const auto missing = lines2({{1, 0, 0}, {0, 1, 0}, {1, 1, -1}});
    ASSERT_EQ(MKGetPointByLines2(3, handles(missing).data(), out.get()), 0);
    // x = 0 and y = 0 give the origin, whose weight may come out with either sign. The output has
    // changed despite the answer 0, so a caller must not take it for the earlier value.
    EXPECT_TRUE(near(coordinates(out), {0, 0, 1}, kTolerance) || near(coordinates(out), {0, 0, -1}, kTolerance));

    EXPECT_EQ(MKGetPointByLines2(1, handles(missing).data(), out.get()), 0);
    EXPECT_EQ(MKGetPointByLines2(-1, nullptr, out.get()), -1);
    // The missing output is an error even with no lines, whereas a single line with a good output
    // answers 0.
    EXPECT_EQ(MKGetPointByLines2(0, nullptr, nullptr), -1);
    EXPECT_EQ(MKGetPointByLines2(2, nullptr, out.get()), -1);
}

TEST_F(LinearInterface, PickingInAnArrayKeepsTheFirstNearest)
{
    const double origin[3] = {0, 0, 10};
    const double down[3] = {0, 0, -1};
    // Their distances from the vertical ray are 0.5, 0.5, 0.2 and 0.2, with different heights
    // within each pair. The last is the ray's own direction at infinity, which must not count as a
    // hit.
    const auto points = points3({{0.5, 0, 0, 1}, {-0.5, 0, 3, 1}, {0, 0.2, 0, 1}, {0, -0.2, 7, 1}, {0, 0, 1, 0}});
    const auto raw = handles(points);

    int index = 99;
    // The distance goes in as the search radius and comes out as that of the hit.
    sMKPickingRay ray{origin, down, 1.0, 0.0};
    EXPECT_EQ(MKPickPointInArray3(0, raw.data(), &ray, &index), 0);
    // With a count of 0 nothing else is looked at, so even null arguments answer 0.
    EXPECT_EQ(MKPickPointInArray3(0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(index, 99);

    ASSERT_EQ(MKPickPointInArray3(2, raw.data(), &ray, &index), 1);
    EXPECT_EQ(index, 0); // two at the same distance: the first
    EXPECT_DOUBLE_EQ(ray.distance, 0.5);
    // The search before it narrowed the radius to 0.5, so it has to be opened again before the ray
    // is reused.
    ray.distance = 1.0;
    ASSERT_EQ(MKPickPointInArray3(5, raw.data(), &ray, &index), 1);
    // Point 3, at z = 7, is as near to the ray and closer to its origin, but the earlier index
    // wins: depth does not settle ties.
    EXPECT_EQ(index, 2);
    EXPECT_NEAR(ray.depth, 10, kTolerance);

    // Nothing within the caller's distance.
    ray.distance = 0.1;
    index = 99;
    EXPECT_EQ(MKPickPointInArray3(5, raw.data(), &ray, &index), 0);
    EXPECT_EQ(index, 99);
    EXPECT_EQ(MKPickPointInArray3(5, raw.data(), nullptr, &index), 0);

    // A bad handle stops the search; what was found before it stays.
    auto withBad = raw;
    // The null goes in at position 1, after a good candidate at 0, so there is something to find
    // before the search fails.
    withBad.insert(withBad.begin() + 1, nullptr);
    ray.distance = 1.0;
    EXPECT_EQ(MKPickPointInArray3(3, withBad.data(), &ray, &index), -1);
    // The index is already written when the call answers -1, so it tells how far the search got
    // and not which point is nearest overall.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(MKPickPointInArray3(2, raw.data(), &ray, nullptr), -1);
}

TEST_F(LinearInterface, NearestPointInAnArray)
{
    const Point3 target = point3(0, 0, 0);
    // Points 1 and 2 are both 1 away, so the first of them wins. Point 3 looks close with x = 0.5,
    // but its weight is 0, so it is a direction, and it is skipped like point 0.
    const auto points = points3({{0, 0, 1, 0}, {1, 0, 0, 1}, {0, -1, 0, 1}, {0.5, 0, 0, 0}, {3, 0, 0, 1}});
    const auto raw = handles(points);
    int index = 99;
    ASSERT_EQ(MKGetNearestPointInArray3(5, raw.data(), target.get(), &index), 1);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(MKGetNearestPointInArray3(5, raw.data() + 2, nullptr, &index), -1);
    EXPECT_EQ(index, 1); // untouched when the point is bad

    const auto atInfinity = points3({{1, 0, 0, 0}, {0, 1, 0, 0}});
    EXPECT_EQ(MKGetNearestPointInArray3(2, handles(atInfinity).data(), target.get(), &index), 0);
    // With no finite point the index is set to -1 and not left alone, unlike in the pick, which
    // keeps the caller's value when it finds nothing.
    EXPECT_EQ(index, -1);
    index = 99;
    // An empty array counts as a search without a result: it answers 0 and also writes -1.
    EXPECT_EQ(MKGetNearestPointInArray3(0, nullptr, target.get(), &index), 0);
    EXPECT_EQ(index, -1);

    auto withBad = raw;
    withBad[2] = nullptr;
    index = 99;
    EXPECT_EQ(MKGetNearestPointInArray3(5, withBad.data(), target.get(), &index), -1);
    // Point 1 was a valid candidate before the null at 2, yet the index is -1: here a failed
    // search does not hand out a partial result.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(MKGetNearestPointInArray3(5, raw.data(), target.get(), nullptr), -1);
}

// ---------------------------------------------------------------------------------------------
// Clipping

TEST_F(LinearInterface, ClipPointAgainstTheViewCube)
{
    std::unique_ptr<sMKTransfo3, Destroy<MKDestroyTransfo3>> view(MKCreateTransfo3());
    // With the identity as view, the points are tested directly against the cube from -1 to 1.
    ASSERT_EQ(MKSetTransfoToIdentity3(view.get()), 0);
    // Three overshoots: 2^-41 has to be taken as on the face, while 2^-37 and 2^-30 are outside.
    // The width of the tolerance therefore lies between 2^-41 and 2^-37.
    const double above = 1 + std::ldexp(1.0, -30), band = 1 + std::ldexp(1.0, -41), beyond = 1 + std::ldexp(1.0, -37);
    struct Case {
        std::array<double, 4> point;
        int inside;
    };
    // Faces and corners belong to the cube. (2, 2, -2, 2) is the corner (1, 1, -1), and (0, 0, 0,
    // -1) is the centre with a negative weight, so the test must not compare x with w without
    // regard to sign. A direction is outside, and in the last case z alone fails.
    const Case cases[] = {
        {{1, 0, 0, 1}, 1},     {{-1, 1, -1, 1}, 1},     {{0, 0, 0, 1}, 1},   {{2, 2, -2, 2}, 1},
        {{above, 0, 0, 1}, 0}, {{0, -above, 0, 1}, 0},  {{0, 0, band, 1}, 1}, {{-band, 0, 0, 1}, 1},
        {{0, beyond, 0, 1}, 0}, {{1, 0, 0, 0}, 0},      {{0, 0, 0, -1}, 1},   {{0.5, 0.5, 3, 1}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MKClipPoint3(point3(c.point[0], c.point[1], c.point[2], c.point[3]).get(), view.get()), c.inside)
            << ::testing::PrintToString(c.point);

    // The view maps the point as M·p: a translation by +x moves the cube's points by +x.
    Vector3 shift(MKCreateVector3());
    const double x1[3] = {1, 0, 0};
    ASSERT_EQ(MKSetVectorDoubleCoordinates3(x1, shift.get()), 0);
    // Overwrites the identity. 0.5 now maps to 1.5, outside, and -1.5 to -0.5, inside; the inverse
    // mapping would give the opposite answers.
    ASSERT_EQ(MKGetTranslationByVector3(shift.get(), view.get()), 1);
    EXPECT_EQ(MKClipPoint3(point3(0.5, 0, 0).get(), view.get()), 0);
    EXPECT_EQ(MKClipPoint3(point3(-1.5, 0, 0).get(), view.get()), 1);

    std::unique_ptr<sMKTransfo2, Destroy<MKDestroyTransfo2>> view2(MKCreateTransfo2());
    std::unique_ptr<sMKVector2, Destroy<MKDestroyVector2>> up(MKCreateVector2());
    const double y2[2] = {0, 2};
    ASSERT_EQ(MKSetVectorDoubleCoordinates2(y2, up.get()), 0);
    // Moves points up by 2, so (0, -2.5) lands at -0.5 inside the square and the origin at 2
    // outside it.
    ASSERT_EQ(MKGetTranslationByVector2(up.get(), view2.get()), 1);
    EXPECT_EQ(MKClipPoint2(point2(0, -2.5).get(), view2.get()), 1);
    EXPECT_EQ(MKClipPoint2(point2(0, 0).get(), view2.get()), 0);
    // A translation leaves a direction at infinity, so it stays outside for any such view.
    EXPECT_EQ(MKClipPoint2(point2(1, 0, 0).get(), view2.get()), 0);
    // A space transformation is not taken for a plane one: this is an error, -1, and not a point
    // outside.
    EXPECT_EQ(MKClipPoint2(point2(0, 0).get(), wrongKind<sMKTransfo2>(view.get())), -1);
}

} // namespace
