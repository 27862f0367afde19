// The one instance of the linear measures and incidence tests: the kernel's real type.
#include "linear/linear-measures.h"

namespace mk {

using LS = LinearSystemsT<double>;

template bool LS::distance(const Point2&, const Point2&, double&, int);
template bool LS::distance(const Point3&, const Point3&, double&, int);
template bool LS::isPointOnLine(const Point2&, const Line2&, int);
template bool LS::isPointOnLine(const Point3&, const Line3&, int);
template bool LS::isPointOnPlane(const Point3&, const Plane3&, int);
template bool LS::isLineOnPlane(const Line3&, const Plane3&, int);
template bool LS::areLinesCoplanar(const Line3&, const Line3&, int);
template bool LS::distanceBetweenTwoLines(const Line3&, const CurveSubset*, const Line3&, const CurveSubset*,
                                          Point3&, Point3&, double&, int);

} // namespace mk
