// Clipping and drawing of the plane. Until they are built a subset is left as it is and
// nothing is drawn.
#include "plane3.h"

namespace mk {

template <class R>
void LinearSystemsT<R>::Plane3::clipPolygonal(double const*, PolygonalSurfaceSubset&, int) const
{
}

template <class R>
void LinearSystemsT<R>::Plane3::discretizePolygonGraphic3(int, double const*, double const*, double const*,
                                                          MKGraphicDevice const*, int, int) const
{
}

// Faces of a plane are drawn as triangles only.
template <class R>
void LinearSystemsT<R>::Plane3::discretizePolygonGraphic4(int, double const*, double const*, double const*,
                                                          double const*, MKGraphicDevice const*, int, int) const
{
}

template void LinearSystemsT<double>::Plane3::clipPolygonal(double const*, PolygonalSurfaceSubset&, int) const;
template void LinearSystemsT<double>::Plane3::discretizePolygonGraphic3(int, double const*, double const*,
                                                                        double const*, MKGraphicDevice const*, int,
                                                                        int) const;
template void LinearSystemsT<double>::Plane3::discretizePolygonGraphic4(int, double const*, double const*,
                                                                        double const*, double const*,
                                                                        MKGraphicDevice const*, int, int) const;

} // namespace mk
