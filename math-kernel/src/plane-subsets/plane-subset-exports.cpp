// The exported functions of the PlaneSubset3 kind and of the polygon, sector and half-plane
// constructions.
#include <vector>

#include "core/flat.h"
#include "core/scalar.h"
#include "kx3mk/mk-plane-subsets.h"
#include "linear/line3.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-subsets.h"
#include "subsets/curve-subset.h"
#include "transformations/projective-transformation.h"

using mk::mk_cast;
using mk::mk_ccast;
using mk::PlaneSubsets;
using mk::PolygonalSurfaceSubset;
using Point3 = mk::LinearSystems::Point3;
using Line3 = mk::LinearSystems::Line3;
using Plane3 = mk::LinearSystems::Plane3;
using Transfo3 = mk::ProjectiveTransformations::ProjectiveTransformation3;

namespace {

void writePoint(const PlaneSubsets::Coordinates& x, Point3& point)
{
    point.x = x[0];
    point.y = x[1];
    point.z = x[2];
    point.w = x[3];
}

} // namespace

MK_EXPORT int MKSetToFullPlaneSubset3(sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        PlaneSubsets::setToFull(*mk_cast<PolygonalSurfaceSubset>(subset));
        return 0;
    });
}

MK_EXPORT int MKClipPlaneSubset3(sMKPlaneSubset3* subset, const sMKPlane3* plane, const sMKTransfo3* view)
{
    return mk::flat::status([&] {
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        const Plane3* support = mk_ccast<Plane3>(plane);
        support->clipPolygonal(mk_ccast<Transfo3>(view)->matrix, *region, mk::Epsilon);
        return 0;
    });
}

MK_EXPORT int MKDiscretizeGraphicPlane3(const sMKPlaneSubset3* subset, const sMKPlane3* plane,
                                        const MKGraphicDevice* device)
{
    if (!device)
        return -1;
    return mk::flat::status([&] {
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        PlaneSubsets::draw(*mk_ccast<Plane3>(plane), *region, device, mk::Epsilon);
        return 0;
    });
}

MK_EXPORT int MKGetAreaOfSubplane3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int mode, sMKReal* area)
{
    return mk::flat::status([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        if (!subset)
            return -1;
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        mk::Real* out = mk_cast<mk::Real>(area);
        if (mode != 0)
            return -1;
        return PlaneSubsets::area(*support, *region, out->value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetLengthOfSubplane3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKReal* length)
{
    return mk::flat::status([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        if (!subset)
            return -1;
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::perimeter(*support, *region, mk_cast<mk::Real>(length)->value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetNumberOfSubplaneVertices3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int* count)
{
    return mk::flat::status([&] {
        mk_ccast<Plane3>(plane);
        *count = PlaneSubsets::vertexCount(*mk_ccast<PolygonalSurfaceSubset>(subset));
        return 1;
    });
}

MK_EXPORT int MKGetSubplaneVertex3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int index,
                                   sMKPoint3* vertex)
{
    return mk::flat::truth([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        Point3* out = mk_cast<Point3>(vertex);
        PlaneSubsets::Coordinates x;
        if (!PlaneSubsets::getVertex(*support, *region, index, x, mk::Epsilon))
            return false;
        writePoint(x, *out);
        return true;
    });
}

// The points are computed before any output handle is cast: a bad handle then leaves the earlier
// outputs written.
MK_EXPORT int MKGetCoordinatesOfSubplaneVertices3(int n, const sMKPlane3* plane, const sMKPlaneSubset3* subset,
                                                  sMKPoint3** vertices)
{
    return mk::flat::truth([&] {
        std::vector<PlaneSubsets::Coordinates> points;
        if (!PlaneSubsets::getVertexCoordinates(*mk_ccast<Plane3>(plane), *mk_ccast<PolygonalSurfaceSubset>(subset), n,
                                                points, mk::Epsilon))
            return false;
        for (std::size_t i = 0; i < points.size(); ++i)
            writePoint(points[i], *mk_cast<Point3>(vertices[i]));
        return true;
    });
}

MK_EXPORT int MKGetSubplaneXYZBoundingBox(const sMKPlane3* plane, const sMKPlaneSubset3* subset, double* min,
                                          double* max)
{
    return mk::flat::truth([&] {
        return PlaneSubsets::getBoundingBox(*mk_ccast<Plane3>(plane), *mk_ccast<PolygonalSurfaceSubset>(subset), min,
                                            max, mk::Epsilon);
    });
}

MK_EXPORT int MKGetNearestSubplaneVertex3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKPoint3* point,
                                          int* vertex)
{
    if (!vertex)
        return -1;
    return mk::flat::truth([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::nearestVertex(*support, *region, *mk_cast<Point3>(point), *vertex, mk::Epsilon);
    });
}

MK_EXPORT int MKGetSubplaneEdge3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int index, sMKLine3* line,
                                 sMKLineSubset3* side)
{
    return mk::flat::status([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        Line3* outLine = mk_cast<Line3>(line);
        auto* outSide = mk_cast<mk::CurveSubset>(side);
        return PlaneSubsets::getSide(*support, *region, index, *outLine, *outSide, mk::Epsilon);
    });
}

MK_EXPORT int MKGetNearestSubplaneEdge3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, const sMKPoint3* a,
                                        const sMKPoint3* b, int* edge)
{
    if (!edge)
        return -1;
    return mk::flat::truth([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::nearestSide(*support, *region, *mk_ccast<Point3>(a), *mk_ccast<Point3>(b), *edge,
                                         mk::Epsilon);
    });
}

MK_EXPORT int MKPickSubplaneElement3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int which,
                                     sMKPickingRay* ray, int* index)
{
    return mk::flat::status([&] {
        const Plane3* support = mk_ccast<Plane3>(plane);
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        if (which == 1)
            return PlaneSubsets::pickVertex(*support, *region, ray, index, mk::Epsilon) ? 1 : 0;
        if (which == 2)
            return PlaneSubsets::pickSide(*support, *region, ray, index, mk::Epsilon) ? 1 : 0;
        return -1;
    });
}

MK_EXPORT int MKIsParameterInPlaneSubset3(const sMKPlaneParameter3* parameter, const sMKPlane3* plane,
                                          const sMKPlaneSubset3* subset)
{
    return mk::flat::truth([&] {
        const auto* at = mk_ccast<mk::PointOnPlaneRep>(parameter);
        return PlaneSubsets::isParameterInside(*at, *mk_ccast<Plane3>(plane), *mk_ccast<PolygonalSurfaceSubset>(subset),
                                               mk::Epsilon);
    });
}

MK_EXPORT int MKProjectParameterOnPlaneSubset3(sMKPlaneParameter3* parameter, const sMKPlaneSubset3* subset,
                                               const sMKPlane3* plane)
{
    return mk::flat::truth([&] {
        auto* at = mk_cast<mk::PointOnPlaneRep>(parameter);
        const auto* region = mk_ccast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::projectParameter(*at, *region, *mk_ccast<Plane3>(plane), mk::Epsilon);
    });
}

MK_EXPORT int MKGetHalfPlaneByLineAndPoint3(const sMKLine3* line, const sMKPoint3* point, sMKPlane3* plane,
                                            sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const Line3* bound = mk_ccast<Line3>(line);
        const Point3* side = mk_ccast<Point3>(point);
        Plane3* out = mk_cast<Plane3>(plane);
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::halfPlaneByLineAndPoint(*bound, *side, *out, *region, mk::Epsilon) ? kMKSubplaneHalfPlane
                                                                                              : 0;
    });
}

