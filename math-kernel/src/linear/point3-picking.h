// Picking a space point with a ray: the ray's distance field holds the best distance so far.
#pragma once

#include <cmath>

#include "kx3mk/mk-graphic-device.h"
#include "linear/point.h"

namespace mk {

// Accepted only when strictly nearer to the ray than the distance already there, so that a
// caller who offers every candidate keeps the nearest one.
template <class R>
bool LinearSystemsT<R>::pick(const Point3& point, sMKPickingRay* ray, int precision)
{
    if (!ray || !ray->origin || !ray->direction || Traits::isZero(point.w, precision))
        return false;
    const R* O = ray->origin;
    const R* D = ray->direction;
    const R r[3] = {point.x / point.w - O[0], point.y / point.w - O[1], point.z / point.w - O[2]};
    const R depth = r[0] * D[0] + r[1] * D[1] + r[2] * D[2];
    const R off[3] = {r[0] - depth * D[0], r[1] - depth * D[1], r[2] - depth * D[2]};
    const R distance = norm3(off);
    if (!(distance < ray->distance))
        return false;
    ray->distance = distance;
    ray->depth = depth;
    return true;
}

} // namespace mk
