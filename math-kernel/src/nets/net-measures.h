// Measures of nets: the area of all faces, the volume their triangles enclose where they are placed
// now (never negative, whichever way the faces turn), and the exact volume of a prism or pyramid
// over a base polygon, which the builders store.
#pragma once

#include <cmath>

#include "algebra/linear-algebra.h"
#include "curves/topology.h"
#include "linear/linear-projection.h"
#include "nets/face.h"
#include "nets/net-queries.h"
#include "nets/net.h"
#include "plane-subsets/plane-subset-walks.h"
#include "plane-subsets/plane-subsets.h"
#include "processors/polygon-geometric-area-processor.h"
#include "subsets/polygonal-surface-subset.h"

namespace mk {

namespace nets_detail {

// The area of a polygon's inside triangles: 1 with the area, 0 when it reaches infinity, -1 when
// a point cannot be computed.
template <class R>
int polygonArea(const typename LinearSystemsT<R>::Plane3& plane, const PolygonalSurfaceSubset& subset, R& area,
                int precision)
{
    PolygonGeometricAreaProcessor sum(&plane, precision);
    subset_walks::processInsideTriangles(subset, sum);
    if (!sum.valid)
        return -1;
    if (sum.infinite)
        return 0;
    area = sum.area;
    return 1;
}

} // namespace nets_detail

// A face that fails ends the sum: out keeps the 0 it was given first.
template <class R>
int NetsT<R>::Net::getArea(R& out, int precision) const
{
    out = R(0);
    R sum = R(0);
    for (int i = 0; i < faceCount(); ++i) {
        Plane3 plane;
        PolygonalSurfaceSubset subset(*gPlaneTopology, precision);
        int kind = 0;
        if (!getFace(i, plane, subset, &kind, nullptr, precision))
            return -1;
        R area = R(0);
        const int code = nets_detail::polygonArea(plane, subset, area, precision);
        if (code <= 0)
            return code;
        sum += area;
    }
    out = sum;
    return 1;
}

// The signed volumes of the tetrahedra from one point to every triangle add up to the enclosed
// volume whatever the point.
template <class R>
int NetsT<R>::Net::getAlgebraicVolume(R& out, int) const
{
    out = R(0);
    R sum = R(0);
    const R* O = nullptr;
    for (const auto& f : faces) {
        if (!f)
            return -1;
        const auto count = f->vertices.size();
        for (const Triangle& t : f->triangles) {
            const R* corner[3];
            for (int k = 0; k < 3; ++k) {
                const auto i = static_cast<std::size_t>(t.vertices[k]);
                if (t.vertices[k] < 0 || i >= count)
                    return -1;
                corner[k] = f->vertices[i].position;
            }
            if (!O)
                O = corner[0];
            const R* A = corner[0];
            R b[3], c[3], o[3];
            for (int k = 0; k < 3; ++k) {
                b[k] = corner[1][k] - A[k];
                c[k] = corner[2][k] - A[k];
                o[k] = O[k] - A[k];
            }
            sum += b[0] * (c[1] * o[2] - c[2] * o[1]) - b[1] * (c[0] * o[2] - c[2] * o[0]) +
                b[2] * (c[0] * o[1] - c[1] * o[0]);
        }
    }
    out = std::fabs(sum / R(6));
    return 1;
}

template <class R>
int NetsT<R>::computeGeometricVolume(Net* net, int mode, int n, Point3 const* const* base, Object const* extra,
                                     int precision)
{
    using LS = LinearSystemsT<R>;
    if (!net || n <= 2 || !base || !extra || (mode != 0 && mode != 1))
        return 0;
    Plane3 plane;
    PolygonalSurfaceSubset subset(*gPlaneTopology, precision);
    if (PlaneSubsetsT<R>::polygonByNPoints(n, const_cast<Point3 const**>(base), plane, subset, nullptr,
                                           precision) <= 0)
        return -1;
    R area = R(0);
    if (nets_detail::polygonArea(plane, subset, area, precision) != 1)
        return -1;

    Point3 top;
    if (mode == 0) {
        const auto* apex = dynamic_cast<Point3 const*>(extra);
        if (!apex)
            return -1;
        top = *apex;
    } else {
        const auto* vector = dynamic_cast<LinearAlgebra::Vector3T<R> const*>(extra);
        if (!vector)
            return -1;
        const Point3& first = *base[0];
        if (Traits::isZero(first.w, precision))
            return 0;
        top.x = first.x / first.w + vector->x;
        top.y = first.y / first.w + vector->y;
        top.z = first.z / first.w + vector->z;
        top.w = R(1);
    }
    Point3 foot;
    R height = R(0);
    if (!LS::projectPointOnPlane(top, plane, nullptr, foot, height, precision))
        return 0;
    net->volume = mode == 0 ? area * height / R(3) : area * height;
    return 1;
}

} // namespace mk
