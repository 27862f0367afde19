// Create, copy and destroy of the point, line and plane kinds and of the parameters of points
// on them. A copy takes every field, derived ones included, so the destination needs no update.
#include "kx3mk/mk-linear-objects.h"

#include "core/flat.h"
#include "curves/parameters.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane3.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"

using Point1 = mk::LinearSystems::Point1;
using Point2 = mk::LinearSystems::Point2;
using Point3 = mk::LinearSystems::Point3;
using Line2 = mk::LinearSystems::Line2;
using Line3 = mk::LinearSystems::Line3;
using Plane3 = mk::LinearSystems::Plane3;
using PointInPolygonRep = mk::LinearSystems::PointInPolygonRep;
using mk::CurveParameter;
using mk::PointOnLineRep;
using mk::PointOnPlaneRep;

MK_EXPORT sMKPoint1* MKCreatePoint1(void)
{
    return mk::flat::create<sMKPoint1, Point1>();
}

MK_EXPORT sMKPoint2* MKCreatePoint2(void)
{
    return mk::flat::create<sMKPoint2, Point2>();
}

MK_EXPORT sMKPoint3* MKCreatePoint3(void)
{
    return mk::flat::create<sMKPoint3, Point3>();
}

MK_EXPORT sMKLine2* MKCreateLine2(void)
{
    return mk::flat::create<sMKLine2, Line2>();
}

MK_EXPORT sMKLine3* MKCreateLine3(void)
{
    return mk::flat::create<sMKLine3, Line3>();
}

MK_EXPORT sMKPlane3* MKCreatePlane3(void)
{
    return mk::flat::create<sMKPlane3, Plane3>();
}

MK_EXPORT sMKLineParameter2* MKCreateLineParameter2(void)
{
    return mk::flat::create<sMKLineParameter2, CurveParameter>();
}

MK_EXPORT sMKLineParameter3* MKCreateLineParameter3(void)
{
    return mk::flat::create<sMKLineParameter3, PointOnLineRep>();
}

MK_EXPORT sMKPlaneParameter3* MKCreatePlaneParameter3(void)
{
    return mk::flat::create<sMKPlaneParameter3, PointOnPlaneRep>();
}

MK_EXPORT sMKPolygonParameter3* MKCreatePolygonParameter3(void)
{
    return mk::flat::create<sMKPolygonParameter3, PointInPolygonRep>();
}

MK_EXPORT int MKCopyPoint1(const sMKPoint1* source, sMKPoint1* destination)
{
    return mk::copyObject<Point1>(source, destination);
}

MK_EXPORT int MKCopyPoint2(const sMKPoint2* source, sMKPoint2* destination)
{
    return mk::copyObject<Point2>(source, destination);
}

MK_EXPORT int MKCopyPoint3(const sMKPoint3* source, sMKPoint3* destination)
{
    return mk::copyObject<Point3>(source, destination);
}

MK_EXPORT int MKCopyLine2(const sMKLine2* source, sMKLine2* destination)
{
    return mk::copyObject<Line2>(source, destination);
}

MK_EXPORT int MKCopyLine3(const sMKLine3* source, sMKLine3* destination)
{
    return mk::copyObject<Line3>(source, destination);
}

MK_EXPORT int MKCopyPlane3(const sMKPlane3* source, sMKPlane3* destination)
{
    return mk::copyObject<Plane3>(source, destination);
}

MK_EXPORT int MKCopyLineParameter3(const sMKLineParameter3* source, sMKLineParameter3* destination)
{
    return mk::copyObject<PointOnLineRep>(source, destination);
}

MK_EXPORT int MKCopyPlaneParameter3(const sMKPlaneParameter3* source, sMKPlaneParameter3* destination)
{
    return mk::copyObject<PointOnPlaneRep>(source, destination);
}

MK_EXPORT int MKCopyPolygonParameter3(const sMKPolygonParameter3* source, sMKPolygonParameter3* destination)
{
    return mk::copyObject<PointInPolygonRep>(source, destination);
}

MK_EXPORT int MKDestroyPoint1(sMKPoint1* point)
{
    return mk::destroyObject<Point1>(point);
}

MK_EXPORT int MKDestroyPoint2(sMKPoint2* point)
{
    return mk::destroyObject<Point2>(point);
}

MK_EXPORT int MKDestroyPoint3(sMKPoint3* point)
{
    return mk::destroyObject<Point3>(point);
}

MK_EXPORT int MKDestroyLine2(sMKLine2* line)
{
    return mk::destroyObject<Line2>(line);
}

MK_EXPORT int MKDestroyLine3(sMKLine3* line)
{
    return mk::destroyObject<Line3>(line);
}

MK_EXPORT int MKDestroyPlane3(sMKPlane3* plane)
{
    return mk::destroyObject<Plane3>(plane);
}

MK_EXPORT int MKDestroyLineParameter3(sMKLineParameter3* parameter)
{
    return mk::destroyObject<PointOnLineRep>(parameter);
}

MK_EXPORT int MKDestroyPlaneParameter3(sMKPlaneParameter3* parameter)
{
    return mk::destroyObject<PointOnPlaneRep>(parameter);
}

MK_EXPORT int MKDestroyPolygonParameter3(sMKPolygonParameter3* parameter)
{
    return mk::destroyObject<PointInPolygonRep>(parameter);
}

MK_EXPORT int MKResetPolygonParameter3(sMKPolygonParameter3* parameter)
{
    return mk::flat::status([&] {
        PointInPolygonRep* rep = mk::mk_cast<PointInPolygonRep>(parameter);
        rep->index = -1;
        rep->u = 0.0;
        rep->v = 0.0;
        return 1;
    });
}
