// The exported parameters of points on lines, planes and convex polygons: from a point to its
// parameter, back, and by picking. A two-step conversion that fails at its first step leaves
// the output as it was.
#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "core/optional-handle.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/line2.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"
#include "subsets/polygonal-surface-subset.h"

using LS = mk::LinearSystems;

namespace {

// X → Y → T of a point on a line or plane (n weights).
template <int n, class Carrier>
bool parameterOfPoint(const LS::Point3& point, const Carrier& carrier, double* t, int precision)
{
    // X has four homogeneous coordinates, Y one weight per spanning point. So n must be 2 for a
    // line and 3 for a plane, because the conversion fills y without knowing its size.
    double x[4], y[n];
    mk::loadPoint(point, x);
    // The && keeps the second conversion from reading an unset y. Both leave their output alone
    // when they fail, so t changes only when the whole chain succeeds. Each result has unit
    // length: weights proportional to (3, 4) come out as (0.6, 0.8).
    return LS::convertXToY(carrier, x, y, precision) && LS::convertYToT(carrier, y, t, precision);
}

// T → Y → X.
template <int n, class Carrier>
bool pointOfParameter(const double* t, const Carrier& carrier, LS::Point3& point, int precision)
{
    // For example, on the spanning points (0, 0, 0, 1) and (2, 0, 0, 1), equal weights (1, 1) add
    // up to (2, 0, 0, 2), the point x = 1, before scaling to unit length.
    double y[n], x[4];
    if (!LS::convertTToY(carrier, t, y, precision) || !LS::convertYToX(carrier, y, x, precision))
        return false;
    // Stored only after both conversions succeed, so a failure cannot leave a half-written point.
    mk::storePoint(x, point);
    return true;
}

// A plane line has no T step: its parameter is the chart pair (edge, t), which the line evaluates
// directly. The result has three homogeneous coordinates, not four.
bool pointOfLineParameter(const mk::CurveParameter& parameter, const LS::Line2& line, LS::Point2& point, int precision)
{
    double x[3];
    if (!line.getPointOnCurve(parameter.edge, parameter.t, x, precision))
        return false;
    mk::storePoint(x, point);
    return true;
}

// Picking answers in weights on the spanning points, which would change with the scale of those
// points, so they are turned into T before they leave. The ray is not const: the pick may write
// its distance and depth even if the conversion to T then fails.
bool pickOnLine(const LS::Line3& line, sMKPickingRay* ray, double* t, int precision)
{
    double y[2];
    return LS::pickPointOnCurve(line, ray, y, precision) && LS::convertYToT(line, y, t, precision);
}

// Same chain as pickOnLine, with three weights for the three spanning points of a plane.
bool pickOnPlane(const LS::Plane3& plane, sMKPickingRay* ray, double* t, int precision)
{
    double y[3];
    return LS::pickPointOnSurface(plane, ray, y, precision) && LS::convertYToT(plane, y, t, precision);
}

} // namespace

MK_EXPORT int MKGetPointFromLineParameter2(const sMKLineParameter2* parameter, const sMKLine2* line, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return pointOfLineParameter(mk::in(parameter), mk::in(line), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKPickPointOnLine2(const sMKLine2* line, sMKPickingRay* ray, sMKLineParameter2* out)
{
    return mk::flat::truth([&] {
        // Bound by reference, so the pick writes edge and t straight into the caller's handle,
        // with no local copy between.
        auto& parameter = mk::out(out);
        return mk::in(line).pickPointOnCurve(ray, parameter.edge, parameter.t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetParameterFromLinePoint3(const sMKPoint3* point, const sMKLine3* line, sMKLineParameter3* out)
{
    return mk::flat::truth([&] {
        // The count is given by hand and must agree with the carrier: 2 here, 3 in the plane
        // versions. The carrier type is deduced, so a wrong count would still compile and overrun
        // the weight array.
        return parameterOfPoint<2>(mk::in(point), mk::in(line), mk::out(out).t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointFromLineParameter3(const sMKLineParameter3* parameter, const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return pointOfParameter<2>(mk::in(parameter).t, mk::in(line), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKPickPointOnLine3(const sMKLine3* line, sMKPickingRay* ray, sMKLineParameter3* out)
{
    return mk::flat::truth([&] { return pickOnLine(mk::in(line), ray, mk::out(out).t, mk::Epsilon); });
}

MK_EXPORT int MKGetParameterFromPlanePoint3(const sMKPoint3* point, const sMKPlane3* plane, sMKPlaneParameter3* out)
{
    return mk::flat::truth([&] {
        return parameterOfPoint<3>(mk::in(point), mk::in(plane), mk::out(out).t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointFromPlaneParameter3(const sMKPlaneParameter3* parameter, const sMKPlane3* plane,
                                            sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return pointOfParameter<3>(mk::in(parameter).t, mk::in(plane), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKPickPointOnPlane3(const sMKPlane3* plane, sMKPickingRay* ray, sMKPlaneParameter3* out)
{
    return mk::flat::truth([&] { return pickOnPlane(mk::in(plane), ray, mk::out(out).t, mk::Epsilon); });
}

MK_EXPORT int MKGetParameterFromPolygonPoint3(const sMKPlane3* plane, sMKPlaneSubset3* subset, const sMKPoint3* point,
                                              sMKPolygonParameter3* out)
{
    return mk::flat::truth([&] {
        // The subset goes through inOrNull and on as a pointer, while plane and point become
        // references. A null subset therefore reaches the routine, which has to handle it.
        return LS::getPolygonParameter(mk::in(plane), mk::inOrNull(subset), mk::in(point), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointFromPolygonParameter3(const sMKPolygonParameter3* parameter, const sMKPlane3* plane,
                                              sMKPlaneSubset3* subset, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        // The subset is passed on as it was for getPolygonParameter. The parameter refers to a
        // sector of that polygon, so it should be read back with the same plane and subset that
        // produced it.
        return LS::getPointInConvexPolygon(mk::in(plane), mk::inOrNull(subset),
                                           mk::in(parameter), mk::out(out), mk::Epsilon);
    });
}
