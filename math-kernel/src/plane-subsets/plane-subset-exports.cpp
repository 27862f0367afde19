// The exported functions of the PlaneSubset3 kind and of the polygon, sector and half-plane
// constructions.
#include <vector>

#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-plane-subsets.h"
#include "linear/line3.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-subsets.h"
#include "plane-subsets/subset-drawing-exports.h"
#include "subsets/curve-subset.h"
#include "transformations/projective-transformation.h"

using mk::PlaneSubsets;

namespace {

// Copies the homogeneous coordinates as they are, without dividing by the weight, so a point at
// infinity, with w = 0, passes through unharmed.
void writePoint(const PlaneSubsets::Coordinates& x, mk::LinearSystems::Point3& point)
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
        PlaneSubsets::setToFull(mk::out(subset));
        // Here 0 means done; there is no count or kind to report.
        return 0;
    });
}

MK_EXPORT int MKClipPlaneSubset3(sMKPlaneSubset3* subset, const sMKPlane3* plane, const sMKTransfo3* view)
{
    return mk::flat::status([&] {
        auto& region = mk::out(subset);
        const auto& support = mk::in(plane);
        // The plane does the clipping itself, given the matrix of the view; the region is written
        // in place. The subset is cast before the plane and the view, so its handle is the first
        // to be examined.
        support.clipPolygonal(mk::in(view).matrix, region, mk::Epsilon);
        return 0;
    });
}

MK_EXPORT int MKDiscretizeGraphicPlane3(const sMKPlaneSubset3* subset, const sMKPlane3* plane,
                                        const MKGraphicDevice* device)
{
    // Goes straight to the drawing routine shared by surface subsets, with the handles uncast and
    // no status wrapper at this level.
    return mk::drawSurfaceSubset(subset, plane, device);
}

