// mk::LinearSystems: the records of points, lines and planes and the routines between them.
// Points are homogeneous with the weight last. A line or plane keeps several representations
// at once (coefficients, spanning points, chart matrices); its update derives the others from
// the one just set. Each record is the value behind one handle kind.
//
// The records are nested classes, defined one per header (point.h, line2.h, line3.h,
// plane3.h); the routines are defined in the headers of their own families.
#pragma once

#include <cmath>

#include "algebra/linear-algebra.h"
#include "core/real-traits.h"

struct sMKPickingRay;

namespace mk {

class CurveClipper;
class CurveSubset;
class PolygonalSurfaceSubset;

template <class R>
struct LinearSystemsT {
    using Traits = RealTraits<R>;

    class Point1;
    class Point2;
    class Point3;
    class Line2;
    class Line3;
    class Plane3;
    class PointInPolygonRep;

    // Bits of Line3::update and Plane3::update, which run them in the order
    // kPointsFromCoefficients, kNonNegativeWeights, kCoefficientsFromPoints, kXToY, kYToT.
    enum UpdateBits : int {
        kCoefficientsFromPoints = 1,
        kPointsFromCoefficients = 2,
        kNonNegativeWeights = 4,
        kXToY = 8,
        kYToT = 16,
    };
    // After the points were set (constructions, transformations).
    static constexpr int kUpdateFromPoints = 29;
    // After the coefficients were set (setters, the text reader).
    static constexpr int kUpdateFromCoefficients = 30;
    // Points set, signs kept: temporary lines of conic and quadric picking and drawing.
    static constexpr int kUpdateKeepingSigns = 25;

    // Equal up to scale and sign. Lines and planes compare their coefficients only, never
    // their spanning points.
    static bool arePointsEqual(const Point1& p, const Point1& q, int precision);
    static bool arePointsEqual(const Point2& p, const Point2& q, int precision);
    static bool arePointsEqual(const Point3& p, const Point3& q, int precision);
    static bool areLinesEqual(const Line2& p, const Line2& q, int precision);
    static bool areLinesEqual(const Line3& p, const Line3& q, int precision);
    static bool arePlanesEqual(const Plane3& p, const Plane3& q, int precision);

    // The P chart of a line: edge 0 is Y ~ (1, t), edge 1 is Y ~ (−t, 1), t in [−1, 1].
    // A conversion that answers false leaves its outputs untouched.
    static bool convertPToYOnLine(int edge, R const& t, R* y, int precision);
    static bool convertYToPOnLine(R const* y, int& edge, R& t, int precision);
    // The P chart of a plane: face 0 is Y ~ (1, u, v), face 1 (v, 1, u), face 2 (u, v, 1).
    static bool convertPToYOnPlane(int face, R const& u, R const& v, R* y, int precision);
    static bool convertYToPOnPlane(R const* y, int& face, R& u, R& v, int precision);

    // out := b/b.w − a/a.w, the vector from a to b; false, with out untouched, when a.w·b.w is
    // zero (a point at infinity).
    static bool vectorByTwoPoints(const Point2& a, const Point2& b, LinearAlgebra::Vector2T<R>& out,
                                  int precision);
    static bool vectorByTwoPoints(const Point3& a, const Point3& b, LinearAlgebra::Vector3T<R>& out,
                                  int precision);

