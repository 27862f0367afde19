// mk::QuadraticSystems: conics of the plane and of space, quadric surfaces and the routines
// between them and the linear objects. A conic is kept in the projective frame of three of its
// points P0, P1, P2 and three numbers (a, b, c): the points x0·P0 + x1·P1 + x2·P2 with
// a·x0·x1 + b·x0·x2 + c·x1·x2 = 0. A quadric is kept as the 4 × 4 frame that maps a standard
// sphere, cone or plane onto it. Points are homogeneous with the weight last.
//
// The records are nested classes, defined one per header (conic2.h, conic3.h, quadric3.h in the
// quadrics folder, point-on-circle-arc-rep.h); the routines are defined in the headers of their
// own families.
#pragma once

#include "algebra/linear-algebra.h"
#include "core/real-traits.h"
#include "linear/linear-systems.h"

struct sMKPickingRay;

namespace mk {

class BezierCubicCurveProcessor;
class CurveClipper;
class CurveSubset;
class PolygonalSurfaceSubset;
class TriangleProcessor;

template <class R>
struct QuadraticSystemsT {
    using Traits = RealTraits<R>;
    using LS = LinearSystemsT<R>;
    using Point2 = typename LS::Point2;
    using Point3 = typename LS::Point3;
    using Line2 = typename LS::Line2;
    using Line3 = typename LS::Line3;
    using Plane3 = typename LS::Plane3;
    using Vector3 = LinearAlgebra::Vector3T<R>;

    class Conic2;
    class Conic3;
    class Quadric3;
    class PointOnCircleArcRep;
    class LengthAndAngleOfCircleArcProcessor;
    class ClipAxisSegmentProcessor;
    class ConicCubicProcessor;
    class ConicArcProcessor;
    class ConicRendererProcessor;
    class ConeAreaProcessor;
    class ConeRendererProcessor;
    class CylinderRendererProcessor;

    // The conic kinds; any other value is no curve at all.
    enum ConicKind : int {
        kProperConic = 0, // edges 0 and 1
        kLinePair = 1,    // lines P0P1 (edges 2, 3) and P0P2 (edges 4, 5), P0 the double point
        kDoubleLine = 2,  // line P0P1 (edges 6, 7)
    };
    // The quadric kinds that have faces; kinds 1 and 3 are never built.
    enum QuadricKind : int {
        kSphere = 0,    // faces 0 to 5
        kCone = 2,      // faces 6 to 13; a cylinder when the apex lies at infinity
        kPlanePair = 4, // faces 14 to 19
        kPlane = 5,     // faces 20 to 22
    };
    // What affineKindOfConic3 tells a space conic to be; negative when it cannot decide.
    enum AffineKind : int {
        kEllipse = 2,
        kParabola = 3,
        kHyperbola = 4,
        kTwoLines = 5,
        kOneLine = 6,
        kCircle = 7,
    };

    // A conic as the point mapping reads it, built on the stack over a conic that outlives it:
    // dimension 3 for a plane conic, 4 for a space conic; frame holds three points of that many
    // coordinates.
    struct sConicMapping {
        int dimension;
        int kind;
        R a, b, c;
        R const* frame;
    };
    // The mapping and what drawing needs besides; the factors are null for a plane conic.
    struct sConicData : sConicMapping {
        R const* matrix;
        R const* frameLU;
        int const* framePivots;
    };
    // One coordinate of a proper conic against its weight at the three frame points, with the
    // conic's numbers: the quadratics x(t) and w(t) of the mapping before any scaling.
    struct sConicCoordinate {
        R values[3];
        R weights[3];
        R a, b, c;
    };

    static bool isEdgeEnabled(int kind, int edge)
    {
        switch (kind) {
        case kProperConic:
            return edge == 0 || edge == 1;
        case kLinePair:
            return edge >= 2 && edge <= 5;
        case kDoubleLine:
            return edge == 6 || edge == 7;
        default:
            return false;
        }
    }

