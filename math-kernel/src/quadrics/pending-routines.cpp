// Routines of quadrics that are still to be built: the quadric measures, picking and drawing
// (TODO(#27)). Each answers failure, so that
// the library links and every caller takes its failure path until the routine lands.
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace mk {

template <class R>
bool QuadraticSystemsT<R>::getQuadricParameter(const Point3&, const Quadric3&, int&, R&, R&, int)
{
    return false;
}

template <class R>
int QuadraticSystemsT<R>::Quadric3::getVolume(R& volume, int) const
{
    volume = R(0);
    return -1;
}

template <class R>
int QuadraticSystemsT<R>::Quadric3::getArea(R& area, int) const
{
    area = R(0);
    return -1;
}

template <class R>
bool QuadraticSystemsT<R>::Quadric3::pickPointOnSurface(sMKPickingRay*, int&, double&, double&, int) const
{
    return false;
}

template <class R>
void QuadraticSystemsT<R>::Quadric3::discretizePolygonGraphic3(int, double const*, double const*, double const*,
                                                               MKGraphicDevice const*, int, int) const
{
}

using QS = QuadraticSystemsT<double>;
using Point3 = QS::Point3;

template bool QS::getQuadricParameter(const Point3&, const Quadric3&, int&, double&, double&, int);
template int QS::Quadric3::getVolume(double&, int) const;
template int QS::Quadric3::getArea(double&, int) const;
template bool QS::Quadric3::pickPointOnSurface(sMKPickingRay*, int&, double&, double&, int) const;
template void QS::Quadric3::discretizePolygonGraphic3(int, double const*, double const*, double const*,
                                                      MKGraphicDevice const*, int, int) const;

} // namespace mk

