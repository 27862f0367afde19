// Points of the plane line by chart parameter, and picking. Until they are built on the
// line's charts no point is found: each answers false and leaves its outputs untouched.
#include "line2.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::Line2::getPointOnCurve(int, double const&, double*, int) const
{
    return false;
}

template <class R>
bool LinearSystemsT<R>::Line2::pickPointOnCurve(sMKPickingRay*, int&, double&, int) const
{
    return false;
}

// A plane line does not locate its points back on its chart.
template <class R>
bool LinearSystemsT<R>::Line2::getPointParameter(double const*, int&, double&, int) const
{
    return false;
}

template bool LinearSystemsT<double>::Line2::getPointOnCurve(int, double const&, double*, int) const;
template bool LinearSystemsT<double>::Line2::pickPointOnCurve(sMKPickingRay*, int&, double&, int) const;
template bool LinearSystemsT<double>::Line2::getPointParameter(double const*, int&, double&, int) const;

} // namespace mk