    // The point of edge e at t, scaled to unit length (conic-mapping.cpp). A proper conic's
    // point is the quadratic of the edge, whatever its scale; a degenerate conic's point is a
    // line chart's. False for an edge the kind does not have, with the point not written, and
    // for a proper conic whose point is exactly zero, with zeros written.
    static bool mapPointOnConic(const sConicMapping& mapping, int edge, R const& t, R* point, int precision);

    // Clipping (conic-clipping.cpp). The (edge, t) where a proper conic's coordinate over its
    // weight equals bound: their number, -1 for a null array, -2 when the roots fail.
    static int findConic1DTransitions(const sConicCoordinate& coordinate, R bound, int* edges, R* parameters,
                                      int precision);
    // Feeds the clipper with a conic whose frame is already in clip coordinates: 0, -2 when a
    // crossing search fails (what was given stays), -3 for a kind that is no curve.
    static int insertConicClippingTransitions(const sConicMapping& mapping, CurveClipper& clipper, int precision);

    // Discretisation (conic-discretization.h) of an arc of a proper conic's edge 0 or 1 into
    // pieces: the ends A and B, the control point X where their tangents meet and the bulge w, the
    // arc crossing the segment from the chord's middle S towards X at S + (1/2 + w)·(X − S). Each
    // point has the conic's dimension n and is divided by its weight.
    // One piece for [t0, t1]: 1, 0 when the end tangents are parallel (the arc is too wide for
    // one piece), or the negative code of the step that failed.
    static int initBezierCubicApprox(const sConicData& data, int edge, R const& t0, R const& t1, R* A, R* B, R* X,
                                     R& w, int precision);
    // The halves (A, M, X1, w2) and (M, B, X2, w2) of a piece, M the point of its arc where the
    // tangent is parallel to the chord: 0, or a negative code.
    static int subdivideBezierCubicApprox(int n, const R* A, const R* B, const R* X, R const& w, R* M, R* X1, R* X2,
                                          R& w2, int precision);
    // The drivers split pieces until each is flat and hand them out in the order of the arc:
    // control polygons A, X, X, B, or triangles (A, B, X), each point padded to four numbers with
    // 1s. A piece is flat when its bulge is clearly below 0.3 and twice the area of its control
    // triangle is below 2^-8 (2^-flatness for triangles). 0 when done, also for an edge other
    // than 0 and 1; -2, -21, -22, -23 or -3 when a piece could not be made, with what was handed
    // out kept by the processor.
    static int discConicBezierCubic(const sConicData& data, int edge, R const& t0, R const& t1,
                                    BezierCubicCurveProcessor& processor, int precision);
    static int discretizeConic(const sConicData& data, int edge, R const& t0, R const& t1, TriangleProcessor& processor,
                               int flatness, int precision);

    // Conics through five points or tangent to five lines (five-point-conics.h). The plane
    // fits answer whether the input defines a conic, the output partly written when not.
    static bool conicByFivePoints(const Point2& p0, const Point2& p1, const Point2& p2, const Point2& p3,
                                  const Point2& p4, Conic2& out, int precision);
    static bool conicByFiveLines(Line2 l0, Line2 l1, Line2 l2, Line2 l3, Line2 l4, Conic2& out, int precision);
    // points: five homogeneous points of four numbers, one after the other. The kind built, 0 or
    // 1, or -1, -3 or -4 when the points define no conic; normal is neither read nor written.
    static int buildConicByFivePoints(const R* points, Conic3& out, int precision);
    // The conic through the five element points of E0, E1, E2 (twelve numbers, the conic's points
    // being s²·E0 + 2su·E2 + u²·E1): buildConicByFivePoints' answer, or -2 with out untouched
    // when an element point lies at infinity.
    static int conicByElements(const R* elements, Conic3& out, int precision);
    // The same through an element point at infinity, taken as it is: a hyperbola's points at
    // (s, u) = (1, ±1) are its asymptotic directions. -2 only when an element point is zero. A
    // proper conic takes the equation its elements give exactly, in the frame the fit chose.
    static int conicThroughElements(const R* elements, Conic3& out, int precision);
    // Fits the conic again through the element points of its own elements. False when that fit
    // failed; the conic is then left as it was, as it is when it has no elements.
    static bool refitThroughElements(Conic3& conic, int precision);
    // The conic through five coplanar points, its normal taken from the support plane or else
    // from the first three points that span a plane, refitted through its elements.
    static bool conicByFiveCoplanarPoints(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3,
                                          const Point3& p4, const Plane3* support, Conic3& out, int precision);

