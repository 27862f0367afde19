#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/scalar.h"
#include "curves/contract-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-linear-algebra.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-sublines.h"
#include "kx3mk/mk-text-forms.h"
#include "kx3mk/mk-transformations.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/linear-test-support.h"

using namespace linear_test;
using Coordinates = std::array<double, 4>;

namespace {

constexpr double kNever = 12345.0; // a value no function under test writes

Coordinates unit(Coordinates x)
{
    const double n = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
    for (double& c : x)
        c /= n;
    return x;
}

::testing::AssertionResult near(const Coordinates& a, const Coordinates& b)
{
    for (std::size_t i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > kTolerance)
            return ::testing::AssertionFailure() << "coordinate " << i << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}

} // namespace

// Every handle a test makes is destroyed before the library stops, as subsets require.
class SublineInterface : public StartedKernel {
protected:
    void TearDown() override
    {
        for (auto it = cleanup.rbegin(); it != cleanup.rend(); ++it)
            (*it)();
        StartedKernel::TearDown();
    }

    sMKPoint3* point(double x, double y, double z, double w)
    {
        sMKPoint3* handle = MKCreatePoint3();
        *mk::mk_cast<Point3>(handle) = point3(x, y, z, w);
        cleanup.push_back([handle] { MKDestroyPoint3(handle); });
        return handle;
    }

    sMKPoint3* output() { return point(kNever, kNever, kNever, kNever); }

    sMKLine3* line()
    {
        sMKLine3* handle = MKCreateLine3();
        cleanup.push_back([handle] { MKDestroyLine3(handle); });
        return handle;
    }

    sMKLineSubset3* subset()
    {
        sMKLineSubset3* handle = MKCreateLineSubset3();
        EXPECT_NE(handle, nullptr);
        cleanup.push_back([handle] { MKDestroyLineSubset3(handle); });
        return handle;
    }

    sMKReal* real()
    {
        sMKReal* handle = MKCreateReal();
        MKSetRealDoubleValue(kNever, handle);
        cleanup.push_back([handle] { MKDestroyReal(handle); });
        return handle;
    }

    // The parameter of a point on the line.
    sMKLineParameter3* parameter(const sMKLine3* on, double x, double y, double z, double w)
    {
        sMKLineParameter3* handle = MKCreateLineParameter3();
        cleanup.push_back([handle] { MKDestroyLineParameter3(handle); });
        const double xs[4] = {x, y, z, w};
        double ys[2];
        const Line3& l = *mk::mk_ccast<Line3>(on);
        EXPECT_TRUE(LS::convertXToY(l, xs, ys, p) && LS::convertYToT(l, ys, mk::mk_cast<mk::PointOnLineRep>(handle)->t, p));
        return handle;
    }

    // The point a parameter names, divided by its weight.
    static Coordinates pointOf(const sMKLineParameter3* parameter, const sMKLine3* on)
    {
        const Line3& l = *mk::mk_ccast<Line3>(on);
        double y[2];
        Coordinates x{};
        EXPECT_TRUE(LS::convertTToY(l, mk::mk_ccast<mk::PointOnLineRep>(parameter)->t, y, p)
                    && LS::convertYToX(l, y, x.data(), p));
        for (double& c : x)
            c /= x[3] == 0 ? 1 : x[3];
        return x;
    }

    static Coordinates at(const sMKPoint3* handle) { return coordinates(*mk::mk_ccast<Point3>(handle)); }
    static double value(const sMKReal* handle) { return mk::mk_ccast<mk::Real>(handle)->value; }

    std::vector<std::function<void()>> cleanup;
};

