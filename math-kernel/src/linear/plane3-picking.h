// Points of the plane by chart parameter, parameters of points, texture points, and picking
// with a ray.
#pragma once

#include <cmath>

#include "kx3mk/mk-graphic-device.h"
#include "linear/linear-conversions.h"
#include "linear/plane-chart.h"
#include "linear/plane3.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::Plane3::getPointOnSurface(int face, double const& u, double const& v, double* point,
                                                  int p) const
{
    R y[3];
    return convertPToYOnPlane(face, u, v, y, p) && convertYToX(*this, y, point, p);
}

template <class R>
bool LinearSystemsT<R>::Plane3::getPointParameter(double const* point, int& face, double& u, double& v, int p) const
{
    R y[3];
    return convertXToY(*this, point, y, p) && convertYToPOnPlane(y, face, u, v, p);
}

// The texture point is the space point seen along the dominant axis of the normal, which keeps
// the texture undistorted as far as a coordinate projection can; the plane at infinity has no
// such axis and takes its chart parameters.
template <class R>
bool LinearSystemsT<R>::Plane3::getTexPointOnSurface(int face, double const& u, double const& v, double* point,
                                                     double* texture, int p) const
{
    if (!getPointOnSurface(face, u, v, point, p))
        return false;
    const int k = largestMagnitude(3, coefficients);
    if (Traits::isZero(coefficients[k], p)) {
        texture[0] = u;
        texture[1] = v;
        texture[2] = R(1);
    } else {
        texture[0] = point[(k + 1) % 3];
        texture[1] = point[(k + 2) % 3];
        texture[2] = point[3];
    }
    return true;
}

// Only the depth field is written: the hit lies on the ray.
template <class R>
bool LinearSystemsT<R>::pickPointOnSurface(const Plane3& plane, sMKPickingRay* ray, R* y, int precision)
{
    if (!ray || !ray->origin || !ray->direction)
        return false;
    const R* O = ray->origin;
    const R* D = ray->direction;
    const R* n = plane.coefficients;
    const R slope = D[0] * n[0] + D[1] * n[1] + D[2] * n[2];
    if (Traits::isZero(slope, precision))
        return false;
    const R s = -(O[0] * n[0] + O[1] * n[1] + O[2] * n[2] + n[3]) / slope;
    const R x[4] = {O[0] + s * D[0], O[1] + s * D[1], O[2] + s * D[2], R(1)};
    if (!convertXToY(plane, x, y, precision))
        return false;
    ray->depth = s;
    return true;
}

template <class R>
bool LinearSystemsT<R>::Plane3::pickPointOnSurface(sMKPickingRay* ray, int& face, double& u, double& v, int p) const
{
    if (!ray)
        return false;
    sMKPickingRay picked = *ray;
    R y[3];
    int f = 0;
    R pu = R(0), pv = R(0);
    if (!LinearSystemsT<R>::pickPointOnSurface(*this, &picked, y, p) || !convertYToPOnPlane(y, f, pu, pv, p))
        return false;
    *ray = picked;
    face = f;
    u = pu;
    v = pv;
    return true;
}

} // namespace mk
