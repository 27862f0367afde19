// The exported parameters of points on lines, planes and convex polygons: from a point to its
// parameter, back, and by picking. A two-step conversion that fails at its first step leaves
// the output as it was.
#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "core/optional-handle.h"
#include "curves/parameters.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/line2.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"
#include "subsets/polygonal-surface-subset.h"

using mk::CurveParameter;
using mk::mk_cast;
using mk::mk_cast_or_null;
using mk::mk_ccast;
using mk::PointOnLineRep;
using mk::PointOnPlaneRep;
using mk::PolygonalSurfaceSubset;
using LS = mk::LinearSystems;
using Point2 = LS::Point2;
using Point3 = LS::Point3;
using Line2 = LS::Line2;
using Line3 = LS::Line3;
using Plane3 = LS::Plane3;
using PointInPolygonRep = LS::PointInPolygonRep;

namespace {

// X → Y → T of a point on a line or plane (n weights).
template <int n, class Carrier>
bool parameterOfPoint(const Point3& point, const Carrier& carrier, double* t, int precision)
{
    double x[4], y[n];
    mk::loadPoint(point, x);
    return LS::convertXToY(carrier, x, y, precision) && LS::convertYToT(carrier, y, t, precision);
}

// T → Y → X.
template <int n, class Carrier>
bool pointOfParameter(const double* t, const Carrier& carrier, Point3& point, int precision)
{
    double y[n], x[4];
    if (!LS::convertTToY(carrier, t, y, precision) || !LS::convertYToX(carrier, y, x, precision))
        return false;
    mk::storePoint(x, point);
    return true;
}

bool pointOfLineParameter(const CurveParameter& parameter, const Line2& line, Point2& point, int precision)
{
    double x[3];
    if (!line.getPointOnCurve(parameter.edge, parameter.t, x, precision))
        return false;
    mk::storePoint(x, point);
    return true;
}

bool pickOnLine(const Line3& line, sMKPickingRay* ray, double* t, int precision)
{
    double y[2];
    return LS::pickPointOnCurve(line, ray, y, precision) && LS::convertYToT(line, y, t, precision);
}

bool pickOnPlane(const Plane3& plane, sMKPickingRay* ray, double* t, int precision)
{
    double y[3];
    return LS::pickPointOnSurface(plane, ray, y, precision) && LS::convertYToT(plane, y, t, precision);
}

} // namespace

MK_EXPORT int MKGetPointFromLineParameter2(const sMKLineParameter2* parameter, const sMKLine2* line, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return pointOfLineParameter(*mk_ccast<CurveParameter>(parameter), *mk_ccast<Line2>(line),
                                    *mk_cast<Point2>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKPickPointOnLine2(const sMKLine2* line, sMKPickingRay* ray, sMKLineParameter2* out)
{
    return mk::flat::truth([&] {
        CurveParameter* parameter = mk_cast<CurveParameter>(out);
        return mk_ccast<Line2>(line)->pickPointOnCurve(ray, parameter->edge, parameter->t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetParameterFromLinePoint3(const sMKPoint3* point, const sMKLine3* line, sMKLineParameter3* out)
{
    return mk::flat::truth([&] {
        return parameterOfPoint<2>(*mk_ccast<Point3>(point), *mk_ccast<Line3>(line), mk_cast<PointOnLineRep>(out)->t,
                                   mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointFromLineParameter3(const sMKLineParameter3* parameter, const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return pointOfParameter<2>(mk_ccast<PointOnLineRep>(parameter)->t, *mk_ccast<Line3>(line),
                                   *mk_cast<Point3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKPickPointOnLine3(const sMKLine3* line, sMKPickingRay* ray, sMKLineParameter3* out)
{
    return mk::flat::truth([&] {
        return pickOnLine(*mk_ccast<Line3>(line), ray, mk_cast<PointOnLineRep>(out)->t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetParameterFromPlanePoint3(const sMKPoint3* point, const sMKPlane3* plane, sMKPlaneParameter3* out)
{
    return mk::flat::truth([&] {
        return parameterOfPoint<3>(*mk_ccast<Point3>(point), *mk_ccast<Plane3>(plane),
                                   mk_cast<PointOnPlaneRep>(out)->t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointFromPlaneParameter3(const sMKPlaneParameter3* parameter, const sMKPlane3* plane,
                                            sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return pointOfParameter<3>(mk_ccast<PointOnPlaneRep>(parameter)->t, *mk_ccast<Plane3>(plane),
                                   *mk_cast<Point3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKPickPointOnPlane3(const sMKPlane3* plane, sMKPickingRay* ray, sMKPlaneParameter3* out)
{
    return mk::flat::truth([&] {
        return pickOnPlane(*mk_ccast<Plane3>(plane), ray, mk_cast<PointOnPlaneRep>(out)->t, mk::Epsilon);
    });
}

MK_EXPORT int MKGetParameterFromPolygonPoint3(const sMKPlane3* plane, sMKPlaneSubset3* subset, const sMKPoint3* point,
                                              sMKPolygonParameter3* out)
{
    return mk::flat::truth([&] {
        return LS::getPolygonParameter(*mk_ccast<Plane3>(plane), mk_cast_or_null<PolygonalSurfaceSubset>(subset),
                                       *mk_ccast<Point3>(point), *mk_cast<PointInPolygonRep>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointFromPolygonParameter3(const sMKPolygonParameter3* parameter, const sMKPlane3* plane,
                                              sMKPlaneSubset3* subset, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::getPointInConvexPolygon(*mk_ccast<Plane3>(plane), mk_cast_or_null<PolygonalSurfaceSubset>(subset),
                                           *mk_ccast<PointInPolygonRep>(parameter), *mk_cast<Point3>(out),
                                           mk::Epsilon);
    });
}
