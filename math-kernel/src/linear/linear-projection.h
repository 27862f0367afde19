// The point of a line or plane, or of a subset of one, nearest to a given point: the foot of
// the perpendicular, moved to the nearest point of the subset when it falls outside.
#pragma once

#include "curves/parameters.h"
#include "linear/line-chart.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"
#include "linear/linear-measures.h"
#include "linear/plane-chart.h"
#include "processors/edge-interval-projection-processor.h"
#include "processors/triangle-projection-processor.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"

namespace mk {

namespace projection {

using Processor = Triangulation::TriangulationProcessor;
using Edge = Triangulation::DCEL_Edge;
using Face = Triangulation::DCEL_Face;
using Vertex = Triangulation::DCEL_Vertex;
using Location = Triangulation::PointLocation;

// A null face, the open side of an outer edge, counts as outside. Comparing with the whole mask
// demands every bit of kInside; a test against zero would accept one bit out of several.
inline bool isInside(const Face* face)
{
    return face && (face->flags & Triangulation::kInside) == Triangulation::kInside;
}

inline bool isRegionBorder(const Edge* edge)
{
    return (edge->flags & Triangulation::kRegionBorder) != 0;
}

// A point on an edge belongs to the region when the edge bounds it, or when the triangles on
// both sides agree that it lies within.
inline bool isEdgeInside(const Edge* edge)
{
    // The count runs from 0 to 2. The tests below go in order, so a region border wins over both
    // cut-channel flags, and kCutChannel1 wins over kCutChannel0.
    const int inside = (isInside(edge->leftFace) ? 1 : 0) + (isInside(edge->rightFace) ? 1 : 0);
    if (isRegionBorder(edge))
        return true;
    if (edge->flags & Triangulation::kCutChannel1)
        return inside == 1;
    if (edge->flags & Triangulation::kCutChannel0)
        return false;
    // A plain edge needs both sides inside, so an edge with a null face on one side can reach at
    // most 1 and is outside.
    return inside == 2;
}

// A vertex belongs to the region when every triangle around it does, or when some does and the
// vertex is a corner of the polygon or the end of a region border. -1 when the ring around it
// cannot be walked within limit edges (the triangulation's ringLimit) or holds no triangle.
inline int isVertexInside(const Vertex* vertex, long limit)
{
    const Edge* first = vertex->edge;
    if (!first)
        return -1;
    // Faces are counted once per edge that touches them, so a triangle at the vertex is normally
    // met twice, from its two edges there. Both totals grow alike and the comparisons still hold:
    // four triangles with two inside give 8 and 4.
    int triangles = 0, inside = 0;
    bool border = false;
    const Edge* edge = first;
    for (int step = 0;; ++step) {
        // Ends the walk when the links are broken: a ring that never returns to its first edge
        // runs into the limit, and an edge that does not touch the vertex shows the walk has left
        // it.
        if (step >= limit || (edge->origin != vertex && edge->destination != vertex))
            return -1;
        for (const Face* face : {edge->leftFace, edge->rightFace})
            if (face) {
                ++triangles;
                inside += isInside(face) ? 1 : 0;
            }
        border = border || isRegionBorder(edge);
        edge = Triangulation::nextAround(edge, vertex);
        if (!edge)
            return -1;
        if (edge == first)
            break;
    }
    if (triangles == 0)
        return -1;
    if (inside == triangles)
        return 1;
    // Reached when not all triangles are inside. A mixed ring counts only with a border edge or a
    // polygon corner; a ring with none inside gives 0 even then.
    return inside > 0 && (border || (vertex->flags & Triangulation::kPolygonVertex)) ? 1 : 0;
}

// 1 inside the subset's region, 0 outside it or outside the triangulation, -1 when the
// triangulation cannot be walked.
inline int locateInRegion(const Processor& triangulation, double u, double v, int precision)
{
    const Location where = triangulation.locatePoint(u, v, precision);
    switch (where.kind) {
    case Location::kInFace:
        return isInside(where.face) ? 1 : 0;
    case Location::kOnEdge:
        return isEdgeInside(where.edge) ? 1 : 0;
    case Location::kAtVertex:
        return isVertexInside(where.vertex, triangulation.ringLimit());
    case Location::kOutside:
        return 0;
    default:
        return -1;
    }
}

// The triangle callback has a single void* for its context, so the processor and the face number
// travel together in this struct.
struct FaceTriangles {
    TriangleProcessor* processor;
    int face;
};

inline bool handTriangle(Triangle const* triangle, void* context)
{
    // The cast is unchecked: context must point to a FaceTriangles that is still alive during the
    // call.
    auto* faceTriangles = static_cast<FaceTriangles*>(context);
    faceTriangles->processor->process3(triangle, faceData(faceTriangles->face));
    return true;
}

} // namespace projection

template <class R>
bool LinearSystemsT<R>::projectPointOnLine(const Point3& point, const Line3& line, const CurveSubset* subset,
                                           Point3& out, R& distance, int precision)
{
    // A point at infinity has no distance, and a line whose spanning points are both at infinity
    // has no finite foot.
    if (Traits::isZero(point.w, precision)
        || (Traits::isZero(line.points[0][3], precision) && Traits::isZero(line.points[1][3], precision)))
        return false;
    Plane3 perpendicular;
    // The foot is where the line meets the plane through the point perpendicular to it. For the x
    // axis and the point (3, 4, 0), that is the plane x = 3 and the foot (3, 0, 0), at distance 4.
    // From here on out is already written, even if a later step answers false.
    if (!perpendicularPlane(line, point, perpendicular, precision)
        || !pointByLineAndPlane(line, perpendicular, out, precision))
        return false;
    if (!subset)
        return LinearSystemsT<R>::distance(point, out, distance, precision);

    R x[4] = {out.x, out.y, out.z, out.w};
    R y[2];
    CurveParameter parameter;
    // Weights become a chart parameter: Y = (2, 1) is edge 0 with t = 0.5, and Y = (-1, 2) is edge
    // 1 with t = 0.5, since edge 1 means (-t, 1).
    if (!convertXToY(line, x, y, precision) || !convertYToPOnLine(y, parameter.edge, parameter.t, precision))
        return false;
    const auto edge = static_cast<std::size_t>(parameter.edge);
    // The bound is tested first, so an edge without a tree counts as outside instead of being read
    // past the end.
    const bool inside = edge < subset->trees.size() && subset->trees[edge]->getPointPosition(parameter.t, precision) > 0;
    if (!inside) {
        EdgeIntervalProjectionProcessor nearest(&line, &parameter, 4, precision);
        // The target is the foot, not the given point. By Pythagoras both rank points of the line
        // alike: with the point 4 away from the line, candidates 1 and 3 from the foot are √17 and
        // 5 from the point. It must be computed before the segments are walked, while parameter
        // still names the foot.
        if (!line.getPointOnCurve(parameter.edge, parameter.t, nearest.target, precision)
            || !BasicLinearAlgebraT<R>::hnormalize(4, nearest.target, 1, precision))
            return false;
        nearest.active = true;
        for (std::size_t e = 0; e < subset->trees.size(); ++e)
            subset->trees[e]->getSegments(nearest, static_cast<int>(e));
        if (!nearest.first) {
            if (!line.getPointOnCurve(parameter.edge, parameter.t, x, precision))
                return false;
            out.x = x[0];
            out.y = x[1];
            out.z = x[2];
            out.w = x[3];
        }
    }
    // Measured from the original point, so the result includes the offset from the line as well as
    // any move along it.
    return LinearSystemsT<R>::distance(point, out, distance, precision);
}

template <class R>
bool LinearSystemsT<R>::projectPointOnPlane(const Point3& point, const Plane3& plane,
                                            const PolygonalSurfaceSubset* subset, Point3& out, R& distance,
                                            int precision)
{
    if (Traits::isZero(point.w, precision)
        || (Traits::isZero(plane.points[0][3], precision) && Traits::isZero(plane.points[1][3], precision)
            && Traits::isZero(plane.points[2][3], precision)))
        return false;
    Point3 normal;
    Line3 perpendicular;
    // The normal direction is taken as a point at infinity, so joining it to the point gives the
    // perpendicular line. For the plane z = 0 and the point (1, 2, 5), the foot is (1, 2, 0), at
    // distance 5.
    if (!polarPointAtInfinity(plane, normal, precision) || !lineByTwoPoints(normal, point, perpendicular, precision)
        || !pointByLineAndPlane(perpendicular, plane, out, precision))
        return false;
    if (!subset)
        return LinearSystemsT<R>::distance(point, out, distance, precision);

    R x[4] = {out.x, out.y, out.z, out.w};
    R y[3];
    SurfaceParameter parameter;
    // The largest weight picks the face: Y = (1, 4, 2) divides to (0.25, 1, 0.5), which is face 1
    // with u = 0.5 and v = 0.25.
    if (!convertXToY(plane, x, y, precision)
        || !convertYToPOnPlane(y, parameter.face, parameter.u, parameter.v, precision))
        return false;
    const auto face = static_cast<std::size_t>(parameter.face);
    if (face >= subset->faceTriangulations.size() || !subset->faceTriangulations[face])
        return false;
    const int where = projection::locateInRegion(*subset->faceTriangulations[face], parameter.u, parameter.v, precision);
    // Negative means the triangulation could not be walked, which is a failure and must not be
    // taken for 0, the answer for a point outside the region.
    if (where < 0)
        return false;
    if (where == 0) {
        R target[4];
        // As with lines, the search measures from the foot: within the plane, the point nearest to
        // the foot is also nearest to the given point.
        if (!plane.getPointOnSurface(parameter.face, parameter.u, parameter.v, target, precision)
            || !BasicLinearAlgebraT<R>::hnormalize(4, target, 1, precision))
            return false;
        TriangleProjectionProcessor nearest(&plane, &parameter, target, precision);
        for (std::size_t f = 0; f < subset->faceTriangulations.size(); ++f) {
            if (!subset->faceTriangulations[f])
                continue;
            // The context is a local of this iteration and carries its face number, while nearest
            // is shared by all faces so that candidates compete across them.
            projection::FaceTriangles context{&nearest, static_cast<int>(f)};
            subset->faceTriangulations[f]->processTriangles(projection::handTriangle, &context);
        }
    }
    // Evaluated for inside points too; there parameter is unchanged and gives the foot again, up
    // to scale.
    if (!plane.getPointOnSurface(parameter.face, parameter.u, parameter.v, x, precision))
        return false;
    out.x = x[0];
    out.y = x[1];
    out.z = x[2];
    out.w = x[3];
    return LinearSystemsT<R>::distance(point, out, distance, precision);
}

} // namespace mk