MK_EXPORT int MKGetSectorByThreePoints3(const sMKPoint3* apex, const sMKPoint3* b, const sMKPoint3* c,
                                        sMKPlane3* plane, sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const Point3* corner = mk_ccast<Point3>(apex);
        const Point3* first = mk_ccast<Point3>(b);
        const Point3* second = mk_ccast<Point3>(c);
        Plane3* out = mk_cast<Plane3>(plane);
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::sectorByThreePoints(*corner, *first, *second, *out, *region, mk::Epsilon) ? kMKSubplaneSector
                                                                                                      : 0;
    });
}

MK_EXPORT int MKGetTriangleByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* plane,
                                          sMKPlaneSubset3* subset, MKRegularPolygonSymbol* symbol)
{
    return mk::flat::status([&] {
        const Point3* first = mk_ccast<Point3>(a);
        const Point3* second = mk_ccast<Point3>(b);
        const Point3* third = mk_ccast<Point3>(c);
        Plane3* out = mk_cast<Plane3>(plane);
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::triangleByThreePoints(*first, *second, *third, *out, *region, symbol, mk::Epsilon)
            ? kMKSubplaneTriangle
            : 0;
    });
}

MK_EXPORT int MKGetPolygonByNPoints3(int n, const sMKPoint3* const* points, sMKPlane3* plane, sMKPlaneSubset3* subset,
                                     MKRegularPolygonSymbol* symbol)
{
    return mk::flat::status([&] {
        if (n < 0)
            return -1;
        std::vector<const Point3*> corners;
        for (int i = 0; i < n; ++i)
            corners.push_back(mk_ccast<Point3>(points[i]));
        Plane3* out = mk_cast<Plane3>(plane);
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::polygonByNPoints(n, corners.data(), *out, *region, symbol, mk::Epsilon);
    });
}

MK_EXPORT int MKGetRegularPolygonOnPlaneByCenterAndPoint3(const MKRegularPolygonSymbol* symbol,
                                                          const sMKPlane3* support, const sMKPoint3* center,
                                                          const sMKPoint3* vertex, sMKPlane3* plane,
                                                          sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const Plane3* on = mk_ccast<Plane3>(support);
        const Point3* centre = mk_ccast<Point3>(center);
        const Point3* corner = mk_ccast<Point3>(vertex);
        Plane3* out = mk_cast<Plane3>(plane);
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::regularPolygonOnPlaneByCenterAndPoint(symbol, *on, *centre, *corner, *out, *region,
                                                                   mk::Epsilon);
    });
}

MK_EXPORT int MKGetRegularPolygonByAxisAndPoint3(const MKRegularPolygonSymbol* symbol, const sMKLine3* axis,
                                                 const sMKPoint3* vertex, sMKPlane3* plane, sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const Line3* around = mk_ccast<Line3>(axis);
        const Point3* corner = mk_ccast<Point3>(vertex);
        Plane3* out = mk_cast<Plane3>(plane);
        auto* region = mk_cast<PolygonalSurfaceSubset>(subset);
        return PlaneSubsets::regularPolygonByAxisAndPoint(symbol, *around, *corner, *out, *region, mk::Epsilon);
    });
}
