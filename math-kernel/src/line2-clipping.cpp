// Clipping and drawing of the plane line. Until they are built the line gives the clipper no
// transition and draws nothing.
#include "line2.h"

namespace mk {

template <class R>
void LinearSystemsT<R>::Line2::insertAllClippingTransitions(double const*, CurveClipper&, int) const
{
}

template <class R>
void LinearSystemsT<R>::Line2::discretizeArcGraphic(int, double const&, double const&, MKGraphicDevice const*,
                                                    int) const
{
}

template void LinearSystemsT<double>::Line2::insertAllClippingTransitions(double const*, CurveClipper&, int) const;
template void LinearSystemsT<double>::Line2::discretizeArcGraphic(int, double const&, double const&,
                                                                  MKGraphicDevice const*, int) const;

} // namespace mk
