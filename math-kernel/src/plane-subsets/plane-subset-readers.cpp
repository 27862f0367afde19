// What is read from a plane subset with its plane: measures, vertices and sides, the nearest of
// them, picking, and the position and projection of plane parameters.
#include <cmath>
#include <new>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "curves/parameters.h"
#include "linear/line3.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane-chart.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-area-processor.h"
#include "plane-subsets/plane-length-processor.h"
#include "plane-subsets/plane-subset-walks.h"
#include "plane-subsets/plane-subsets.h"
#include "processors/triangle-projection-processor.h"

namespace mk {

namespace {

using Processor = Triangulation::TriangulationProcessor;
using subset_walks::Position;

// Null stands for a negative index, one past the end and a slot with no triangulation alike, so
// callers need a single test. The pointer is borrowed from the subset and must not be kept once
// that slot is reset.
const Processor* faceTriangulation(const PolygonalSurfaceSubset& subset, int face)
{
    const auto f = static_cast<std::size_t>(face);
    return face >= 0 && f < subset.faceTriangulations.size() ? subset.faceTriangulations[f].get() : nullptr;
}

// The id of the polygon vertex whose record lies nearest to (u, v) in the chart of face 2, the
// first of equally near ones.
bool nearestVertexId(const PolygonalSurfaceSubset& subset, const double* uv, int& id, int precision)
{
    // The null pointer also means "nothing measured yet", so the starting distance of 0 is never
    // compared: the first accepted record sets both.
    const PolygonalSurfaceSubset::VertexRecord* best = nullptr;
    double bestDistance = 0;
    for (int i = 0; i < subset.vertexRecordCount; ++i) {
        const PolygonalSurfaceSubset::VertexRecord& record = subset.vertexRecords[i];
        if (record.type != 0 || record.face != 2)
            continue;
        const double distance = std::hypot(record.u - uv[0], record.v - uv[1]);
        // With distances 2, 1, 1 the second record is kept, since the third is not strictly less.
        if (!best || distance < bestDistance) {
            best = &record;
            bestDistance = distance;
        }
    }
    const Processor* face = faceTriangulation(subset, 2);
    if (!best || !face)
        return false;
    // A record holds chart coordinates but no id, so the id is read from the triangulation vertex
    // found at the same coordinates. When the lookup fails or finds no polygon vertex there, id
    // keeps the caller's value.
    const subset_walks::VertexLookup found = subset_walks::polygonVertexAt(*face, best->u, best->v, precision);
    if (!found.vertex)
        return false;
    id = found.vertex->id;
    return true;
}

} // namespace

// Replaces the triangulation in every slot, so pointers taken earlier through faceTriangulation
// must not be used afterwards. If an allocation fails, the slot stays null and the readers see
// that face as missing.
template <class R>
void PlaneSubsetsT<R>::setToFull(PolygonalSurfaceSubset& subset)
{
    for (auto& face : subset.faceTriangulations) {
        face.reset(new (std::nothrow) Processor(false));
        if (face)
            face->initialize(R(-1), R(-1), R(1), R(1), subset.precision);
    }
}

// The walk hands each inside triangle to the processor, which keeps the running sum together with
// its valid and infinite flags. These are read only after the walk has ended.
template <class R>
int PlaneSubsetsT<R>::area(const Plane3& plane, const PolygonalSurfaceSubset& subset, R& area, int precision)
{
    area = R(0);
    PlaneAreaProcessor sum(&plane, precision);
    subset_walks::processInsideTriangles(subset, sum);
    // Validity is tested before infinity, so a failed computation gives -1 even if an unbounded
    // part was also met. In both cases the caller's area stays 0.
    if (!sum.valid)
        return -1;
    if (sum.infinite)
        return 0;
    area = sum.area;
    return 1;
}

// Follows the same protocol as area, but sums over the border edges of all faces instead of the
// triangles. Edges between two inside triangles that are not border edges add nothing.
template <class R>
int PlaneSubsetsT<R>::perimeter(const Plane3& plane, const PolygonalSurfaceSubset& subset, R& length, int precision)
{
    length = R(0);
    PlaneLengthProcessor sum(&plane, precision);
    subset_walks::processBorderSegments(subset, sum);
    if (!sum.valid)
        return -1;
    if (sum.infinite)
        return 0;
    length = sum.length;
    return 1;
}

// For the polygon kinds every record counts as a vertex, whatever its type; for other regions only
// type 0 does. Records of types 0, 1, 0 therefore give 3 for a polygon and 2 otherwise.
template <class R>
int PlaneSubsetsT<R>::vertexCount(const PolygonalSurfaceSubset& subset)
{
    if (isPolygonKind(subset.subsetKind))
        return subset.vertexRecordCount;
    int count = 0;
    for (int i = 0; i < subset.vertexRecordCount; ++i)
        count += subset.vertexRecords[i].type == 0 ? 1 : 0;
    return count;
}

// A polygon's vertex is addressed by its record position, which equals its id; in any other region
// the two may differ, so the records are searched for the one whose triangulation vertex carries
// the id.
template <class R>
bool PlaneSubsetsT<R>::getVertex(const Plane3& plane, const PolygonalSurfaceSubset& subset, int index,
                                 Coordinates& vertex, int precision)
{
    const int n = subset.vertexRecordCount;
    if (isPolygonKind(subset.subsetKind)) {
        if (n <= 0)
            return false;
        // In C++ the remainder takes the sign of the dividend, hence the added n: with n = 5,
        // index -1 gives -1, then 4, then 4, and index 7 gives 2, then 7, then 2. The test above
        // keeps n from being 0 here.
        const PolygonalSurfaceSubset::VertexRecord& record = subset.vertexRecords[(index % n + n) % n];
        return plane.getPointOnSurface(record.face, record.u, record.v, vertex.data(), precision);
    }
    for (int i = 0; i < n; ++i) {
        const PolygonalSurfaceSubset::VertexRecord& record = subset.vertexRecords[i];
        if (record.type != 0)
            continue;
        const Processor* face = faceTriangulation(subset, record.face);
        if (!face)
            return false;
        // A type 0 record with no polygon vertex at its coordinates ends the search with false at
        // once; the records after it are not tried.
        const subset_walks::VertexLookup found = subset_walks::polygonVertexAt(*face, record.u, record.v, precision);
        if (!found.vertex)
            return false;
        if (found.vertex->id == index)
            return plane.getPointOnSurface(record.face, record.u, record.v, vertex.data(), precision);
    }
    return false;
}

template <class R>
bool PlaneSubsetsT<R>::getVertexCoordinates(const Plane3& plane, const PolygonalSurfaceSubset& subset, int n,
                                            std::vector<Coordinates>& points, int precision)
{
    // n counts records to look at, not vertices to return. An n of 0 is accepted and yields an
    // empty list, provided the record array exists.
    if (n < 0 || n > subset.vertexRecordCount || !subset.vertexRecords)
        return false;
    // The result is built aside and swapped in only at the end, so a failure part way leaves the
    // caller's points as they were.
    std::vector<Coordinates> list(static_cast<std::size_t>(n), Coordinates{});
    std::size_t filled = 0;
    for (int i = 0; i < n; ++i) {
        const PolygonalSurfaceSubset::VertexRecord& record = subset.vertexRecords[i];
        if (record.type != 0)
            continue;
        // Type 0 records are packed at the front, and the skipped ones leave zero entries at the
        // back. For n = 3 and types 0, 1, 0, entries 0 and 1 are filled and entry 2 stays zero.
        Coordinates& x = list[filled++];
        if (!plane.getPointOnSurface(record.face, record.u, record.v, x.data(), precision)
            || !BasicLinearAlgebraT<R>::hnormalize(4, x.data(), 1, precision))
            return false;
    }
    points.swap(list);
    return true;
}

// The box is taken over the vertices alone, in space coordinates. min and max must each have room
// for three values; they are not touched when there are no vertices or their coordinates cannot be
// had.
template <class R>
bool PlaneSubsetsT<R>::getBoundingBox(const Plane3& plane, const PolygonalSurfaceSubset& subset, R* min, R* max,
                                      int precision)
{
    std::vector<Coordinates> points;
    const int count = vertexCount(subset);
    if (count == 0 || !getVertexCoordinates(plane, subset, count, points, precision))
        return false;
    bool first = true;
    for (Coordinates& x : points) {
        // An entry that cannot be brought to weight 1 is left out, so it cannot stretch the box.
        if (!BasicLinearAlgebraT<R>::hnormalize(4, x.data(), 1, precision))
            continue;
        for (std::size_t i = 0; i < 3; ++i) {
            // The first usable point seeds both bounds, which is why the two comparisons can
            // exclude each other: a value below min cannot also be above max. For x values 3, 1, 5
            // the bounds go 3..3, 1..3, 1..5.
            if (first) {
                min[i] = max[i] = x[i];
            } else if (x[i] < min[i]) {
                min[i] = x[i];
            } else if (x[i] > max[i]) {
                max[i] = x[i];
            }
        }
        // Cleared only after all three axes; clearing it inside the inner loop would leave the y
        // and z bounds without a starting value.
        first = false;
    }
    return true;
}

template <class R>
bool PlaneSubsetsT<R>::nearestVertex(const Plane3& plane, const PolygonalSurfaceSubset& subset, const Point3& point,
                                     int& vertex, int precision)
{
    R x[4] = {point.x, point.y, point.z, point.w};
    R y[3];
    // After the division by the weight, y[0] and y[1] are the (u, v) that nearestVertexId compares
    // with the records. On failure vertex is not written.
    if (!LS::convertXToY(plane, x, y, precision) || !BasicLinearAlgebraT<R>::hnormalize(3, y, 1, precision))
        return false;
    vertex = -1;
    return nearestVertexId(subset, y, vertex, precision);
}

template <class R>
int PlaneSubsetsT<R>::getSide(const Plane3& plane, const PolygonalSurfaceSubset& subset, int index, Line3& line,
                              CurveSubset& side, int precision)
{
    // Unlike getVertex, this does not wrap the index: anything outside 0..n-1 gives 0. Only the
    // end vertex wraps, so that the last side closes the polygon; with n = 4, side 3 runs from
    // record 3 to record 0.
    const int n = subset.vertexRecordCount;
    if (!isPolygonKind(subset.subsetKind) || index < 0 || index >= n)
        return 0;
    const PolygonalSurfaceSubset::VertexRecord& from = subset.vertexRecords[index];
    const PolygonalSurfaceSubset::VertexRecord& to = subset.vertexRecords[(index + 1) % n];
    R a[4], b[4];
    // All records of a polygon lie on one face, so the face of the first end serves for both.
    if (!plane.getPointOnSurface(from.face, from.u, from.v, a, precision)
        || !plane.getPointOnSurface(from.face, to.u, to.v, b, precision))
        return 0;
    Point3 first, second;
    storePoint(a, first);
    storePoint(b, second);
    const int code = LS::sublineByTwoPoints(first, second, line, side, false, precision);
    // Negative codes are folded into 0, leaving callers a single value for an undefined side.
    return code < 0 ? 0 : code;
}

// Each point is reduced to its nearest vertex, and a side is found only when those two vertices
// are neighbours. Distances to the sides themselves are not measured.
template <class R>
bool PlaneSubsetsT<R>::nearestSide(const Plane3& plane, const PolygonalSurfaceSubset& subset, const Point3& a,
                                   const Point3& b, int& side, int precision)
{
    R y[2][3];
    int k = 0;
    for (const Point3* point : {&a, &b}) {
        R x[4] = {point->x, point->y, point->z, point->w};
        if (!LS::convertXToY(plane, x, y[k], precision) || !BasicLinearAlgebraT<R>::hnormalize(3, y[k], 1, precision))
            return false;
        ++k;
    }
    side = -1;
    int i = -1, j = -1;
    const int n = subset.vertexRecordCount;
    // The ids serve as polygon positions below, so both must lie in 0..n-1 before the modulo
    // tests; this also rules out n = 0.
    if (!nearestVertexId(subset, y[0], i, precision) || !nearestVertexId(subset, y[1], j, precision)
        || !isPolygonKind(subset.subsetKind) || i < 0 || i >= n || j < 0 || j >= n)
        return false;
    // A side bears the number of its first vertex, and a and b may come in either order. With n =
    // 5, the pairs (4, 0) and (0, 4) both give side 4, while (1, 3) gives none, as does one vertex
    // nearest to both points.
    if ((i + 1) % n == j)
        side = i;
    else if ((j + 1) % n == i)
        side = j;
    return side >= 0;
}

template <class R>
bool PlaneSubsetsT<R>::pickVertex(const Plane3& plane, const PolygonalSurfaceSubset& subset, sMKPickingRay* ray,
                                  int* index, int precision)
{
    if (index)
        *index = 0;
    if (!ray || !index)
        return false;
    const PolygonalSurfaceSubset::VertexRecord* candidate = nullptr;
    for (int i = 0; i < subset.vertexRecordCount; ++i) {
        const PolygonalSurfaceSubset::VertexRecord& record = subset.vertexRecords[i];
        if (record.type != 0)
            continue;
        R x[4];
        if (!plane.getPointOnSurface(record.face, record.u, record.v, x, precision))
            return false;
        Point3 vertex;
        storePoint(x, vertex);
        // A vertex at infinity, with weight zero within the precision, is never offered to the
        // ray. A later hit replaces an earlier one without any comparison here, so the choice
        // among several rests with pick and the state it keeps in the ray.
        if (!Traits::isZero(x[3], precision) && LS::pick(vertex, ray, precision))
            candidate = &record;
    }
    const Processor* face = candidate ? faceTriangulation(subset, candidate->face) : nullptr;
    if (!face)
        return false;
    // The caller receives the id of the triangulation vertex, not the position of the record that
    // was hit.
    const subset_walks::VertexLookup found = subset_walks::polygonVertexAt(*face, candidate->u, candidate->v, precision);
    if (found.failed)
        return false;
    if (found.vertex)
        *index = found.vertex->id;
    return true;
}

// Only face 2, where polygons lie, is searched. Every border edge is measured once, in the order
// of the edge list: the order only decides between equally near sides, and the subset, given
// for reading, is left without a mark.
template <class R>
bool PlaneSubsetsT<R>::pickSide(const Plane3& plane, const PolygonalSurfaceSubset& subset, sMKPickingRay* ray,
                                int* index, int precision)
{
    if (index)
        *index = -1;
    if (!ray || !index)
        return false;
    int f = 0;
    R u = R(0), v = R(0);
    // The plane is picked first to get the chart point under the ray; the sides are then compared
    // with that point rather than with the ray.
    if (!plane.pickPointOnSurface(ray, f, u, v, precision) || !isPolygonKind(subset.subsetKind))
        return false;
    R x[4];
    const Processor* face = faceTriangulation(subset, 2);
    if (!plane.getPointOnSurface(f, u, v, x, precision) || !BasicLinearAlgebraT<R>::hnormalize(4, x, 1, precision)
        || !face)
        return false;
    // This is the state the callback carries from edge to edge, starting with nothing found. It
    // needs the hit point in affine form, hence the normalization above.
    PolygonalSurfaceSubset::PickContext context{{x[0], x[1], x[2]}, &plane, 2, false, R(0), -1, precision};
    for (const Triangulation::DCEL_Edge* e = face->edgeList; e; e = e->next) {
        if (!Processor::isBorderEdge(e))
            continue;
        // An edge lacking an end makes the whole pick fail, even if an earlier edge had already
        // been found.
        if (!e->origin || !e->destination)
            return false;
        const Triangulation::BorderEdge border{{e->origin->u, e->origin->v},
                                               {e->destination->u, e->destination->v},
                                               e->origin->id,
                                               e->destination->id,
                                               e->id};
        // A false result stops the walk but does not discard the best edge so far; the test of
        // found below decides the outcome. The edge id can be returned as the side index because
        // all edges of side k carry id k.
        if (!PolygonalSurfaceSubset::pickBorderEdge(&border, &context))
            break;
    }
    if (!context.found)
        return false;
    *index = context.bestEdgeId;
    return true;
}

namespace {

// (face, u, v) of a plane parameter; false when it has none or its face is not the subset's.
template <class LS, class Plane3>
bool chartOf(const PointOnPlaneRep& parameter, const Plane3& plane, const PolygonalSurfaceSubset& subset,
             SurfaceParameter& at, int precision)
{
    // The steps must run in this order, since each reads what the one before wrote, and the face
    // can be checked only once at.face is set. The caller's at may be partly written when the
    // result is false.
    double y[3];
    return LS::convertTToY(plane, parameter.t, y, precision)
        && LS::convertYToPOnPlane(y, at.face, at.u, at.v, precision) && faceTriangulation(subset, at.face);
}

} // namespace

template <class R>
bool PlaneSubsetsT<R>::isParameterInside(const PointOnPlaneRep& parameter, const Plane3& plane,
                                         const PolygonalSurfaceSubset& subset, int precision)
{
    SurfaceParameter at;
    if (!chartOf<LS>(parameter, plane, subset, at, precision))
        return false;
    // A polygon's region lies on face 2 alone; a point at infinity goes to (0, 0) there.
    if (isPolygonKind(subset.subsetKind)) {
        // Going back through homogeneous coordinates gives a point charted on face 0 or 1 its
        // affine place on face 2: y = (1, 2, 4) becomes (0.25, 0.5). These values may lie beyond
        // [-1, 1]. The weight is tested first to avoid dividing by zero.
        R y[3];
        LS::convertPToYOnPlane(at.face, at.u, at.v, y, precision);
        const bool finite = !Traits::isZero(y[2], precision);
        at.face = 2;
        at.u = finite ? y[0] / y[2] : R(0);
        at.v = finite ? y[1] / y[2] : R(0);
    }
    const Processor* face = faceTriangulation(subset, at.face);
    // A failed location counts as not inside, so callers cannot tell it from a point that is truly
    // outside.
    return face && subset_walks::regionPosition(*face, at.u, at.v, precision) == Position::kInside;
}

// A point already in the region keeps its chart position; one outside is replaced by the nearest
// point met over the inside triangles of all faces. The parameter is written only in the last
// step, so the earlier returns leave it unchanged.
template <class R>
bool PlaneSubsetsT<R>::projectParameter(PointOnPlaneRep& parameter, const PolygonalSurfaceSubset& subset,
                                        const Plane3& plane, int precision)
{
    SurfaceParameter at;
    if (!chartOf<LS>(parameter, plane, subset, at, precision))
        return false;
    // The dereference relies on chartOf, which returns true only when this face has a
    // triangulation.
    const Position position = subset_walks::regionPosition(*faceTriangulation(subset, at.face), at.u, at.v, precision);
    if (position == Position::kFailed)
        return false;
    if (position == Position::kOutside) {
        R x[4];
        if (!plane.getPointOnSurface(at.face, at.u, at.v, x, precision)
            || !BasicLinearAlgebraT<R>::hnormalize(4, x, 1, precision))
            return false;
        // The processor works on at through its address, so the face may change along with u and
        // v, and the conversion below must read at after the walk.
        TriangleProjectionProcessor nearest(&plane, &at, x, precision);
        subset_walks::processInsideTriangles(subset, nearest);
    }
    R y[3];
    return LS::convertPToYOnPlane(at.face, at.u, at.v, y, precision)
        && LS::convertYToT(plane, y, parameter.t, precision);
}

// The member templates are defined in this source file, so other files can link only to the
// instantiations listed here. A new reader, or another scalar type, needs its own line.
template void PlaneSubsetsT<double>::setToFull(PolygonalSurfaceSubset&);
template int PlaneSubsetsT<double>::area(const Plane3&, const PolygonalSurfaceSubset&, double&, int);
template int PlaneSubsetsT<double>::perimeter(const Plane3&, const PolygonalSurfaceSubset&, double&, int);
template int PlaneSubsetsT<double>::vertexCount(const PolygonalSurfaceSubset&);
template bool PlaneSubsetsT<double>::getVertex(const Plane3&, const PolygonalSurfaceSubset&, int, Coordinates&, int);
template bool PlaneSubsetsT<double>::getVertexCoordinates(const Plane3&, const PolygonalSurfaceSubset&, int,
                                                          std::vector<Coordinates>&, int);
template bool PlaneSubsetsT<double>::getBoundingBox(const Plane3&, const PolygonalSurfaceSubset&, double*, double*,
                                                    int);
template bool PlaneSubsetsT<double>::nearestVertex(const Plane3&, const PolygonalSurfaceSubset&, const Point3&, int&,
                                                   int);
template int PlaneSubsetsT<double>::getSide(const Plane3&, const PolygonalSurfaceSubset&, int, Line3&, CurveSubset&,
                                            int);
template bool PlaneSubsetsT<double>::nearestSide(const Plane3&, const PolygonalSurfaceSubset&, const Point3&,
                                                 const Point3&, int&, int);
template bool PlaneSubsetsT<double>::pickVertex(const Plane3&, const PolygonalSurfaceSubset&, sMKPickingRay*, int*,
                                                int);
template bool PlaneSubsetsT<double>::pickSide(const Plane3&, const PolygonalSurfaceSubset&, sMKPickingRay*, int*, int);
template bool PlaneSubsetsT<double>::isParameterInside(const PointOnPlaneRep&, const Plane3&,
                                                       const PolygonalSurfaceSubset&, int);
template bool PlaneSubsetsT<double>::projectParameter(PointOnPlaneRep&, const PolygonalSurfaceSubset&, const Plane3&,
                                                      int);

} // namespace mk
