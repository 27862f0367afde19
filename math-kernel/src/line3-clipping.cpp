// Clipping and drawing of the space line. Until they are built the line gives the clipper no
// transition and draws nothing.
#include "line3.h"

namespace mk {

template <class R>
void LinearSystemsT<R>::Line3::insertAllClippingTransitions(double const*, CurveClipper&, int) const
{
}

template <class R>
void LinearSystemsT<R>::Line3::discretizeArcGraphic(int, double const&, double const&, MKGraphicDevice const*,
                                                    int) const
{
}

template void LinearSystemsT<double>::Line3::insertAllClippingTransitions(double const*, CurveClipper&, int) const;
template void LinearSystemsT<double>::Line3::discretizeArcGraphic(int, double const&, double const&,
                                                                  MKGraphicDevice const*, int) const;

} // namespace mk
