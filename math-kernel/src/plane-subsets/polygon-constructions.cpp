// A polygon through n points of space: its plane, written so that face 2 is an affine frame of
// the polygon, and the region the even-odd rule fills, with the triangle, convex and regular
// cases recognised.
#include <cmath>
#include <utility>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-subsets.h"
#include "triangulation/triangulation.h"

namespace mk {

namespace {

using Processor = Triangulation::TriangulationProcessor;
using Edge = Triangulation::DCEL_Edge;
using Vertex = Triangulation::DCEL_Vertex;

// Turns n homogeneous points into a frame (c; e1, e2), the plane it spans and a triangulated
// region in face 2 of the subset. polygonByNPoints averages the points to c, builds the axes,
// reduces each point to (u, v), empties faces 0 and 1, and inserts the sides as borders before the
// inside zones are computed. Only then are the finished edges and the (u, v) lists examined for
// convexity and regularity. The member helpers ahead of it also serve the regular polygons. A
// failed call may already have changed the plane and the subset.
constexpr int kPolygonEdge = Triangulation::kRegionBorder | Triangulation::kFormerBorder;

// The number of polygon edges around the vertex, and one of them other than start; -1 when the
// ring around the vertex does not close.
int polygonEdgesAround(const Vertex* vertex, Edge* start, Edge*& other, long limit)
{
    int count = 0;
    other = nullptr;
    Edge* edge = start;
    // The limit ends a walk that never comes back to start, so broken links cannot loop forever.
    for (long step = 0; step < limit; ++step) {
        if (edge->flags & kPolygonEdge) {
            ++count;
            if (edge != start && !other)
                other = edge;
        }
        edge = Triangulation::nextAround(edge, vertex);
        if (!edge || edge == start)
            return count;
    }
    return -1;
}

// The polygon's edges form one cycle in which every vertex has two of them: crossing edges,
// split where they cross, give a vertex four.
bool edgesFormOneCycle(Processor& triangulation)
{
    int edgeCount = 0;
    Edge* first = nullptr;
    for (Edge* e = triangulation.edgeList; e; e = e->next) {
        // A stale mark would make an unvisited edge look visited in the closing pass.
        e->flags &= ~Triangulation::kMark;
        ++edgeCount;
        if (!first && (e->flags & kPolygonEdge))
            first = e;
    }
    if (!first)
        return false;
    bool cycle = true;
    Edge* current = first;
    const Vertex* vertex = first->origin;
    // Each round enters a vertex by current and leaves by its only other polygon edge; the count
    // of 2 makes that choice unique. More steps than edges means the walk is circling without
    // meeting first again.
    for (int steps = 0; cycle; ++steps) {
        current->flags |= Triangulation::kMark;
        Edge* next = nullptr;
        if (!vertex || steps > edgeCount || polygonEdgesAround(vertex, current, next, triangulation.ringLimit()) != 2 || !next) {
            cycle = false;
            break;
        }
        vertex = Triangulation::otherEnd(next, vertex);
        current = next;
        if (current == first)
            break;
    }
    for (Edge* e = triangulation.edgeList; e; e = e->next) {
        // A polygon edge the walk did not reach belongs to another cycle, so two disjoint loops
        // fail here although each of their vertices has two edges.
        if ((e->flags & kPolygonEdge) && !(e->flags & Triangulation::kMark))
            cycle = false;
        e->flags &= ~Triangulation::kMark;
    }
    return cycle;
}

// Compares the signs of the cross products of the sides before and after each vertex. For the
// square (0,0), (1,0), (1,1), (0,1) the turn at (1,0) is 1·1 − 0·0 = 1, and the others agree. A
// pentagram passes as well, so the answer means convex only together with edgesFormOneCycle.
template <class R>
bool turnsOneWay(const std::vector<R>& u, const std::vector<R>& v, int precision)
{
    const int n = static_cast<int>(u.size());
    int sign = 0;
    for (int k = 1; k <= n; ++k) {
        const int i = k % n, before = (i + n - 1) % n, after = (i + 1) % n;
        const R turn = (u[i] - u[before]) * (v[after] - v[i]) - (v[i] - v[before]) * (u[after] - u[i]);
        const int s = RealTraits<R>::sign(turn, precision);
        // Straight angles and repeated points give a zero turn and decide nothing.
        if (s == 0)
            continue;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// {n, k} when the vertices lie on a circle about the origin, each k steps of 2π/n after the one
// before; {0, 0} otherwise.
template <class R>
MKRegularPolygonSymbol recogniseRegularPolygon(const std::vector<R>& u, const std::vector<R>& v, int precision)
{
    using Traits = RealTraits<R>;
    // Testing about the origin works because u and v are measured from the mean of the vertices,
    // which is the centre of a regular polygon.
    const int n = static_cast<int>(u.size());
    const R a0 = std::atan2(v[0], u[0]);
    R delta = std::atan2(v[1], u[1]) - a0;
    if (delta < R(0))
        delta += Traits::TWO_PI;
    // r is the first step in units of 2π/n. A pentagon run clockwise has delta = 288° and sigma =
    // 72°, so r = 4, and the final return folds k = 4 into {5, 1}.
    const R sigma = Traits::TWO_PI / R(n);
    const R r = delta / sigma;
    // delta lies in [0, 2π], so r and its rounding stay within [0, n].
    const int k = static_cast<int>(std::floor(r + R(0.5)));
    // k = 0 or n puts the first two vertices in the same direction. The 0.01 is only a coarse
    // filter on the angle; the loop below checks every position to the given precision.
    if (k <= 0 || k >= n || std::fabs(r - R(k)) > R(0.01))
        return {0, 0};
    const R radius = std::sqrt(u[0] * u[0] + v[0] * v[0]);
    R theta = a0;
    for (int j = 0; j < n; ++j) {
        const R du = radius * std::cos(theta) - u[j];
        const R dv = radius * std::sin(theta) - v[j];
        if (!Traits::isZero(std::sqrt(du * du + dv * dv), precision))
            return {0, 0};
        theta += R(k) * sigma;
    }
    return 2 * k <= n ? MKRegularPolygonSymbol{n, k} : MKRegularPolygonSymbol{n, n - k};
}

} // namespace

// Callers append records without a bounds check, so this must run first with the full number of
// vertices. The array only grows, and the new one is filled before the old one is deleted; the
// count restarts at 0 either way.
template <class R>
void PlaneSubsetsT<R>::reserveVertexRecords(PolygonalSurfaceSubset& subset, int n)
{
    if (subset.vertexRecordCapacity < n) {
        auto* records = new PolygonalSurfaceSubset::VertexRecord[n];
        for (int i = 0; i < n; ++i)
            records[i] = i < subset.vertexRecordCount ? subset.vertexRecords[i] : PolygonalSurfaceSubset::kFreshRecord;
        delete[] subset.vertexRecords;
        subset.vertexRecords = records;
        subset.vertexRecordCapacity = n;
    }
    subset.vertexRecordCount = 0;
}

// With e1 and e2 as points of weight 0 and c of weight 1, the combination u·P0 + v·P1 + P2 is the
// affine point c + u·e1 + v·e2. Face 2, where the third weight is 1, therefore has (u, v) as its
// chart coordinates.
template <class R>
bool PlaneSubsetsT<R>::writeFramePlane(const R* c, const R* e1, const R* e2, Plane3& plane, int precision)
{
    for (int j = 0; j < 3; ++j) {
        plane.points[0][j] = e1[j];
        plane.points[1][j] = e2[j];
        plane.points[2][j] = c[j];
    }
    plane.points[0][3] = plane.points[1][3] = R(0);
    plane.points[2][3] = R(1);
    return plane.update(LS::kUpdateFromPoints, precision);
}

// Inserts both ends, then the border between them, and hands back the result of insertEdge. A
// vertex takes an id only while its own is negative, so a corner shared by two sides keeps the
// first id it was given.
template <class R>
int PlaneSubsetsT<R>::insertPolygonSide(Processor& triangulation, R const* a, R const* b, int firstId, int secondId,
                                        int precision)
{
    Vertex* first = nullptr;
    Vertex* second = nullptr;
    if (triangulation.insertVertex(a[0], a[1], &first, precision) == 1)
        triangulation.insertVertex(b[0], b[1], &second, precision);
    for (auto [vertex, id] : {std::pair{first, firstId}, std::pair{second, secondId}}) {
        if (!vertex)
            continue;
        vertex->flags |= Triangulation::kPolygonVertex;
        if (vertex->id < 0)
            vertex->id = id;
    }
    return triangulation.insertEdge(first, second, Triangulation::kRegionBorder, firstId, nullptr, 0, precision);
}

// A polygon of finite points lies wholly in face 2, so faces 0 and 1 must contribute nothing.
// Success also guarantees that faceTriangulations has an index 2, which the callers rely on.
template <class R>
bool PlaneSubsetsT<R>::emptyOuterFaces(PolygonalSurfaceSubset& subset, int precision)
{
    if (subset.topology->faceCount < 3 || subset.faceTriangulations.size() < 3)
        return false;
    for (int f = 0; f < 2; ++f) {
        Processor* face = subset.faceTriangulations[static_cast<std::size_t>(f)].get();
        if (!face)
            return false;
        // The form 0·u + 0·v − 1 is −1 at every chart point, so the whole face falls on one side
        // of the cut.
        R ua, va, ub, vb;
        if (Triangulation::P2_AlgebraicLine2EndPoints(R(0), R(0), R(-1), face->umax, ua, va, ub, vb, precision) != 1
            || face->processHalfSpace(ua, va, ub, vb, Triangulation::kChannel1, nullptr, precision) != 1)
            return false;
    }
    return true;
}

// Returns the recognised kind, or 0 when a point is at infinity, the points are collinear or the
// triangulation fails. points must hold n valid pointers; symbol may be null and is written only
// once the region is complete.
template <class R>
int PlaneSubsetsT<R>::polygonByNPoints(int n, Point3 const** points, Plane3& plane, PolygonalSurfaceSubset& subset,
                                       MKRegularPolygonSymbol* symbol, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (n < 3)
        return 0;
    const auto count = static_cast<std::size_t>(n);
    // pproject3 rewrites the points it is given.
    std::vector<R> P(4 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const Point3& point = *points[i];
        R* x = &P[4 * i];
        x[0] = point.x;
        x[1] = point.y;
        x[2] = point.z;
        x[3] = point.w;
    }
    std::vector<R> projected(P);
    R centre[3], axis1[3], axis2[3];
    if (BLA::pproject3(n, projected.data(), 4, centre, axis1, axis2, precision) != 1)
        return 0;

    // The sum is meaningful only after hnormalize has brought each point to weight 1. Corners
    // (0,0), (4,0), (4,2), (0,2) give the mean (2,1).
    R c[3] = {R(0), R(0), R(0)};
    for (std::size_t i = 0; i < count; ++i) {
        if (!BLA::hnormalize(4, &P[4 * i], 1, precision))
            return 0;
        for (int j = 0; j < 3; ++j)
            c[j] += P[4 * i + static_cast<std::size_t>(j)];
    }
    for (R& x : c)
        x /= R(n);
    auto offset = [&](std::size_t i, R* d) {
        for (int j = 0; j < 3; ++j)
            d[j] = P[4 * i + static_cast<std::size_t>(j)] - c[j];
    };

    // e1 points from c to the first point distinct from c. The search stops before the last point,
    // because a later one is still needed for the second direction.
    R e1[3], e2[3];
    std::size_t k = 0;
    for (;; ++k) {
        if (k + 1 >= count)
            return 0;
        offset(k, e1);
        if (BLA::normalize(3, e1, 1, precision))
            break;
    }
    // Looks for the first later point off the line through c along e1. N is normal to both
    // directions, and N × e1 is a unit vector on that point's side, so its v is positive. If no
    // such point exists, all the points are collinear.
    bool framed = false;
    for (std::size_t j = k + 1; j < count && !framed; ++j) {
        R d[3], N[3];
        offset(j, d);
        if (!BLA::normalize(3, d, 1, precision))
            continue;
        BLA::cross3(e1, 1, d, 1, N, 1);
        if (!BLA::normalize(3, N, 1, precision))
            continue;
        BLA::cross3(N, 1, e1, 1, e2, 1);
        framed = true;
    }
    if (!framed)
        return 0;

    // Points slightly off the plane are projected onto the plane through c spanned by e1, e2.
    std::vector<R> u(count), v(count);
    for (std::size_t i = 0; i < count; ++i) {
        R d[3];
        offset(i, d);
        u[i] = d[0] * e1[0] + d[1] * e1[1] + d[2] * e1[2];
        v[i] = d[0] * e2[0] + d[1] * e2[1] + d[2] * e2[2];
    }

    if (!writeFramePlane(c, e1, e2, plane, precision))
        return 0;
    // Two spanning points at infinity leave the normal's sign undecided by the update.
    R normal[3];
    // Negating all four coefficients keeps the same plane but turns its normal to agree with e1 ×
    // e2.
    BLA::cross3(e1, 1, e2, 1, normal, 1);
    const R* abc = plane.coefficients;
    if (Traits::sign(normal[0] * abc[0] + normal[1] * abc[1] + normal[2] * abc[2], precision) < 0)
        for (R& coefficient : plane.coefficients)
            coefficient = -coefficient;

    // The margin of 1 around the extremes keeps every vertex strictly inside the face's box: u
    // from −2 to 2 gives −3 to 3.
    R umin = u[0], umax = u[0], vmin = v[0], vmax = v[0];
    for (std::size_t i = 1; i < count; ++i) {
        umin = std::fmin(umin, u[i]);
        umax = std::fmax(umax, u[i]);
        vmin = std::fmin(vmin, v[i]);
        vmax = std::fmax(vmax, v[i]);
    }
    if (!emptyOuterFaces(subset, precision))
        return 0;
    Processor* face = subset.faceTriangulations[2].get();
    if (!face || face->initialize(umin - 1, vmin - 1, umax + 1, vmax + 1, precision) != 1)
        return 0;

    subset.subsetKind = kMKSubplanePolygon;
    reserveVertexRecords(subset, n);
    int inserted = 0;
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(next);
        const R from[2] = {u[a], v[a]};
        const R to[2] = {u[b], v[b]};
        // A point repeated after itself falls on the same vertex: that side is left out.
        const int result = insertPolygonSide(*face, from, to, i, next, precision);
        // −1 marks a skipped side and is tolerated; any other result except 1 aborts. The record
        // below is written even for a skipped side, so record i always belongs to input point i.
        if (result == 1)
            ++inserted;
        else if (result != -1)
            return 0;
        subset.vertexRecords[subset.vertexRecordCount++] = {0, 2, u[a], v[a]};
    }
    // Zones depend on the complete set of borders, so they are computed after the last side.
    if (inserted < 2 || !face->computeInsideZones())
        return 0;

    // Both tests are needed: the pentagram turns one way at all five points, but its crossings
    // give vertices with four polygon edges. Three non-collinear points need neither test.
    const bool convex = n == 3 || (edgesFormOneCycle(*face) && turnsOneWay(u, v, precision));
    if (symbol)
        *symbol = recogniseRegularPolygon(u, v, precision);
    if (n == 3)
        return kMKSubplaneTriangle;
    return convex ? kMKSubplaneConvexPolygon : kMKSubplanePolygon;
}

// Collinear corners or a corner at infinity give false, through the zero returned by
// polygonByNPoints.
template <class R>
bool PlaneSubsetsT<R>::triangleByThreePoints(const Point3& a, const Point3& b, const Point3& c, Plane3& plane,
                                             PolygonalSurfaceSubset& subset, MKRegularPolygonSymbol* symbol,
                                             int precision)
{
    Point3 const* corners[3] = {&a, &b, &c};
    return polygonByNPoints(3, corners, plane, subset, symbol, precision) != 0;
}

// The template bodies live in this source file, so other sources can link only to the
// instantiations listed here; another scalar type needs its own list.
template void PlaneSubsetsT<double>::reserveVertexRecords(PolygonalSurfaceSubset&, int);
template bool PlaneSubsetsT<double>::writeFramePlane(const double*, const double*, const double*, Plane3&, int);
template int PlaneSubsetsT<double>::insertPolygonSide(Processor&, double const*, double const*, int, int, int);
template bool PlaneSubsetsT<double>::emptyOuterFaces(PolygonalSurfaceSubset&, int);
template int PlaneSubsetsT<double>::polygonByNPoints(int, Point3 const**, Plane3&, PolygonalSurfaceSubset&,
                                                     MKRegularPolygonSymbol*, int);
template bool PlaneSubsetsT<double>::triangleByThreePoints(const Point3&, const Point3&, const Point3&, Plane3&,
                                                           PolygonalSurfaceSubset&, MKRegularPolygonSymbol*, int);

} // namespace mk