MK_EXPORT int MKGetAreaOfSubplane3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int mode, sMKReal* area)
{
    return mk::flat::status([&] {
        const auto& support = mk::in(plane);
        // A null subset is answered with -1 here, before mk::in gets to see it; the plane has
        // already been cast by then.
        if (!subset)
            return -1;
        const auto& region = mk::in(subset);
        auto& out = mk::out(area);
        // Mode 0 is the one mode accepted. The test comes after the casts, so a refused mode
        // leaves the area's value as it was.
        if (mode != 0)
            return -1;
        // The code returned by area goes to the caller unchanged, while the measure itself goes
        // out through the handle.
        return PlaneSubsets::area(support, region, out.value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetLengthOfSubplane3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKReal* length)
{
    return mk::flat::status([&] {
        const auto& support = mk::in(plane);
        // As for the area, a missing subset gives -1 before any cast of it.
        if (!subset)
            return -1;
        const auto& region = mk::in(subset);
        return PlaneSubsets::perimeter(support, region, mk::out(length).value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetNumberOfSubplaneVertices3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int* count)
{
    return mk::flat::status([&] {
        // The plane has no part in the count: the result of its cast is dropped, and vertexCount
        // is given the region alone.
        mk::in(plane);
        *count = PlaneSubsets::vertexCount(mk::in(subset));
        // The return value reports success, not the number: a count of 4 comes back as 1 with 4 in
        // count.
        return 1;
    });
}

MK_EXPORT int MKGetSubplaneVertex3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int index,
                                   sMKPoint3* vertex)
{
    return mk::flat::truth([&] {
        const auto& support = mk::in(plane);
        const auto& region = mk::in(subset);
        auto& out = mk::out(vertex);
        // The vertex goes into a local first, so when getVertex refuses the index the caller's
        // point keeps its old coordinates.
        PlaneSubsets::Coordinates x;
        if (!PlaneSubsets::getVertex(support, region, index, x, mk::Epsilon))
            return false;
        writePoint(x, out);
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
        if (!PlaneSubsets::getVertexCoordinates(mk::in(plane), mk::in(subset), n, points, mk::Epsilon))
            return false;
        // The loop goes by the number of points computed, not by n, so handles beyond that number
        // are neither cast nor written.
        for (std::size_t i = 0; i < points.size(); ++i)
            writePoint(points[i], mk::out(vertices[i]));
        return true;
    });
}

MK_EXPORT int MKGetSubplaneXYZBoundingBox(const sMKPlane3* plane, const sMKPlaneSubset3* subset, double* min,
                                          double* max)
{
    return mk::flat::truth([&] {
        // The two corners of the box are plain arrays of doubles rather than handles, so they are
        // passed on without a cast.
        return PlaneSubsets::getBoundingBox(mk::in(plane), mk::in(subset), min, max, mk::Epsilon);
    });
}

MK_EXPORT int MKGetNearestSubplaneVertex3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, sMKPoint3* point,
                                          int* vertex)
{
    // The call below dereferences vertex to bind it, so null has to be turned away first, before
    // any handle is cast.
    if (!vertex)
        return -1;
    return mk::flat::truth([&] {
        const auto& support = mk::in(plane);
        const auto& region = mk::in(subset);
        // The point is cast with mk::out and so handed over as a writable object, unlike a and b
        // in MKGetNearestSubplaneEdge3; callers should allow for its being changed.
        return PlaneSubsets::nearestVertex(support, region, mk::out(point), *vertex, mk::Epsilon);
    });
}

MK_EXPORT int MKGetSubplaneEdge3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int index, sMKLine3* line,
                                 sMKLineSubset3* side)
{
    return mk::flat::status([&] {
        const auto& support = mk::in(plane);
        const auto& region = mk::in(subset);
        auto& outLine = mk::out(line);
        auto& outSide = mk::out(side);
        // All four handles are cast before getSide runs, so a bad one stops the call with neither
        // the line nor its subset written. The code of getSide is returned as it is.
        return PlaneSubsets::getSide(support, region, index, outLine, outSide, mk::Epsilon);
    });
}

MK_EXPORT int MKGetNearestSubplaneEdge3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, const sMKPoint3* a,
                                        const sMKPoint3* b, int* edge)
{
    // Null is refused here for the same reason as in MKGetNearestSubplaneVertex3: edge is
    // dereferenced in the call.
    if (!edge)
        return -1;
    return mk::flat::truth([&] {
        const auto& support = mk::in(plane);
        const auto& region = mk::in(subset);
        return PlaneSubsets::nearestSide(support, region, mk::in(a), mk::in(b), *edge, mk::Epsilon);
    });
}

MK_EXPORT int MKPickSubplaneElement3(const sMKPlane3* plane, const sMKPlaneSubset3* subset, int which,
                                     sMKPickingRay* ray, int* index)
{
    return mk::flat::status([&] {
        const auto& support = mk::in(plane);
        const auto& region = mk::in(subset);
        // The value 1 picks among the vertices and 2 among the sides. The ray and the index go on
        // as raw pointers, without a cast at this level.
        if (which == 1)
            return PlaneSubsets::pickVertex(support, region, ray, index, mk::Epsilon) ? 1 : 0;
        if (which == 2)
            return PlaneSubsets::pickSide(support, region, ray, index, mk::Epsilon) ? 1 : 0;
        // Any other kind gives -1, which a caller can tell from the 0 of a pick that found
        // nothing.
        return -1;
    });
}

MK_EXPORT int MKIsParameterInPlaneSubset3(const sMKPlaneParameter3* parameter, const sMKPlane3* plane,
                                          const sMKPlaneSubset3* subset)
{
    return mk::flat::truth([&] {
        // Cast in a statement of its own, the parameter is examined before the other two handles;
        // those are cast within one argument list, where C++ leaves the order open.
        const auto& at = mk::in(parameter);
        return PlaneSubsets::isParameterInside(at, mk::in(plane), mk::in(subset), mk::Epsilon);
    });
}

MK_EXPORT int MKProjectParameterOnPlaneSubset3(sMKPlaneParameter3* parameter, const sMKPlaneSubset3* subset,
                                               const sMKPlane3* plane)
{
    return mk::flat::truth([&] {
        // The parameter is both input and output: it is projected in place, so a caller who still
        // needs the old value must copy it beforehand.
        auto& at = mk::out(parameter);
        const auto& region = mk::in(subset);
        return PlaneSubsets::projectParameter(at, region, mk::in(plane), mk::Epsilon);
    });
}

MK_EXPORT int MKGetHalfPlaneByLineAndPoint3(const sMKLine3* line, const sMKPoint3* point, sMKPlane3* plane,
                                            sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const auto& bound = mk::in(line);
        const auto& side = mk::in(point);
        auto& out = mk::out(plane);
        auto& region = mk::out(subset);
        // Success is reported as the kind of region built, so the caller learns from one number
        // both that it worked and what the subset now holds; 0 means that no half-plane was found.
        return PlaneSubsets::halfPlaneByLineAndPoint(bound, side, out, region, mk::Epsilon) ? kMKSubplaneHalfPlane
                                                                                              : 0;
    });
}

