// Points of the space line by chart parameter, parameters of points, and picking. Until they
// are built on the line's charts no point is found: each answers false and leaves its outputs
// untouched.
#include "line3.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::Line3::getPointOnCurve(int, double const&, double*, int) const
{
    return false;
}

template <class R>
bool LinearSystemsT<R>::Line3::pickPointOnCurve(sMKPickingRay*, int&, double&, int) const
{
    return false;
}

template <class R>
bool LinearSystemsT<R>::Line3::getPointParameter(double const*, int&, double&, int) const
{
    return false;
}

template bool LinearSystemsT<double>::Line3::getPointOnCurve(int, double const&, double*, int) const;
template bool LinearSystemsT<double>::Line3::pickPointOnCurve(sMKPickingRay*, int&, double&, int) const;
template bool LinearSystemsT<double>::Line3::getPointParameter(double const*, int&, double&, int) const;

} // namespace mk
