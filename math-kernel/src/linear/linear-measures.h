// Distances between points and between lines, and the incidence tests of points, lines and
// planes, each by the tolerance rule at the given precision.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-systems.h"
#include "linear/plane3.h"
#include "linear/point.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::distance(const Point2& a, const Point2& b, R& out, int precision)
{
    const R weights = a.w * b.w;
    if (Traits::isZero(weights, precision))
        return false;
    const R x = (a.w * b.x - b.w * a.x) / weights, y = (a.w * b.y - b.w * a.y) / weights;
    out = std::sqrt(x * x + y * y);
    return true;
}

template <class R>
bool LinearSystemsT<R>::distance(const Point3& a, const Point3& b, R& out, int precision)
{
    const R weights = a.w * b.w;
    if (Traits::isZero(weights, precision))
        return false;
    const R x[3] = {(a.w * b.x - b.w * a.x) / weights, (a.w * b.y - b.w * a.y) / weights,
                    (a.w * b.z - b.w * a.z) / weights};
    out = norm3(x);
    return true;
}

template <class R>
bool LinearSystemsT<R>::isPointOnLine(const Point2& point, const Line2& line, int precision)
{
    const R* c = line.coefficients;
    return Traits::isZero(point.x * c[0] + point.y * c[1] + point.w * c[2], precision);
}

// The plane through the line and the point vanishes exactly when the point is on the line.
template <class R>
bool LinearSystemsT<R>::isPointOnLine(const Point3& point, const Line3& line, int precision)
{
    R x[4], plane[4];
    loadPoint(point, x);
    linear_detail::joinLineAndPoint(line.plucker, line.plucker + 3, x, plane);
    return Traits::isZero(linear_detail::norm(4, plane), precision);
}

template <class R>
bool LinearSystemsT<R>::isPointOnPlane(const Point3& point, const Plane3& plane, int precision)
{
    const R* c = plane.coefficients;
    return Traits::isZero(point.x * c[0] + point.y * c[1] + point.z * c[2] + point.w * c[3], precision);
}

template <class R>
bool LinearSystemsT<R>::isLineOnPlane(const Line3& line, const Plane3& plane, int precision)
{
    R x[4];
    linear_detail::meetLineAndPlane(line.plucker, line.plucker + 3, plane.coefficients, x);
    return Traits::isZero(linear_detail::norm(4, x), precision);
}

// The reciprocal product of the two lines' Plücker coordinates.
template <class R>
bool LinearSystemsT<R>::areLinesCoplanar(const Line3& first, const Line3& second, int precision)
{
    const R* d = first.plucker;
    const R* m = first.plucker + 3;
    const R* d2 = second.plucker;
    const R* m2 = second.plucker + 3;
    const R product = d[0] * m2[0] + d[1] * m2[1] + d[2] * m2[2] + d2[0] * m[0] + d2[1] * m[1] + d2[2] * m[2];
    return Traits::isZero(product, precision);
}

// The feet p + t·u and q + s·v of the common perpendicular of the whole lines, from a finite
// point of each line and its unit direction. Parallel lines take the foot on the second line
// of the first line's point.
template <class R>
bool LinearSystemsT<R>::distanceBetweenTwoLines(const Line3& first, const CurveSubset*, const Line3& second,
                                                const CurveSubset*, Point3& firstFoot, Point3& secondFoot,
                                                R& distance, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R u[3], v[3];
    BLA::copy(3, first.plucker, 1, u, 1);
    BLA::copy(3, second.plucker, 1, v, 1);
    if (!BLA::normalize(3, u, 1, precision) || !BLA::normalize(3, v, 1, precision))
        return false;
    auto finitePoint = [precision](const Line3& line, R* x) {
        const int k = !Traits::isZero(line.points[0][3], precision) ? 0
                      : !Traits::isZero(line.points[1][3], precision) ? 1
                                                                      : -1;
        if (k < 0)
            return false;
        BLA::copy(4, line.points[k], 1, x, 1);
        return BLA::hnormalize(4, x, 1, precision);
    };
    R p[4], q[4];
    if (!finitePoint(first, p) || !finitePoint(second, q))
        return false;

    const R c = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const R den = R(1) - c * c;
    R r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = p[i] - q[i];
    R s = R(0), t = R(0);
    if (!Traits::isZero(den, precision)) {
        for (int i = 0; i < 3; ++i) {
            s += r[i] * (v[i] - c * u[i]);
            t -= r[i] * (u[i] - c * v[i]);
        }
        s /= den;
        t /= den;
    } else {
        s = r[0] * u[0] + r[1] * u[1] + r[2] * u[2];
        if (!Traits::isZero(c, precision) && c < R(0))
            s = -s;
    }

    R x1[4], x2[4], gap[3];
    for (int i = 0; i < 3; ++i) {
        x1[i] = p[i] + t * u[i];
        x2[i] = q[i] + s * v[i];
        gap[i] = x1[i] - x2[i];
    }
    x1[3] = x2[3] = R(1);
    distance = norm3(gap);
    if (!BLA::normalize(4, x1, 1, precision) || !BLA::normalize(4, x2, 1, precision))
        return false;
    storePoint(x1, firstFoot);
    storePoint(x2, secondFoot);
    return true;
}

} // namespace mk