    // Circles (circle-constructions.h): through three points, from a centre and a point or a
    // radius, around an axis. Points on one line, and a centre at infinity, give their line
    // (kind 2). False when the input defines no circle; the output may be partly written then.
    static bool circleByThreePoints(const Point2& a, const Point2& b, const Point2& c, Conic2& out, int precision);
    static bool circleByCenterAndPoint(const Point2& centre, const Point2& point, Conic2& out, int precision);
    static bool circleByThreePoints(const Point3& a, const Point3& b, const Point3& c, const Plane3* support,
                                    Conic3& out, int precision);
    // The circle through the three points, and as arc's intervals the arc from a to b through c.
    static bool circleArcByThreePoints(const Point3& a, const Point3& b, const Point3& c, const Plane3* support,
                                       Conic3& out, CurveSubset& arc, int precision);
    static bool circleOnPlaneByCenterAndPoint(const Plane3& plane, const Point3& centre, const Point3& point,
                                              Conic3& out, int precision);
    static bool circleOnPlaneByCenterAndRadius(const Plane3& plane, const Point3& centre, R const& radius,
                                               Conic3& out, int precision);
    static bool circleByAxisAndPoint(const Line3& axis, const Point3& point, Conic3& out, int precision);

    // Plane sections of quadrics (plane-sections.h in the quadrics folder): a proper conic, or
    // the generators or lines where the plane passes through a cone's apex or cuts a pair of
    // planes or a plane; false when the plane meets the quadric in no curve.
    static bool conicByQuadricAndPlane(const Quadric3& quadric, const Plane3& plane, Conic3& out, int precision);

    // Quadric constructions and what is read off conics and quadrics (quadric-constructions.h in
    // the quadrics folder, conic-accessors.h, quadric-accessors.h). The sphere keeps its fields when its derived
    // fields cannot be made.
    static bool sphereByCenterAndRadius(const Point3& centre, R const& radius, Quadric3& out, int precision);
    // out[5]: a sphere's centre (x, y, z, 1) and radius, 1; a plane's coefficients and 0, 0; -1
    // with nothing written for any other kind.
    static int sphereCoordinates(const Quadric3& quadric, R* out);
    // The plane of a plane quadric; false, with the plane untouched, for any other kind.
    static bool planeOfFlatQuadric(const Quadric3& quadric, Plane3& plane, int precision);
    // The plane through the conic's frame, turned to agree with its normal; its coefficients are
    // written even when the frame spans no plane.
    static bool planeOfConic(const Conic3& conic, Plane3& plane, int precision);
    // The radius of a circle; false, with radius untouched, for any other conic.
    static bool radiusOfCircle(const Conic3& conic, R& radius, int precision);

