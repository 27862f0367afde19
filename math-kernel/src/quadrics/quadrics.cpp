// The one instance of the quadric record and of the routines the quadric headers define: the
// kernel's real type. The conic records and routines are instantiated with their family.
#include "quadrics/quadric-faces.h"
#include "quadrics/quadric-incidence.h"
#include "quadrics/quadric3.h"

namespace mk {

using QS = QuadraticSystemsT<double>;

template class QS::Quadric3;
template int QS::getPointsByLineAndQuadric(const Line3&, const Quadric3&, Point3&, Point3&, int);
template bool QS::polarPlaneByPointAndQuadric(const Point3&, const Quadric3&, Plane3&, int);
template bool QS::polarPointByPlaneAndQuadric(const Plane3&, const Quadric3&, Point3&, int);

} // namespace mk
