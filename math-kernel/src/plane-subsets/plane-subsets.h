// mk::PlaneSubsets: the regions a PlaneSubset3 holds and what is read from them. The
// constructions build polygons, triangles, regular and star polygons {p/q}, angular sectors and
// half-planes into a plane and its subset; the readers measure a region, give the vertices and
// sides of a polygon, find or pick them, and test and project plane parameters.
//
// A polygon's plane has P0 = (e1, 0), P1 = (e2, 0), P2 = (c, 1), so that its face 2 is the affine
// frame (u, v) ↦ c + u·e1 + v·e2; the polygon's vertices are records on that face, vertex k of
// the polygon being record k and the triangulation vertex with id k, side k the edges with id k.
#pragma once

#include <array>
#include <vector>

#include "kx3mk/mk-plane-subsets.h"
#include "linear/linear-systems.h"
#include "subsets/polygonal-surface-subset.h"

namespace mk {

class CurveSubset;
class PointOnPlaneRep;

template <class R>
struct PlaneSubsetsT {
    using LS = LinearSystemsT<R>;
    using Traits = RealTraits<R>;
    using Point3 = typename LS::Point3;
    using Line3 = typename LS::Line3;
    using Plane3 = typename LS::Plane3;
    using Coordinates = std::array<R, 4>;

    // The symbols {p/q} come from documents; a regular polygon of more vertices than this is
    // refused before anything is allocated for it.
    static constexpr int kLargestRegularPolygon = 1000;

    // Constructions (polygon-constructions.cpp, regular-polygons.cpp, sectors-and-half-planes.cpp).
    // They overwrite the plane first and may leave it and the subset partly written when they fail.

    // 0 undefined, else kMKSubplaneTriangle, kMKSubplaneConvexPolygon or kMKSubplanePolygon. The
    // symbol, when not null, is written only on success: the regular polygon recognised, or {0, 0}.
    static int polygonByNPoints(int n, Point3 const** points, Plane3& plane, PolygonalSurfaceSubset& subset,
                                MKRegularPolygonSymbol* symbol, int precision);
    static bool triangleByThreePoints(const Point3& a, const Point3& b, const Point3& c, Plane3& plane,
                                      PolygonalSurfaceSubset& subset, MKRegularPolygonSymbol* symbol, int precision);

    // p ≥ 3, q ≥ 1, p > 2q and p within kLargestRegularPolygon; a null symbol is not valid.
    static bool isValidSymbol(const MKRegularPolygonSymbol* symbol);
    // The polygon {p/q} of radius r centred on (0, 0) of face 2, vertex 0 at (r, 0).
    static bool getRegularPolygonTriangulation(const MKRegularPolygonSymbol* symbol, R const& r,
                                               PolygonalSurfaceSubset& subset, MKSubplaneTypes& type, int precision);
    // 0 undefined, else the kind. Counter-clockwise seen from the side the plane's normal points to.
    static int regularPolygonOnPlaneByCenterAndPoint(const MKRegularPolygonSymbol* symbol, const Plane3& support,
                                                     const Point3& centre, const Point3& vertex, Plane3& out,
                                                     PolygonalSurfaceSubset& subset, int precision);
    // 0 undefined, else the kind. Centred on the axis, counter-clockwise about its direction.
    static int regularPolygonByAxisAndPoint(const MKRegularPolygonSymbol* symbol, const Line3& axis,
                                            const Point3& vertex, Plane3& out, PolygonalSurfaceSubset& subset,
                                            int precision);
    // The convex angle at the apex between the rays towards b and c.
    static bool sectorByThreePoints(const Point3& apex, const Point3& b, const Point3& c, Plane3& out,
                                    PolygonalSurfaceSubset& subset, int precision);
    // The side of the line that holds the point.
    static bool halfPlaneByLineAndPoint(const Line3& line, const Point3& point, Plane3& out,
                                        PolygonalSurfaceSubset& subset, int precision);

    // Readers (plane-subset-readers.cpp).

