// mk::LinearSystems: the records of points, lines and planes and the routines between them.
// Points are homogeneous with the weight last. A line or plane keeps several representations
// at once (coefficients, spanning points, chart matrices); its update derives the others from
// the one just set. Each record is the value behind one handle kind.
//
// The records are nested classes, defined one per header (point.h, line2.h, line3.h,
// plane3.h); the routines are defined in the headers of their own families.
#pragma once

#include <cmath>

#include "linear-algebra.h"
#include "real-traits.h"

namespace mk {

template <class R>
struct LinearSystemsT {
    using Traits = RealTraits<R>;

    class Point1;
    class Point2;
    class Point3;
    class Line2;
    class Line3;
    class Plane3;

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

using LinearSystems = LinearSystemsT<double>;

} // namespace mk
