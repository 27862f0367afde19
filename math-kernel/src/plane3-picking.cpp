// Points of the plane by chart parameter, parameters of points, and picking. Until they are
// built on the plane's charts no point is found: each answers false and leaves its outputs
// untouched.
#include "plane3.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::Plane3::getPointOnSurface(int, double const&, double const&, double*, int) const
{
    return false;
}

template <class R>
bool LinearSystemsT<R>::Plane3::getTexPointOnSurface(int, double const&, double const&, double*, double*,
                                                     int) const
{
    return false;
}

template <class R>
bool LinearSystemsT<R>::Plane3::pickPointOnSurface(sMKPickingRay*, int&, double&, double&, int) const
{
    return false;
}

template <class R>
bool LinearSystemsT<R>::Plane3::getPointParameter(double const*, int&, double&, double&, int) const
{
    return false;
}

template bool LinearSystemsT<double>::Plane3::getPointOnSurface(int, double const&, double const&, double*,
                                                                int) const;
template bool LinearSystemsT<double>::Plane3::getTexPointOnSurface(int, double const&, double const&, double*,
                                                                   double*, int) const;
template bool LinearSystemsT<double>::Plane3::pickPointOnSurface(sMKPickingRay*, int&, double&, double&,
                                                                 int) const;
template bool LinearSystemsT<double>::Plane3::getPointParameter(double const*, int&, double&, double&, int) const;

} // namespace mk