    // Incidence with the linear objects (conic-polars.cpp, conic-intersections.cpp,
    // quadric-incidence.cpp). The intersections answer how many points they wrote, in order
    // into first and then second, and a negative code of their own on failure.
    static bool isPointOnConic(const Point2& point, const Conic2& conic, int precision);
    static bool isPointOnConic(const Point3& point, const Conic3& conic, int precision);
    static bool polarLineByPointAndConic(const Point2& point, const Conic2& conic, Line2& polar, int precision);
    static bool polarPointByLineAndConic(const Line2& line, const Conic2& conic, Point2& pole, int precision);
    // Writes only the line's points and Plücker coordinates, and its charts.
    static bool polarLineByPointAndConic(const Point3& point, const Conic3& conic, Line3& polar, int precision);
    static bool polarPointByLineAndConic(const Line3& line, const Conic3& conic, Point3& pole, int precision);
    static bool polarPlaneByPointAndQuadric(const Point3& point, const Quadric3& quadric, Plane3& polar,
                                            int precision);
    static bool polarPointByPlaneAndQuadric(const Plane3& plane, const Quadric3& quadric, Point3& pole,
                                            int precision);
    static int getPointsByLineAndConic(const Line2& line, const Conic2& conic, Point2& first, Point2& second,
                                       int precision);
    static int getPointsByLineAndConic(const Line3& line, const Conic3& conic, Point3& first, Point3& second,
                                       int precision);
    static int getPointsByLineAndQuadric(const Line3& line, const Quadric3& quadric, Point3& first, Point3& second,
                                         int precision);
    static int getPointsByPlaneAndConic(const Plane3& plane, const Conic3& conic, Point3& first, Point3& second,
                                        int precision);
    // Writes two points of a space line in the order of their parameter along it: 2, or -88 when
    // a point has no parameter on the line.
    static int writeInLineOrder(const Line3& line, const R* x, const R* y, Point3& first, Point3& second,
                                int precision);

    // Circle arcs and measures (circle-arcs.cpp). The arc angle: 1 with it, 0 when the conic is
    // not a circle or an arc cannot be measured.
    static int angleOfCircleArc(const Conic3& conic, const CurveSubset& subset, bool degrees, R& angle,
                                int precision);
    // 1 with three points a third of the circumference apart from P0, 0 for a conic that is no
    // circle, -1 when the length or a point cannot be computed.
    static int threePointsOnCircle(const Conic3& conic, Point3& first, Point3& second, Point3& third, int precision);
    // The area of an ellipse or circle: area is set to 0 first; 1, 0 with LARGEST_POSITIVE for an
    // unbounded conic, -1.
    static int areaOfConic(const Conic3& conic, R& area, int precision);