// The segment from (0, 0, 0) to (2, 0, 0): every measure of it, each output scaled to unit length.
TEST_F(SublineInterface, SegmentByTwoPoints)
{
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(0, 0, 0, 1), point(2, 0, 0, 1), l, s), 2);

    sMKReal* length = real();
    EXPECT_EQ(MKGetLengthOfSubline3(l, s, length), 1);
    EXPECT_NEAR(value(length), 2, kTolerance);

    sMKPoint3* first = output();
    sMKPoint3* second = output();
    EXPECT_EQ(MKGetEndpointsOfSubline3(l, s, first, second), 1);
    EXPECT_TRUE(near(at(first), unit({0, 0, 0, 1})));
    EXPECT_TRUE(near(at(second), unit({2, 0, 0, 1})));

    sMKPoint3* centre = output();
    EXPECT_EQ(MKGetIsobarycenterOfSubline3(l, s, centre), 1);
    EXPECT_TRUE(near(at(centre), unit({1, 0, 0, 1})));

    EXPECT_EQ(MKGetOriginOfSubline3(l, s, output()), 0);
}

TEST_F(SublineInterface, RayByTwoPoints)
{
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    ASSERT_EQ(MKGetRayByTwoPoints3(point(0, 0, 0, 1), point(1, 0, 0, 1), l, s), 3);

    sMKPoint3* origin = output();
    EXPECT_EQ(MKGetOriginOfSubline3(l, s, origin), 1);
    EXPECT_TRUE(near(at(origin), {0, 0, 0, 1}));

    sMKReal* length = real();
    EXPECT_EQ(MKGetLengthOfSubline3(l, s, length), 0);
    EXPECT_EQ(value(length), kNever);

    // The centre of an unbounded subline is its point at infinity.
    sMKPoint3* centre = output();
    EXPECT_EQ(MKGetIsobarycenterOfSubline3(l, s, centre), 1);
    const Coordinates c = at(centre);
    EXPECT_EQ(c[3], 0);
    EXPECT_NEAR(std::fabs(c[0]), 1, kTolerance);

    // Its ends are the origin and that point at infinity, in the order of the stretch.
    sMKPoint3* first = output();
    sMKPoint3* second = output();
    EXPECT_EQ(MKGetEndpointsOfSubline3(l, s, first, second), 1);
    EXPECT_TRUE(near(at(first), {0, 0, 0, 1}));
    EXPECT_EQ(at(second)[3], 0);

    // Whatever the direction, the origin is the first point.
    ASSERT_EQ(MKGetRayByTwoPoints3(point(3, 1, 0, 1), point(-5, 1, 0, 1), l, s), 3);
    EXPECT_EQ(MKGetOriginOfSubline3(l, s, origin), 1);
    EXPECT_TRUE(near(at(origin), unit({3, 1, 0, 1})));
}

// A new subset is the whole line: unbounded, holding every parameter, with no origin and with
// the junction point of the two edges as both of its ends.
TEST_F(SublineInterface, NewSubsetIsTheWholeLine)
{
    sMKLine3* l = line();
    sMKLineSubset3* scratch = subset();
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(1, 2, 3, 1), point(-1, 0, 4, 1), l, scratch), 2);
    sMKLineSubset3* s = subset();

    sMKReal* length = real();
    EXPECT_EQ(MKGetLengthOfSubline3(l, s, length), 0);
    EXPECT_EQ(value(length), kNever);
    for (double k : {-1e6, -1.0, 0.0, 0.5, 1.0, 3.0, 1e6})
        EXPECT_EQ(MKIsParameterInLineSubset3(parameter(l, 1 - 2 * k, 2 - 2 * k, 3 + k, 1), l, s), 1) << k;
    EXPECT_EQ(MKGetOriginOfSubline3(l, s, output()), 0);

    sMKPoint3* first = output();
    sMKPoint3* second = output();
    EXPECT_EQ(MKGetEndpointsOfSubline3(l, s, first, second), 1);
    Coordinates a = at(first), b = at(second);
    for (double& x : b)
        x = -x;
    EXPECT_TRUE(near(a, b));

    // Set back to full after a construction cut it.
    ASSERT_EQ(MKSetToFullLineSubset3(scratch), 0);
    EXPECT_EQ(MKGetLengthOfSubline3(l, scratch, length), 0);
}

