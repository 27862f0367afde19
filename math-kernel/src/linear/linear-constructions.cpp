// The one instance of the linear constructions: the kernel's real type.
#include "linear/linear-constructions.h"

namespace mk {

using LS = LinearSystemsT<double>;
using Vector2 = LinearAlgebra::Vector2T<double>;
using Vector3 = LinearAlgebra::Vector3T<double>;

// Explicitly instantiates the constructions for double, so that code seeing just their
// declarations in the class can link. Each entry must match its declaration exactly; a changed
// signature in the header has to be changed here too.
template bool LS::translatePoint(const Point2&, const Vector2&, Point2&, int);
template bool LS::translatePoint(const Point3&, const Vector3&, Point3&, int);
template bool LS::middlePoint(const Point2&, const Point2&, Point2&, int);
template bool LS::middlePoint(const Point3&, const Point3&, Point3&, int);
template bool LS::pointAtInfinity(const Line2&, Point2&, int);
template bool LS::pointAtInfinity(const Line3&, Point3&, int);
template bool LS::polarPointAtInfinity(const Line2&, Point2&, int);
template bool LS::polarPointAtInfinity(const Plane3&, Point3&, int);
template bool LS::polarPointAtInfinity(const Plane3&, const Line3&, Point3&, int);
template bool LS::polarLineAtInfinity(const Line3&, Line3&, int);
template bool LS::getPointOnLineFromPointAndArcLength(const Line3&, const Point3&, double const&, Point3&, int);
template bool LS::lineByTwoPoints(const Point2&, const Point2&, Line2&, int);
template bool LS::lineByTwoPoints(const Point3&, const Point3&, Line3&, int);
template bool LS::lineByPointAndVector(const Point2&, const Vector2&, Line2&, int);
template bool LS::lineByPointAndVector(const Point3&, const Vector3&, Line3&, int);
template bool LS::lineByTwoPlanes(const Plane3&, const Plane3&, Line3&, int);
template bool LS::lineAtInfinity(const Plane3&, Line3&, int);
// Answers 2 for a segment, 3 for a ray, 1 for a segment between equal points and -1 on failure.
// The subset must already hold trees 0 and 1.
template int LS::sublineByTwoPoints(const Point3&, const Point3&, Line3&, CurveSubset&, bool, int);
// Forwards to the segment case, so it never answers 3. A point at infinity is not moved by the
// vector, so it counts as equal points and not as a failure.
template int LS::sublineByPointAndVector(const Point3&, const Vector3&, Line3&, CurveSubset&, int);
template bool LS::pointByTwoLines(const Line2&, const Line2&, Point2&, int);
template bool LS::pointByThreePlanes(const Plane3&, const Plane3&, const Plane3&, Point3&, int);
template bool LS::pointByLineAndPlane(const Line3&, const Plane3&, Point3&, int);
template bool LS::pointByTwoCoplanarLines(const Line3&, const Line3&, Point3&, int);
template bool LS::planeByThreePoints(const Point3&, const Point3&, const Point3&, Plane3&, int);
template bool LS::planeByLineAndPoint(const Line3&, const Point3&, Plane3&, int);
template bool LS::perpendicularPlane(const Line3&, const Point3&, Plane3&, int);
// Leaves coplanarity to the caller, as pointByTwoCoplanarLines does. The bisector construction
// calls it without a test because its two lines share the point b.
template bool LS::planeByTwoCoplanarLines(const Line3&, const Line3&, Plane3&, int);
template bool LS::planeBisectorByThreePoints(const Point3&, const Point3&, const Point3&, Plane3&, int);

} // namespace mk
