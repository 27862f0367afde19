// Points of the space line by chart parameter, parameters of points, and picking with a ray.
#pragma once

#include "kx3mk/mk-graphic-device.h"
#include "linear/line-chart.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::Line3::getPointOnCurve(int edge, double const& t, double* point, int p) const
{
    R y[2];
    return convertPToYOnLine(edge, t, y, p) && convertYToX(*this, y, point, p);
}

template <class R>
bool LinearSystemsT<R>::Line3::getPointParameter(double const* point, int& edge, double& t, int p) const
{
    R y[2];
    return convertXToY(*this, point, y, p) && convertYToPOnLine(y, edge, t, p);
}

// The plane through the ray that holds the common perpendicular of ray and line meets the line
// at the picked point. The ray is written only when the point is found.
template <class R>
bool LinearSystemsT<R>::pickPointOnCurve(const Line3& line, sMKPickingRay* ray, R* y, int precision)
{
    if (!ray || !ray->origin || !ray->direction)
        return false;
    const R* O = ray->origin;
    const R* D = ray->direction;
    R k[3], plane[4];
    BasicLinearAlgebraT<R>::cross3(D, 1, line.plucker, 1, k, 1);
    BasicLinearAlgebraT<R>::cross3(D, 1, k, 1, plane, 1);
    plane[3] = -(plane[0] * O[0] + plane[1] * O[1] + plane[2] * O[2]);
    if (!BasicLinearAlgebraT<R>::normalize(4, plane, 1, precision))
        return false;
    R x[4];
    linear_detail::meetLineAndPlane(line.plucker, line.plucker + 3, plane, x);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, x, 1, precision))
        return false;
    auto dot4 = [](const R* a, const R* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; };
    R depth = R(0);
    for (int i = 0; i < 3; ++i)
        depth += (x[i] - O[i]) * D[i];
    R off[3];
    for (int i = 0; i < 3; ++i)
        off[i] = x[i] - (O[i] + depth * D[i]);
    y[0] = dot4(plane, line.points[1]);
    y[1] = -dot4(plane, line.points[0]);
    ray->distance = norm3(off);
    ray->depth = depth;
    return true;
}

template <class R>
bool LinearSystemsT<R>::Line3::pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const
{
    if (!ray)
        return false;
    sMKPickingRay picked = *ray;
    R y[2];
    int e = 0;
    R parameter = R(0);
    if (!LinearSystemsT<R>::pickPointOnCurve(*this, &picked, y, p) || !convertYToPOnLine(y, e, parameter, p))
        return false;
    *ray = picked;
    edge = e;
    t = parameter;
    return true;
}

} // namespace mk
