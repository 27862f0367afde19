// Create, copy and destroy of the conic kinds and their parameters, and the conversions between
// parameters and points. A copy takes every field, derived ones included. The conversions write
// straight into their output, so one that answers 0 may have written part of it.
#include "algebra/point-coordinates.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/point-on-circle-arc-rep.h"
#include "core/flat.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "linear/point.h"

namespace {

constexpr int p = mk::Epsilon;

// n = 3 in the plane, 4 in space.
template <int n, class ParameterHandle, class ConicHandle, class PointHandle>
int pointOfParameter(const ParameterHandle* parameter, const ConicHandle* conic, PointHandle* out)
{
    return mk::flat::truth([&] {
        const auto& at = mk::in(parameter);
        const auto& curve = mk::in(conic);
        auto& point = mk::out(out);
        // The mapping writes as many numbers as the conic's dimension, so n has to match the conic
        // handle or x is overrun.
        double x[n];
        // The old coordinates are loaded first because x is stored back even on failure. Edge 6 on
        // a proper conic, for example, is refused before x is touched, and the store then returns
        // the old point instead of indeterminate numbers.
        mk::loadPoint(point, x);
        // The edge must suit the conic's kind: 0 or 1 for a proper conic, 2 to 5 for a line pair,
        // 6 or 7 for a double line. On a proper conic, edge 0 at t = 1 and edge 1 at t = -1 both
        // give A - B + C, the same point.
        const bool found = curve.getPointOnCurve(at.edge, at.t, x, p);
        mk::storePoint(x, point);
        return found;
    });
}

} // namespace

// Creation names its type explicitly since there is no argument to deduce it from.
MK_EXPORT sMKConic2* MKCreateConic2(void) { return mk::flat::create<sMKConic2>(); }
MK_EXPORT sMKConic3* MKCreateConic3(void) { return mk::flat::create<sMKConic3>(); }
MK_EXPORT sMKConicParameter2* MKCreateConicParameter2(void) { return mk::flat::create<sMKConicParameter2>(); }
MK_EXPORT sMKConicParameter3* MKCreateConicParameter3(void) { return mk::flat::create<sMKConicParameter3>(); }
MK_EXPORT sMKCircleArcParameter3* MKCreateCircleArcParameter3(void) { return mk::flat::create<sMKCircleArcParameter3>(); }

MK_EXPORT int MKCopyConic2(const sMKConic2* source, sMKConic2* destination) { return mk::flat::copy(source, destination); }
// The line intersection reads frameLU and framePivots as they stand, without rebuilding them from
// the frame, so they must travel with it.
MK_EXPORT int MKCopyConic3(const sMKConic3* source, sMKConic3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyCircleArcParameter3(const sMKCircleArcParameter3* source, sMKCircleArcParameter3* destination) { return mk::flat::copy(source, destination); }

MK_EXPORT int MKDestroyConic2(sMKConic2* conic) { return mk::flat::destroy(conic); }
MK_EXPORT int MKDestroyConic3(sMKConic3* conic) { return mk::flat::destroy(conic); }
MK_EXPORT int MKDestroyCircleArcParameter3(sMKCircleArcParameter3* parameter) { return mk::flat::destroy(parameter); }

MK_EXPORT int MKGetPointFromConicParameter2(const sMKConicParameter2* parameter, const sMKConic2* conic, sMKPoint2* out)
{
    return pointOfParameter<3>(parameter, conic, out);
}

// On a proper conic the four homogeneous numbers are scaled to unit length, not to w = 1, so
// divide by w before using them as affine coordinates.
MK_EXPORT int MKGetPointFromConicParameter3(const sMKConicParameter3* parameter, const sMKConic3* conic, sMKPoint3* out)
{
    return pointOfParameter<4>(parameter, conic, out);
}

MK_EXPORT int MKGetParameterFromConicPoint3(const sMKPoint3* point, const sMKConic3* conic, sMKConicParameter3* out)
{
    return mk::flat::truth([&] {
        const auto& from = mk::in(point);
        const auto& curve = mk::in(conic);
        auto& parameter = mk::out(out);
        double x[4];
        mk::loadPoint(from, x);
        // The point is made affine first, so one at infinity answers 0. With (2, 4, 6, 2) and the
        // unit normal (0, 0, 1), the picking ray starts at (1, 2, 2) and reaches the point (1, 2,
        // 3) after one unit.
        return curve.getPointParameter(x, parameter.edge, parameter.t, p);
    });
}