MK_EXPORT int MKGetSectorByThreePoints3(const sMKPoint3* apex, const sMKPoint3* b, const sMKPoint3* c,
                                        sMKPlane3* plane, sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const auto& corner = mk::in(apex);
        const auto& first = mk::in(b);
        const auto& second = mk::in(c);
        auto& out = mk::out(plane);
        auto& region = mk::out(subset);
        // As with the half-plane, the bool becomes the kind of the region or 0. The apex is passed
        // first, and its place matters: b and c give the two sides.
        return PlaneSubsets::sectorByThreePoints(corner, first, second, out, region, mk::Epsilon) ? kMKSubplaneSector
                                                                                                      : 0;
    });
}

MK_EXPORT int MKGetTriangleByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* plane,
                                          sMKPlaneSubset3* subset, MKRegularPolygonSymbol* symbol)
{
    return mk::flat::status([&] {
        const auto& first = mk::in(a);
        const auto& second = mk::in(b);
        const auto& third = mk::in(c);
        auto& out = mk::out(plane);
        auto& region = mk::out(subset);
        // The symbol is a raw pointer passed on without a test here, whereas the points, the plane
        // and the subset are cast first.
        return PlaneSubsets::triangleByThreePoints(first, second, third, out, region, symbol, mk::Epsilon)
            ? kMKSubplaneTriangle
            : 0;
    });
}

MK_EXPORT int MKGetPolygonByNPoints3(int n, const sMKPoint3* const* points, sMKPlane3* plane, sMKPlaneSubset3* subset,
                                     MKRegularPolygonSymbol* symbol)
{
    return mk::flat::status([&] {
        // A negative n is refused before anything is cast. With n = 0 the loop below does nothing,
        // and polygonByNPoints is left to judge an empty list.
        if (n < 0)
            return -1;
        // Holds pointers to the caller's points, not copies, in the order given. A handle passed
        // twice therefore appears twice, and the points must stay alive until the construction
        // returns.
        std::vector<const mk::LinearSystems::Point3*> corners;
        for (int i = 0; i < n; ++i)
            corners.push_back(&mk::in(points[i]));
        auto& out = mk::out(plane);
        auto& region = mk::out(subset);
        // The result is passed through as it is, unlike that of the triangle, since the kind
        // depends on the points given.
        return PlaneSubsets::polygonByNPoints(n, corners.data(), out, region, symbol, mk::Epsilon);
    });
}

MK_EXPORT int MKGetRegularPolygonOnPlaneByCenterAndPoint3(const MKRegularPolygonSymbol* symbol,
                                                          const sMKPlane3* support, const sMKPoint3* center,
                                                          const sMKPoint3* vertex, sMKPlane3* plane,
                                                          sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        // Two planes are in play: support is the input on which the polygon is to lie, and plane
        // is the output that goes with the subset. Inputs are cast before outputs, so a bad input
        // stops the call before an output is touched.
        const auto& on = mk::in(support);
        const auto& centre = mk::in(center);
        const auto& corner = mk::in(vertex);
        auto& out = mk::out(plane);
        auto& region = mk::out(subset);
        return PlaneSubsets::regularPolygonOnPlaneByCenterAndPoint(symbol, on, centre, corner, out, region,
                                                                   mk::Epsilon);
    });
}

MK_EXPORT int MKGetRegularPolygonByAxisAndPoint3(const MKRegularPolygonSymbol* symbol, const sMKLine3* axis,
                                                 const sMKPoint3* vertex, sMKPlane3* plane, sMKPlaneSubset3* subset)
{
    return mk::flat::status([&] {
        const auto& around = mk::in(axis);
        const auto& corner = mk::in(vertex);
        auto& out = mk::out(plane);
        auto& region = mk::out(subset);
        // No support plane is asked for: the axis and the one vertex have to determine the plane,
        // which is an output alone. The symbol again goes on as a raw pointer, and the
        // construction's own code is returned.
        return PlaneSubsets::regularPolygonByAxisAndPoint(symbol, around, corner, out, region, mk::Epsilon);
    });
}