TEST_F(SublineInterface, DegenerateConstructions)
{
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(0, 0, 0, 1), point(2, 0, 0, 1), l, s), 2);
    const Line3 before = *mk::mk_ccast<Line3>(l);

    // Two equal points make a segment of one point and write nothing.
    EXPECT_EQ(MKGetSegmentByTwoPoints3(point(1, 1, 1, 1), point(2, 2, 2, 2), l, s), 1);
    EXPECT_TRUE(std::equal(before.plucker, before.plucker + 6, mk::mk_ccast<Line3>(l)->plucker));
    sMKReal* length = real();
    ASSERT_EQ(MKGetLengthOfSubline3(l, s, length), 1);
    EXPECT_NEAR(value(length), 2, kTolerance);

    // A ray of two equal points, or through a point at infinity, is undefined: 0, never negative.
    EXPECT_EQ(MKGetRayByTwoPoints3(point(1, 1, 1, 1), point(1, 1, 1, 1), l, s), 0);
    EXPECT_EQ(MKGetRayByTwoPoints3(point(0, 0, 0, 1), point(1, 0, 0, 0), l, s), 0);
    EXPECT_EQ(MKGetSegmentByTwoPoints3(point(1, 0, 0, 0), point(0, 0, 0, 1), l, s), 0);

    sMKVector3* v = MKCreateVector3();
    const double zero[3] = {0, 0, 0};
    MKSetVectorDoubleCoordinates3(zero, v);
    EXPECT_EQ(MKGetSegmentByPointAndVector3(point(1, 2, 3, 1), v, l, s), 1);
    const double up[3] = {0, 3, 0};
    MKSetVectorDoubleCoordinates3(up, v);
    EXPECT_EQ(MKGetSegmentByPointAndVector3(point(1, 2, 3, 1), v, l, s), 2);
    EXPECT_EQ(MKGetLengthOfSubline3(l, s, length), 1);
    EXPECT_NEAR(value(length), 3, kTolerance);
    sMKPoint3* first = output();
    sMKPoint3* second = output();
    EXPECT_EQ(MKGetEndpointsOfSubline3(l, s, first, second), 1);
    EXPECT_TRUE(near(at(second), unit({1, 5, 3, 1})));
    MKDestroyVector3(v);
}

// Parameters on the segment from a to b = (4, 0, 0): inside they stay, beyond an end they move to
// it; every result lies on the segment.
TEST_F(SublineInterface, ParametersAgainstASegment)
{
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(0, 0, 0, 1), point(4, 0, 0, 1), l, s), 2);

    struct Case {
        double x;
        int inside;
        double projected;
    };
    const Case cases[] = {
        {2, 1, 2}, {0, 1, 0}, {4, 1, 4}, {0.001, 1, 0.001}, {5, 0, 4}, {1e9, 0, 4}, {-3, 0, 0}, {-1e-3, 0, 0},
    };
    for (const Case& c : cases) {
        sMKLineParameter3* t = parameter(l, c.x, 0, 0, 1);
        EXPECT_EQ(MKIsParameterInLineSubset3(t, l, s), c.inside) << c.x;
        EXPECT_EQ(MKProjectParameterOnLineSubset3(t, s, l), 1) << c.x;
        EXPECT_TRUE(near(pointOf(t, l), {c.projected, 0, 0, 1})) << c.x;
        EXPECT_EQ(MKIsParameterInLineSubset3(t, l, s), 1) << c.x;
    }

    // A ray's only finite end is its origin; the point at infinity is never a projection.
    ASSERT_EQ(MKGetRayByTwoPoints3(point(1, 0, 0, 1), point(0, 0, 0, 1), l, s), 3);
    sMKLineParameter3* beyond = parameter(l, 7, 0, 0, 1);
    EXPECT_EQ(MKIsParameterInLineSubset3(beyond, l, s), 0);
    EXPECT_EQ(MKProjectParameterOnLineSubset3(beyond, s, l), 1);
    EXPECT_TRUE(near(pointOf(beyond, l), {1, 0, 0, 1}));
}

