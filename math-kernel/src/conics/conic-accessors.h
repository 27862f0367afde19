// What is read off a space conic as another object: its plane, turned so that the conic runs
// about the plane's normal as it runs about its own, and a circle's radius.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "conics/conic-forms.h"
#include "conics/conic3.h"
#include "linear/plane3.h"

namespace mk {

template <class R>
bool QuadraticSystemsT<R>::planeOfConic(const Conic3& conic, Plane3& plane, int precision)
{
    if (!conic_forms::planeOfFrame(conic.frame, plane.coefficients, precision))
        return false;
    if (conic_forms::dot(3, plane.coefficients, conic.normal) < R(0))
        for (R& c : plane.coefficients)
            c = -c;
    return plane.update(LS::kUpdateFromCoefficients, precision);
}

template <class R>
bool QuadraticSystemsT<R>::radiusOfCircle(const Conic3& conic, R& radius, int precision)
{
    if (affineKindOfConic3(conic, precision) != kCircle)
        return false;
    R first, second;
    if (!getConicMetrics3(conic, first, second, precision))
        return false;
    radius = first;
    return true;
}

} // namespace mk
