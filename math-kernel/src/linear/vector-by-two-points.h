// The vector between two points. Both weights multiply one another before anything is
// divided, so a point at infinity is refused by a single test.
#pragma once

#include "linear/linear-systems.h"
#include "linear/point.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::vectorByTwoPoints(const Point2& a, const Point2& b, LinearAlgebra::Vector2T<R>& out,
                                          int precision)
{
    const R weights = a.w * b.w;
    if (Traits::isZero(weights, precision))
        return false;
    const R scale = R(1) / weights;
    out.x = (a.w * b.x - b.w * a.x) * scale;
    out.y = (a.w * b.y - b.w * a.y) * scale;
    return true;
}

template <class R>
bool LinearSystemsT<R>::vectorByTwoPoints(const Point3& a, const Point3& b, LinearAlgebra::Vector3T<R>& out,
                                          int precision)
{
    const R weights = a.w * b.w;
    if (Traits::isZero(weights, precision))
        return false;
    const R scale = R(1) / weights;
    out.x = (a.w * b.x - b.w * a.x) * scale;
    out.y = (a.w * b.y - b.w * a.y) * scale;
    out.z = (a.w * b.z - b.w * a.z) * scale;
    return true;
}

} // namespace mk