// Clipping to the identity view keeps the part within the cube |x|, |y|, |z| ≤ 1.
TEST_F(SublineInterface, ClippingToTheView)
{
    sMKTransfo3* view = MKCreateTransfo3();
    ASSERT_EQ(MKSetTransfoToIdentity3(view), 0);
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(-3, 0.5, 0, 1), point(0.5, 0.5, 0, 1), l, s), 2);
    EXPECT_EQ(MKClipLineSubset3(s, l, view), 0);
    sMKPoint3* first = output();
    sMKPoint3* second = output();
    ASSERT_EQ(MKGetEndpointsOfSubline3(l, s, first, second), 1);
    EXPECT_TRUE(near(at(first), unit({-1, 0.5, 0, 1})));
    EXPECT_TRUE(near(at(second), unit({0.5, 0.5, 0, 1})));

    // A whole line outside the view leaves nothing: length 0, no ends, no centre.
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(0, 5, 0, 1), point(1, 5, 0, 1), l, s), 2);
    sMKLineSubset3* outside = subset();
    EXPECT_EQ(MKClipLineSubset3(outside, l, view), 0);
    sMKReal* length = real();
    EXPECT_EQ(MKGetLengthOfSubline3(l, outside, length), 1);
    EXPECT_EQ(value(length), 0);
    EXPECT_EQ(MKGetEndpointsOfSubline3(l, outside, first, second), 0);
    EXPECT_EQ(MKGetIsobarycenterOfSubline3(l, outside, first), 0);
    MKDestroyTransfo3(view);
}

// The plane line y = 0 clipped to the identity view square is the segment between x = −1 and 1.
TEST_F(SublineInterface, PlaneLineClippedAndItsEnds)
{
    sMKLine2* l = MKCreateLine2();
    ASSERT_EQ(MKParseLine2(l, L"(0,1,0)", nullptr), 0);
    sMKLineSubset2* s = MKCreateLineSubset2();
    sMKTransfo2* view = MKCreateTransfo2();
    ASSERT_EQ(MKSetTransfoToIdentity2(view), 0);
    EXPECT_EQ(MKClipLineSubset2(s, l, view), 0);

    sMKPoint2* first = MKCreatePoint2();
    sMKPoint2* second = MKCreatePoint2();
    ASSERT_EQ(MKGetEndpointsOfSubline2(l, s, first, second), 1);
    std::array<double, 2> xs;
    const Point2* ends[] = {mk::mk_ccast<Point2>(first), mk::mk_ccast<Point2>(second)};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(ends[k]->y, 0, kTolerance);
        EXPECT_NEAR(std::hypot(ends[k]->x, ends[k]->w), 1, kTolerance);
        xs[static_cast<std::size_t>(k)] = ends[k]->x / ends[k]->w;
    }
    EXPECT_NEAR(std::fmin(xs[0], xs[1]), -1, kTolerance);
    EXPECT_NEAR(std::fmax(xs[0], xs[1]), 1, kTolerance);

    // The whole line's ends are one point, the junction of the two edges, with both signs.
    ASSERT_EQ(MKSetToFullLineSubset2(s), 0);
    EXPECT_EQ(MKGetEndpointsOfSubline2(l, s, first, second), 1);
    EXPECT_NEAR(ends[0]->x, -ends[1]->x, kTolerance);
    EXPECT_NEAR(ends[0]->w, -ends[1]->w, kTolerance);

    MKDestroyPoint2(first);
    MKDestroyPoint2(second);
    MKDestroyTransfo2(view);
    EXPECT_EQ(MKDestroyLineSubset2(s), 0);
    MKDestroyLine2(l);
}