    // Constructions, incidence and measures (linear-constructions.h, linear-measures.h). Each
    // answers whether its result is defined; an output may be partly written when it is not.
    static bool translatePoint(const Point2& point, const LinearAlgebra::Vector2T<R>& vector, Point2& out,
                               int precision);
    static bool translatePoint(const Point3& point, const LinearAlgebra::Vector3T<R>& vector, Point3& out,
                               int precision);
    static bool middlePoint(const Point2& a, const Point2& b, Point2& out, int precision);
    static bool middlePoint(const Point3& a, const Point3& b, Point3& out, int precision);
    static bool distance(const Point2& a, const Point2& b, R& out, int precision);
    static bool distance(const Point3& a, const Point3& b, R& out, int precision);
    static bool pointAtInfinity(const Line2& line, Point2& out, int precision);
    static bool pointAtInfinity(const Line3& line, Point3& out, int precision);
    static bool polarPointAtInfinity(const Line2& line, Point2& out, int precision);
    static bool polarPointAtInfinity(const Plane3& plane, Point3& out, int precision);
    static bool polarPointAtInfinity(const Plane3& plane, const Line3& line, Point3& out, int precision);
    static bool polarLineAtInfinity(const Line3& line, Line3& out, int precision);
    static bool getPointOnLineFromPointAndArcLength(const Line3& line, const Point3& point, R const& length,
                                                    Point3& out, int precision);
    static bool lineByTwoPoints(const Point2& a, const Point2& b, Line2& out, int precision);
    static bool lineByTwoPoints(const Point3& a, const Point3& b, Line3& out, int precision);
    static bool lineByPointAndVector(const Point2& point, const LinearAlgebra::Vector2T<R>& vector, Line2& out,
                                     int precision);
    static bool lineByPointAndVector(const Point3& point, const LinearAlgebra::Vector3T<R>& vector, Line3& out,
                                     int precision);
    static bool lineByTwoPlanes(const Plane3& first, const Plane3& second, Line3& out, int precision);
    static bool lineAtInfinity(const Plane3& plane, Line3& out, int precision);
    // -1 undefined, 1 a segment of one point, 2 a segment, 3 a ray.
    static int sublineByTwoPoints(const Point3& a, const Point3& b, Line3& line, CurveSubset& subset, bool ray,
                                  int precision);
    static int sublineByPointAndVector(const Point3& point, const LinearAlgebra::Vector3T<R>& vector, Line3& line,
                                       CurveSubset& subset, int precision);
    static bool pointByTwoLines(const Line2& first, const Line2& second, Point2& out, int precision);
    static bool pointByThreePlanes(const Plane3& first, const Plane3& second, const Plane3& third, Point3& out,
                                   int precision);
    static bool pointByLineAndPlane(const Line3& line, const Plane3& plane, Point3& out, int precision);
    static bool pointByTwoCoplanarLines(const Line3& first, const Line3& second, Point3& out, int precision);
    static bool planeByThreePoints(const Point3& a, const Point3& b, const Point3& c, Plane3& out, int precision);
    static bool planeByLineAndPoint(const Line3& line, const Point3& point, Plane3& out, int precision);
    static bool perpendicularPlane(const Line3& line, const Point3& point, Plane3& out, int precision);
    static bool planeByTwoCoplanarLines(const Line3& first, const Line3& second, Plane3& out, int precision);
    static bool planeBisectorByThreePoints(const Point3& a, const Point3& b, const Point3& c, Plane3& out,
                                           int precision);
    static bool isPointOnLine(const Point2& point, const Line2& line, int precision);
    static bool isPointOnLine(const Point3& point, const Line3& line, int precision);
    static bool isPointOnPlane(const Point3& point, const Plane3& plane, int precision);
    static bool isLineOnPlane(const Line3& line, const Plane3& plane, int precision);
    static bool areLinesCoplanar(const Line3& first, const Line3& second, int precision);
    // The closest points of the whole lines; the subsets are not read.
    static bool distanceBetweenTwoLines(const Line3& first, const CurveSubset* firstSubset, const Line3& second,
                                        const CurveSubset* secondSubset, Point3& firstFoot, Point3& secondFoot,
                                        R& distance, int precision);

    // Coordinates of points on lines and planes (linear-conversions.h): X a space point, Y its
    // weights on the spanning points, T the parameter that survives their rescaling. Each
    // result is scaled to unit length; false, with out untouched, when it is zero.
    static bool convertXToY(const Line3& line, R const* x, R* y, int precision);
    static bool convertYToT(const Line3& line, R const* y, R* t, int precision);
    static bool convertTToY(const Line3& line, R const* t, R* y, int precision);
    static bool convertYToX(const Line3& line, R const* y, R* x, int precision);
    static bool convertXToY(const Plane3& plane, R const* x, R* y, int precision);
    static bool convertYToT(const Plane3& plane, R const* y, R* t, int precision);
    static bool convertTToY(const Plane3& plane, R const* t, R* y, int precision);
    static bool convertYToX(const Plane3& plane, R const* y, R* x, int precision);
    // The point at (edge, t) of the line through the n-coordinate points p0 and p1.
    static bool mapPointOnLine(int n, int edge, R const& t, R const* p0, R const* p1, R* out, int precision);
    // The point at (face, u, v) of the plane chart over the n-coordinate points p0, p1 and p2.
    // False, with out untouched, for a face the chart does not have; false, with the unscaled
    // point written, when the point is zero.
    static bool mapPointOnPlane(int n, int face, R const& u, R const& v, R const* p0, R const* p1, R const* p2,
                                R* out, int precision);