    // Space conic measures (conic-metrics.h): the affine kind, negative when the line at infinity
    // of the conic's plane or its meeting with the conic fails; the centre, at infinity for a
    // parabola and none for a double line; the semi-axes of an ellipse or circle, larger first.
    static int affineKindOfConic3(const Conic3& conic, int precision);
    static bool getCenterOfConic3(const Conic3& conic, Point3& centre, int precision);
    static bool getConicMetrics3(const Conic3& conic, R& first, R& second, int precision);
    // Along circles and segments of double lines (conic-arcs.h). An arc starts at its end nearer
    // the conic's P0, and its parameter is the fraction of its length from there.
    static bool getLengthOfConicArc(const Conic3& conic, const CurveSubset* subset, R& length, int precision);
    static bool getPointOnConicFromPointAndArcLength(const Conic3& conic, const Point3& start, R const& length,
                                                     Point3& out, int precision);
    static bool convertConicParameterToCircleArcParameter3(const Conic3& conic, const CurveSubset& subset, int edge,
                                                           R const& t, PointOnCircleArcRep& out, int precision);
    static bool getPointOnCircleArc(const PointOnCircleArcRep& parameter, const Conic3& conic,
                                    const CurveSubset& subset, const Point3& a, const Point3& b, const Point3& c,
                                    Point3& out, int precision);
    // The elements E0, E1, E2 of a proper conic (conic-elements.h), twelve numbers into elements,
    // which are zeros unless it answers true: false for a null array, a degenerate conic or an
    // origin at infinity.
    static bool buildElementsFromConic(const Conic3& conic, R* elements, int precision);
    // The conic tangent to five coplanar lines taken in order as the sides of a pentagon
    // (five-point-conics.h), oriented by the support plane or else by the plane of l0 and l1.
    static bool conicByFiveCoplanarLines(const Line3& l0, const Line3& l1, const Line3& l2, const Line3& l3,
                                         const Line3& l4, const Plane3* support, Conic3& out, int precision);
    // Spheres and circles met (circle-intersections.h in the quadrics folder). The circle of two
    // spheres whose surfaces cross; the points of two coplanar circles, or of a circle or line
    // with a double line: their number, -1 or -2 when a step fails.
    static bool getCircleByTwoSpheres(const Quadric3& first, const Quadric3& second, Conic3& out, int precision);
    static int getPointsByTwoCoplanarCircles(const Conic3& a, const Conic3& b, Point3& first, Point3& second,
                                             int precision);
    // The image of a conic by the projective map of the matrix (4 × 4, column-major, leading
    // dimension ld; conic-image.h), its normal mapped as a direction. False, with destination
    // untouched, when the mapped frame spans no plane.
    static bool apply(const Conic3& source, const R* matrix, int ld, Conic3& destination, int precision);
    // Quadric parameters.
    static bool getQuadricParameter(const Point3& point, const Quadric3& quadric, int& face, R& u, R& v,
                                    int precision);
    // The barycentre of a sphere, solid cone or cylinder (quadric-secondary-fields.h); the subset
    // is not read.
    static bool getQuadricBarycenter(const Quadric3& quadric, const PolygonalSurfaceSubset* subset, Point3& out,
                                     int precision);
    // Quadric constructions (quadric-constructions.h). The sphere routines answer 1 for a sphere,
    // 0 when it degenerates into a plane (written), -1 otherwise. A cylinder around an axis is
    // bounded across it: mode 0 (the whole axis) where the axis leaves the cube of half-side 8
    // about its point nearest the origin, 1 (a ray) at its origin and where it leaves the cube of
    // half-side 8 about that origin, 2 at the ends of a segment.
    static int sphereByFourPoints(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3,
                                  Quadric3& out, int precision);
    static int sphereByCenterAndPoint(const Point3& centre, const Point3& point, Quadric3& out, int precision);
    static bool coneByConicAndPoint(const Conic3& base, const Point3& apex, Quadric3& out, bool deriveBounds,
                                    int precision);
    static bool cylinderByConicAndLine(const Conic3& base, const Line3& line, Quadric3& out, int precision);
    static bool cylinderBySublineAndPoint(int mode, const Line3& axis, const CurveSubset& subset, const Point3& point,
                                          Quadric3& out, int precision);
    static bool cylinderByConicAndVector(const Conic3& base, const Vector3& vector, Quadric3& out, int precision);

    // The image of a point by the inversion of centre c and power k (point-inversion.h): x goes
    // to c + k·(x − c)/|x − c|², a point at infinity to the centre. False when k is zero or not a
    // number, the centre lies at infinity or the point is the centre.
    static bool pointImageByInversion(const Point3& centre, R const& power, const Point3& source, Point3& out,
                                      int precision);
    // The images of circles, lines, planes and spheres by that inversion (inversion-images.h in
    // the quadrics folder). The curves answer 1 for a circle, 0 when a point has no image or the
    // image is no circle; the surfaces answer 0 when a point has no image and otherwise
    // sphereByFourPoints' answer, the sphere's negative answers as -1.
    static int circleImageByInversion(const Point3& centre, R const& power, const Conic3& circle, Conic3& out,
                                      int precision);
    static int lineImageByInversion(const Point3& centre, R const& power, const Line3& line, Conic3& out,
                                    int precision);
    static int planeImageByInversion(const Point3& centre, R const& power, const Plane3& plane, Quadric3& out,
                                     int precision);
    static int sphereImageByInversion(const Point3& centre, R const& power, const Quadric3& sphere, Quadric3& out,
                                      int precision);
    // The image of a quadric by the column-major 4 × 4 matrix of leading dimension ld
    // (quadric-image.h in the quadrics folder): false when it is undefined, the destination then
    // holding what was mapped.
    static bool apply(const Quadric3& source, const R* matrix, int ld, Quadric3& destination, int precision);

};

// The records and the routines their headers define are instantiated once: the conic ones in
// quadratic-systems.cpp, the quadric ones in quadrics.cpp of the quadrics folder.
extern template struct QuadraticSystemsT<double>;

using QuadraticSystems = QuadraticSystemsT<double>;

} // namespace mk