// Each interval is drawn as one arc; together they cover the segment and nothing more.
TEST_F(SublineInterface, DrawingASegment)
{
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    ASSERT_EQ(MKGetSegmentByTwoPoints3(point(0, 0, 0, 1), point(2, 0, 0, 1), l, s), 2);
    contract::DrawnPrimitives recorder(4, 2);
    EXPECT_EQ(MKDiscretizeGraphicLine3(s, l, &recorder.device), 0);
    EXPECT_TRUE(recorder.wellFormed());
    ASSERT_EQ(recorder.primitives.size(), 2u);
    double low = 1e9, high = -1e9;
    for (const auto& primitive : recorder.primitives)
        for (const auto& x : primitive) {
            ASSERT_NE(x[3], 0);
            low = std::fmin(low, x[0] / x[3]);
            high = std::fmax(high, x[0] / x[3]);
            EXPECT_NEAR(x[1], 0, kTolerance);
        }
    EXPECT_NEAR(low, 0, kTolerance);
    EXPECT_NEAR(high, 2, kTolerance);
}

// Bad handles answer -1 in every function; the exceptions the Part fixes are checked first.
TEST_F(SublineInterface, BadHandles)
{
    sMKLine3* l = line();
    sMKLineSubset3* s = subset();
    sMKPoint3* a = point(0, 0, 0, 1);
    ASSERT_EQ(MKGetSegmentByTwoPoints3(a, point(1, 0, 0, 1), l, s), 2);
    auto* wrong = reinterpret_cast<sMKLineSubset3*>(a);
    auto* wrongLine = reinterpret_cast<sMKLine3*>(a);

    // A null device fails before any handle is looked at.
    EXPECT_EQ(MKDiscretizeGraphicLine3(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(MKDiscretizeGraphicLine2(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(MKDiscretizeGraphicLine3(s, l, nullptr), -1);
    // A null subset has no length, but only once the line was found good.
    sMKReal* length = real();
    EXPECT_EQ(MKGetLengthOfSubline3(l, nullptr, length), 0);
    EXPECT_EQ(MKGetLengthOfSubline3(l, nullptr, nullptr), 0);
    EXPECT_EQ(value(length), kNever);
    EXPECT_EQ(MKGetLengthOfSubline3(wrongLine, nullptr, length), -1);

    contract::DrawnPrimitives recorder(4, 2);
    sMKPoint3* out = output();
    sMKLineParameter3* t = parameter(l, 0.5, 0, 0, 1);
    const std::vector<std::function<int()>> calls = {
        [&] { return MKSetToFullLineSubset3(nullptr); },
        [&] { return MKClipLineSubset3(s, l, nullptr); },
        [&] { return MKDiscretizeGraphicLine3(wrong, l, &recorder.device); },
        [&] { return MKGetLengthOfSubline3(l, wrong, length); },
        [&] { return MKGetLengthOfSubline3(l, s, nullptr); },
        [&] { return MKGetOriginOfSubline3(l, s, nullptr); },
        [&] { return MKGetEndpointsOfSubline3(wrongLine, s, out, out); },
        [&] { return MKGetEndpointsOfSubline3(l, s, out, nullptr); },
        [&] { return MKGetIsobarycenterOfSubline3(l, wrong, out); },
        [&] { return MKIsParameterInLineSubset3(nullptr, l, s); },
        [&] { return MKProjectParameterOnLineSubset3(t, s, wrongLine); },
        [&] { return MKGetRayByTwoPoints3(a, a, l, wrong); },
        [&] { return MKGetSegmentByPointAndVector3(a, nullptr, l, s); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i](), -1) << "call " << i;
    EXPECT_EQ(recorder.records, 0u);
    // The casts come before anything is written.
    EXPECT_EQ(at(out)[0], kNever);
    EXPECT_EQ(value(length), kNever);
}

// The line topology exists only while the library runs: no subset can be made without it.
TEST(SublineInterfaceStopped, CreateNeedsAStartedLibrary)
{
    MKFreeLibraryInternal();
    EXPECT_EQ(MKCreateLineSubset2(), nullptr);
    EXPECT_EQ(MKCreateLineSubset3(), nullptr);
}