    // Every face triangulated over [-1, 1]² again, all inside; kind and vertex records are kept.
    static void setToFull(PolygonalSurfaceSubset& subset);
    // 1 with the measure, 0 when the region is unbounded, -1 when a point cannot be computed;
    // the measure is set to 0 first.
    static int area(const Plane3& plane, const PolygonalSurfaceSubset& subset, R& area, int precision);
    static int perimeter(const Plane3& plane, const PolygonalSurfaceSubset& subset, R& length, int precision);

    static int vertexCount(const PolygonalSurfaceSubset& subset);
    // The vertex as getPointOnSurface gives it, not divided by its weight. A polygon's index is
    // taken modulo the number of vertices; any other region's vertices go by their ids.
    static bool getVertex(const Plane3& plane, const PolygonalSurfaceSubset& subset, int index, Coordinates& vertex,
                          int precision);
    // The first n records as affine points (weight 1); records of another type leave zeros.
    static bool getVertexCoordinates(const Plane3& plane, const PolygonalSurfaceSubset& subset, int n,
                                     std::vector<Coordinates>& points, int precision);
    static bool getBoundingBox(const Plane3& plane, const PolygonalSurfaceSubset& subset, R* min, R* max,
                               int precision);
    // The vertex nearest to the point in the chart of face 2; vertex is set to -1 once the point
    // was converted.
    static bool nearestVertex(const Plane3& plane, const PolygonalSurfaceSubset& subset, const Point3& point,
                              int& vertex, int precision);
    // The segment code of sublineByTwoPoints (2, or 1 for a side of no length), or 0.
    static int getSide(const Plane3& plane, const PolygonalSurfaceSubset& subset, int index, Line3& line,
                       CurveSubset& side, int precision);
    // The side whose ends are the vertices nearest to a and to b; side is set to -1 once both
    // points were converted.
    static bool nearestSide(const Plane3& plane, const PolygonalSurfaceSubset& subset, const Point3& a,
                            const Point3& b, int& side, int precision);
    // Picking writes 0 (vertex) or -1 (side) to a non-null index first, and may lower the ray's
    // distance even when it finds nothing.
    static bool pickVertex(const Plane3& plane, const PolygonalSurfaceSubset& subset, sMKPickingRay* ray, int* index,
                           int precision);
    static bool pickSide(const Plane3& plane, const PolygonalSurfaceSubset& subset, sMKPickingRay* ray, int* index,
                         int precision);
    // Inside or on the border.
    static bool isParameterInside(const PointOnPlaneRep& parameter, const Plane3& plane,
                                  const PolygonalSurfaceSubset& subset, int precision);
    // Moves the parameter to the nearest point of the region when it lies outside.
    static bool projectParameter(PointOnPlaneRep& parameter, const PolygonalSurfaceSubset& subset,
                                 const Plane3& plane, int precision);

    // Triangles, convex and other polygons: the kinds whose vertex records are the polygon's.
    static bool isPolygonKind(int kind) { return kind >= kMKSubplaneTriangle && kind <= kMKSubplanePolygon; }
    // Steps shared by the polygon constructions (polygon-constructions.cpp).
    // Empties faces 0 and 1 of a polygon's subset by a cut beyond their squares.
    static bool emptyOuterFaces(PolygonalSurfaceSubset& subset, int precision);
    // P0 = (e1, 0), P1 = (e2, 0), P2 = (c, 1), updated from the points.
    static bool writeFramePlane(const R* c, const R* e1, const R* e2, Plane3& plane, int precision);
    // The regular polygon with centre c and first vertex v in the plane of unit normal n, framed
    // by e1 from c towards v and e2 = n × e1; 0 when v is the centre.
    static int regularPolygonInFrame(const MKRegularPolygonSymbol* symbol, const R* c, const R* v, const R* n,
                                     Plane3& out, PolygonalSurfaceSubset& subset, int precision);
    // Room for n vertex records, none in use.
    static void reserveVertexRecords(PolygonalSurfaceSubset& subset, int n);
    // The polygon side from a to b as a region border with the id of a; both ends become polygon
    // vertices and keep an id they already had. insertEdge's result; -1 when a and b coincide.
    static int insertPolygonSide(Triangulation::TriangulationProcessor& triangulation, R const* a, R const* b,
                                 int firstId, int secondId, int precision);
};

using PlaneSubsets = PlaneSubsetsT<double>;

} // namespace mk
