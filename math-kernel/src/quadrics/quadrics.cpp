// The one instance of the quadric record and of the routines the quadric headers define: the
// kernel's real type. The conic records and routines are instantiated with their family.
#include "quadrics/circle-intersections.h"
#include "quadrics/inversion-images.h"
#include "quadrics/plane-sections.h"
#include "quadrics/point-inversion.h"
#include "quadrics/quadric-accessors.h"
#include "quadrics/quadric-constructions.h"
#include "quadrics/quadric-drawing.h"
#include "quadrics/quadric-faces.h"
#include "quadrics/quadric-image.h"
#include "quadrics/quadric-incidence.h"
#include "quadrics/quadric-measures.h"
#include "quadrics/quadric-parameters.h"
#include "quadrics/quadric-picking.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"

namespace mk {

using QS = QuadraticSystemsT<double>;
using Point3 = QS::Point3;

// This instantiates the record's own members, private and static ones included. The routines below
// belong to the enclosing template and not to Quadric3, so this line does not cover them and each
// needs its own.
template class QS::Quadric3;
// An explicit instantiation needs the routine's definition in view, hence the headers above, and
// may appear only once in a program. A file that sees just a routine's declaration links against
// the code produced here, so a new routine used that way needs its own line.
template int QS::getPointsByLineAndQuadric(const Line3&, const Quadric3&, Point3&, Point3&, int);
template bool QS::polarPlaneByPointAndQuadric(const Point3&, const Quadric3&, Plane3&, int);
template bool QS::polarPointByPlaneAndQuadric(const Plane3&, const Quadric3&, Point3&, int);
template bool QS::getQuadricBarycenter(const Quadric3&, const PolygonalSurfaceSubset*, Point3&, int);
// The return type has to match the declaration as well: int and bool are not interchangeable in
// this list.
template int QS::sphereByFourPoints(const Point3&, const Point3&, const Point3&, const Point3&, Quadric3&, int);
template int QS::sphereByCenterAndPoint(const Point3&, const Point3&, Quadric3&, int);
template bool QS::coneByConicAndPoint(const Conic3&, const Point3&, Quadric3&, bool, int);
template bool QS::cylinderByConicAndLine(const Conic3&, const Line3&, Quadric3&, int);
template bool QS::cylinderBySublineAndPoint(int, const Line3&, const CurveSubset&, const Point3&, Quadric3&, int);
template bool QS::cylinderByConicAndVector(const Conic3&, const Vector3&, Quadric3&, int);
// The reference in double const& is part of the signature; plain double here would match no
// declaration and fail to compile.
template bool QS::pointImageByInversion(const Point3&, double const&, const Point3&, Point3&, int);
template bool QS::conicByQuadricAndPlane(const Quadric3&, const Plane3&, Conic3&, int);
template bool QS::sphereByCenterAndRadius(const Point3&, double const&, Quadric3&, int);
template int QS::sphereCoordinates(const Quadric3&, double*);
template bool QS::planeOfFlatQuadric(const Quadric3&, Plane3&, int);
template bool QS::getCircleByTwoSpheres(const Quadric3&, const Quadric3&, Conic3&, int);
template int QS::getPointsByTwoCoplanarCircles(const Conic3&, const Conic3&, Point3&, Point3&, int);
template bool QS::getQuadricParameter(const Point3&, const Quadric3&, int&, double&, double&, int);
// The parameter list, not the name, selects which function is instantiated, so an overload of
// apply for other operands would not be covered by this line.
template bool QS::apply(const Quadric3&, const double*, int, Quadric3&, int);
template int QS::circleImageByInversion(const Point3&, double const&, const Conic3&, Conic3&, int);
template int QS::lineImageByInversion(const Point3&, double const&, const Line3&, Conic3&, int);
template int QS::planeImageByInversion(const Point3&, double const&, const Plane3&, Quadric3&, int);
template int QS::sphereImageByInversion(const Point3&, double const&, const Quadric3&, Quadric3&, int);

} // namespace mk