    // Picking (point3-picking.cpp, line3-picking.cpp, plane3-picking.cpp): the ray's origin and
    // unit direction are read; its distance and depth are written as each kind says.
    static bool pick(const Point3& point, sMKPickingRay* ray, int precision);
    static bool pickPointOnCurve(const Line3& line, sMKPickingRay* ray, R* y, int precision);
    static bool pickPointOnSurface(const Plane3& plane, sMKPickingRay* ray, R* y, int precision);

    // Projection onto lines, planes and their subsets (linear-projection.cpp); a null subset
    // stands for the whole line or plane.
    static bool projectPointOnLine(const Point3& point, const Line3& line, const CurveSubset* subset, Point3& out,
                                   R& distance, int precision);
    static bool projectPointOnPlane(const Point3& point, const Plane3& plane, const PolygonalSurfaceSubset* subset,
                                    Point3& out, R& distance, int precision);
    // Points of a convex polygon subset by fan sector (polygon-parameters.cpp).
    static bool getPolygonParameter(const Plane3& plane, const PolygonalSurfaceSubset* subset, const Point3& point,
                                    PointInPolygonRep& out, int precision);
    static bool getPointInConvexPolygon(const Plane3& plane, const PolygonalSurfaceSubset* subset,
                                        const PointInPolygonRep& rep, Point3& out, int precision);

    // The crossings with the slab lo ≤ x/w ≤ hi of the line through A and B, whose clip
    // coordinates on one axis are (xa, wa) and (xb, wb) (line-clipping-transitions.cpp); edge0
    // and edge1 are the clipper's numbers of the line chart's edges. False, with nothing
    // inserted, when a crossing has no chart parameter.
    static bool insertLineClippingTransitions(R const& xa, R const& wa, R const& xb, R const& wb, R const& lo,
                                              R const& hi, CurveClipper& clipper, int slab, int edge0, int edge1,
                                              int precision);

    // The rows of a space line's dual matrix, each a point of the line and a plane through it:
    // rows 0 to 2 lie in the coordinate planes x = 0, y = 0, z = 0, row 3 is the point at
    // infinity (d, 0).
    static void dualMatrixRows(const R* plucker, R (&rows)[4][4]);
    // The unit direction of a finite line and its point in the coordinate plane across the
    // strongest direction component, weight 1; false for a line at infinity.
    static bool axisFrame(const Line3& axis, R* direction, R* point, int precision);

private:
    // Whether the n-vectors p and q are proportional: the mean of |p_i·q_j − p_j·q_i| over the
    // pairs i < j is zero at the precision.
    static bool areProportional(int n, const R* p, const R* q, int precision)
    {
        R sum = R(0);
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                sum += std::fabs(p[i] * q[j] - p[j] * q[i]);
        return Traits::isZero(sum / R(n * (n - 1) / 2), precision);
    }

    // A homogeneous point of n numbers is turned to a weight that is not negative.
    static void makeWeightNonNegative(int n, R* point)
    {
        if (point[n - 1] < R(0))
            for (int i = 0; i < n; ++i)
                point[i] = -point[i];
    }

    static bool isAtInfinity(int n, const R* point, int precision) { return Traits::isZero(point[n - 1], precision); }

    static R norm3(const R* x) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]); }

    // Index of the largest |x_i|, i < n; the first one on ties.
    static int largestMagnitude(int n, const R* x)
    {
        int k = 0;
        for (int i = 1; i < n; ++i)
            if (std::fabs(x[i]) > std::fabs(x[k]))
                k = i;
        return k;
    }
};

// The records and the routines their headers define are instantiated once, in
// linear-systems.cpp; a routine defined in a source file (picking, clipping, projection,
// polygon parameters) is instantiated by that file.
extern template struct LinearSystemsT<double>;

using LinearSystems = LinearSystemsT<double>;

} // namespace mk
