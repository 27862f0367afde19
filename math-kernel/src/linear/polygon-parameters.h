// Points of a convex polygon subset by fan sector around the centroid of its vertices.
#pragma once

#include <array>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "linear/plane3.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"
#include "subsets/polygonal-surface-subset.h"

namespace mk {

namespace polygon_parameters {

// The subset kinds whose vertex records hold a convex polygon.
inline bool isPolygonKind(int kind)
{
    // Both ends count: 3, 4 and 5 pass, 2 and 6 do not.
    return kind >= 3 && kind <= 5;
}

// The affine vertices of the polygon, in record order, and their centroid.
template <class Plane>
bool polygonVertices(const Plane& plane, const PolygonalSurfaceSubset& subset,
                     std::vector<std::array<double, 4>>& vertices, double (&centroid)[4], int precision)
{
    for (int i = 0; i < 4; ++i)
        centroid[i] = 0.0;
    // Vertices are appended to what the vector already holds, so callers pass an empty one.
    for (int r = 0; r < subset.vertexRecordCount; ++r) {
        const PolygonalSurfaceSubset::VertexRecord& record = subset.vertexRecords[r];
        // A record skipped here takes no number: a sector index counts the records of type 0
        // alone.
        if (record.type != 0)
            continue;
        std::array<double, 4> x;
        if (!plane.getPointOnSurface(record.face, record.u, record.v, x.data(), precision)
            || !BasicLinearAlgebra::hnormalize(4, x.data(), 1, precision))
            return false;
        // Each x has weight 1 by now, so centroid[3] ends as the number of vertices and the last
        // hnormalize divides by it: (0, 0), (3, 0), (0, 3) sum to (3, 3) over 3, that is (1, 1).
        // With no vertex the weight stays 0, and the callers' % n needs that case to answer false.
        for (int i = 0; i < 4; ++i)
            centroid[i] += x[static_cast<std::size_t>(i)];
        vertices.push_back(x);
    }
    return BasicLinearAlgebra::hnormalize(4, centroid, 1, precision);
}

inline void cross(const double* a, const double* b, double* out)
{
    BasicLinearAlgebra::cross3(a, 1, b, 1, out, 1);
}

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace polygon_parameters

// The first sector in vertex order whose two boundary rays hold the point, on them included.
template <class R>
bool LinearSystemsT<R>::getPolygonParameter(const Plane3& plane, const PolygonalSurfaceSubset* subset,
                                            const Point3& point, PointInPolygonRep& out, int precision)
{
    if (!subset || !polygon_parameters::isPolygonKind(subset->subsetKind))
        return false;
    std::vector<std::array<double, 4>> vertices;
    double G[4];
    if (!polygon_parameters::polygonVertices(plane, *subset, vertices, G, precision))
        return false;
    if (Traits::isZero(point.w, precision))
        return false;
    const double X[3] = {point.x / point.w - G[0], point.y / point.w - G[1], point.z / point.w - G[2]};
    const std::size_t n = vertices.size();
    std::vector<std::array<double, 3>> V(n);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < 3; ++i)
            V[k][i] = vertices[k][i] - G[i];
    double N[3];
    // Reversing the vertex order flips N together with the products tested against it, so the
    // signs below do not depend on the direction of the polygon.
    polygon_parameters::cross(V[0].data(), V[1 % n].data(), N);

    // The failures above leave out as it came in; from here on −1 stands unless a sector accepts
    // the point.
    out.index = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const double* Vi = V[i].data();
        const double* Vj = V[(i + 1) % n].data();
        double c[3];
        polygon_parameters::cross(Vi, X, c);
        // X is in the sector when the turns from Vi to X and from X to Vj both go the way of N.
        // Zero passes, so a point on a shared ray goes to the earlier sector.
        const double s1 = polygon_parameters::dot3(N, c);
        if (Traits::sign(s1, precision) < 0)
            continue;
        polygon_parameters::cross(X, Vj, c);
        const double s2 = polygon_parameters::dot3(N, c);
        if (Traits::sign(s2, precision) < 0)
            continue;
        double fan[3], a[3], b[3];
        polygon_parameters::cross(Vi, Vj, fan);
        const double area = norm3(fan);
        // A sector of no area has no measures; the point would get infinite ones.
        if (Traits::isZero(area, precision))
            return false;
        // Ratios of areas: Vi = (1, 0), Vj = (0, 1) and X = (0.25, 0.5) give 0.25 and 0.5 over an
        // area of 1, so u = 0.25, v = 0.5 and G keeps 0.25.
        polygon_parameters::cross(X, Vj, a);
        polygon_parameters::cross(Vi, X, b);
        out.index = static_cast<int>(i);
        out.u = norm3(a) / area;
        out.v = norm3(b) / area;
        return true;
    }
    return false;
}

// Undoes getPolygonParameter by rebuilding the same vertices and centroid, so the index means the
// same sector only for the same plane and subset. The output is written only on success.
template <class R>
bool LinearSystemsT<R>::getPointInConvexPolygon(const Plane3& plane, const PolygonalSurfaceSubset* subset,
                                                const PointInPolygonRep& rep, Point3& out, int precision)
{
    if (!subset || !polygon_parameters::isPolygonKind(subset->subsetKind))
        return false;
    std::vector<std::array<double, 4>> vertices;
    double G[4];
    if (!polygon_parameters::polygonVertices(plane, *subset, vertices, G, precision))
        return false;
    const int n = static_cast<int>(vertices.size());
    // The second % brings negative indices into range: with n = 4, −1 gives 3 and 5 gives 1.
    const int i = (rep.index % n + n) % n;
    const double* Vi = vertices[static_cast<std::size_t>(i)].data();
    const double* Vj = vertices[static_cast<std::size_t>((i + 1) % n)].data();
    const R u = rep.u, v = rep.v;
    R x[4];
    for (int k = 0; k < 3; ++k)
        x[k] = u * Vi[k] + v * Vj[k] + (R(1) - u - v) * G[k];
    // The three factors sum to 1 and act on points of weight 1, so the result has weight 1 before
    // it is scaled.
    x[3] = R(1);
    if (!BasicLinearAlgebraT<R>::normalize(4, x, 1, precision))
        return false;
    out.x = x[0];
    out.y = x[1];
    out.z = x[2];
    out.w = x[3];
    return true;
}

} // namespace mk
