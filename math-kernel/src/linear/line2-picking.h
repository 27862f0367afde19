// Points of the plane line by chart parameter, and picking with a ray seen from above.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/line-chart.h"
#include "linear/line2.h"
#include "linear/linear-conversions.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::Line2::getPointOnCurve(int edge, double const& t, double* point, int p) const
{
    return mapPointOnLine(3, edge, t, points[0], points[1], point, p);
}

// Only the origin's x and y are read: the picked point is the foot of the perpendicular from
// them, and the distance field becomes its distance to them. Depth is not used.
template <class R>
bool LinearSystemsT<R>::Line2::pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const
{
    if (!ray || !ray->origin)
        return false;
    const R ox = ray->origin[0], oy = ray->origin[1];
    const R a = coefficients[0], b = coefficients[1];
    const R* P0 = points[0];
    const R* P1 = points[1];
    const R y[2] = {a * (P1[1] - oy * P1[2]) + b * (ox * P1[2] - P1[0]),
                    a * (oy * P0[2] - P0[1]) + b * (P0[0] - ox * P0[2])};
    int e = 0;
    R parameter = R(0);
    R foot[3];
    if (!convertYToPOnLine(y, e, parameter, p) || !getPointOnCurve(e, parameter, foot, p)
        || !BasicLinearAlgebraT<R>::hnormalize(3, foot, 1, p))
        return false;
    edge = e;
    t = parameter;
    ray->distance = std::hypot(foot[0] - ox, foot[1] - oy);
    return true;
}

// A plane line does not locate its points back on its chart.
template <class R>
bool LinearSystemsT<R>::Line2::getPointParameter(double const*, int&, double&, int) const
{
    return false;
}

} // namespace mk
