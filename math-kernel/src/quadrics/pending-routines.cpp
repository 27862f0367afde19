// Routines of conics and quadrics that are still to be built: the conic metrics and arcs, conic
// picking and drawing in space, the quadric core and constructions (TODO(#25)), the drawing of
// plane conics (TODO(#26)), and the quadric measures, picking and drawing, the conic elements,
// the five-line conic and the circle intersections (TODO(#27)). Each answers failure, so that
// the library links and every caller takes its failure path until the routine lands.
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/point-on-circle-arc-rep.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace mk {

template <class R>
int QuadraticSystemsT<R>::affineKindOfConic3(const Conic3&, int)
{
    return -1;
}

template <class R>
bool QuadraticSystemsT<R>::getCenterOfConic3(const Conic3&, Point3&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::getConicMetrics3(const Conic3&, R&, R&, int)
{
    return false;
}

template <class R>
int QuadraticSystemsT<R>::Conic3::getLength(R& length, int) const
{
    length = R(0);
    return -1;
}

template <class R>
bool QuadraticSystemsT<R>::getLengthOfConicArc(const Conic3&, const CurveSubset*, R&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::getPointOnConicFromPointAndArcLength(const Conic3&, const Point3&, R const&, Point3&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::convertConicParameterToCircleArcParameter3(const Conic3&, const CurveSubset&, int,
                                                                      R const&, PointOnCircleArcRep&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::getPointOnCircleArc(const PointOnCircleArcRep&, const Conic3&, const CurveSubset&,
                                               const Point3&, const Point3&, const Point3&, Point3&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::Conic3::pickPointOnCurve(sMKPickingRay*, int&, double&, int) const
{
    return false;
}

template <class R>
void QuadraticSystemsT<R>::Conic3::discretizeArcGraphic(int, double const&, double const&, MKGraphicDevice const*,
                                                        int) const
{
}

template <class R>
void QuadraticSystemsT<R>::Conic2::discretizeArcGraphic(int, double const&, double const&, MKGraphicDevice const*,
                                                        int) const
{
}

template <class R>
bool QuadraticSystemsT<R>::buildElementsFromConic(const Conic3&, R*, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::conicByFiveCoplanarLines(const Line3&, const Line3&, const Line3&, const Line3&,
                                                    const Line3&, const Plane3*, Conic3&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::getCircleByTwoSpheres(const Quadric3&, const Quadric3&, Conic3&, int)
{
    return false;
}

template <class R>
int QuadraticSystemsT<R>::getPointsByTwoCoplanarCircles(const Conic3&, const Conic3&, Point3&, Point3&, int)
{
    return -1;
}

template <class R>
bool QuadraticSystemsT<R>::getQuadricParameter(const Point3&, const Quadric3&, int&, R&, R&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::getQuadricBarycenter(const Quadric3&, const PolygonalSurfaceSubset*, Point3&, int)
{
    return false;
}

template <class R>
int QuadraticSystemsT<R>::sphereByFourPoints(const Point3&, const Point3&, const Point3&, const Point3&, Quadric3&,
                                             int)
{
    return -1;
}

template <class R>
int QuadraticSystemsT<R>::sphereByCenterAndPoint(const Point3&, const Point3&, Quadric3&, int)
{
    return -1;
}

template <class R>
bool QuadraticSystemsT<R>::coneByConicAndPoint(const Conic3&, const Point3&, Quadric3&, bool, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::cylinderByConicAndLine(const Conic3&, const Line3&, Quadric3&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::cylinderBySublineAndPoint(int, const Line3&, const CurveSubset&, const Point3&, Quadric3&,
                                                     int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::cylinderByConicAndVector(const Conic3&, const Vector3&, Quadric3&, int)
{
    return false;
}

template <class R>
bool QuadraticSystemsT<R>::Quadric3::updateSecondaryFields(int)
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

template int QS::affineKindOfConic3(const Conic3&, int);
template bool QS::getCenterOfConic3(const Conic3&, Point3&, int);
template bool QS::getConicMetrics3(const Conic3&, double&, double&, int);
template int QS::Conic3::getLength(double&, int) const;
template bool QS::getLengthOfConicArc(const Conic3&, const CurveSubset*, double&, int);
template bool QS::getPointOnConicFromPointAndArcLength(const Conic3&, const Point3&, double const&, Point3&, int);
template bool QS::convertConicParameterToCircleArcParameter3(const Conic3&, const CurveSubset&, int, double const&,
                                                             PointOnCircleArcRep&, int);
template bool QS::getPointOnCircleArc(const PointOnCircleArcRep&, const Conic3&, const CurveSubset&, const Point3&,
                                      const Point3&, const Point3&, Point3&, int);
template bool QS::Conic3::pickPointOnCurve(sMKPickingRay*, int&, double&, int) const;
template void QS::Conic3::discretizeArcGraphic(int, double const&, double const&, MKGraphicDevice const*, int) const;
template void QS::Conic2::discretizeArcGraphic(int, double const&, double const&, MKGraphicDevice const*, int) const;
template bool QS::buildElementsFromConic(const Conic3&, double*, int);
template bool QS::conicByFiveCoplanarLines(const Line3&, const Line3&, const Line3&, const Line3&, const Line3&,
                                           const Plane3*, Conic3&, int);
template bool QS::getCircleByTwoSpheres(const Quadric3&, const Quadric3&, Conic3&, int);
template int QS::getPointsByTwoCoplanarCircles(const Conic3&, const Conic3&, Point3&, Point3&, int);
template bool QS::getQuadricParameter(const Point3&, const Quadric3&, int&, double&, double&, int);
template bool QS::getQuadricBarycenter(const Quadric3&, const PolygonalSurfaceSubset*, Point3&, int);
template int QS::sphereByFourPoints(const Point3&, const Point3&, const Point3&, const Point3&, Quadric3&, int);
template int QS::sphereByCenterAndPoint(const Point3&, const Point3&, Quadric3&, int);
template bool QS::coneByConicAndPoint(const Conic3&, const Point3&, Quadric3&, bool, int);
template bool QS::cylinderByConicAndLine(const Conic3&, const Line3&, Quadric3&, int);
template bool QS::cylinderBySublineAndPoint(int, const Line3&, const CurveSubset&, const Point3&, Quadric3&, int);
template bool QS::cylinderByConicAndVector(const Conic3&, const Vector3&, Quadric3&, int);
template bool QS::Quadric3::updateSecondaryFields(int);
template int QS::Quadric3::getVolume(double&, int) const;
template int QS::Quadric3::getArea(double&, int) const;
template bool QS::Quadric3::pickPointOnSurface(sMKPickingRay*, int&, double&, double&, int) const;
template void QS::Quadric3::discretizePolygonGraphic3(int, double const*, double const*, double const*,
                                                      MKGraphicDevice const*, int, int) const;

} // namespace mk
