// Points, lines, planes and sublines built from other linear objects. Inputs are read into
// locals before an output is written, so an output may be one of the inputs.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "linear/line-chart.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-systems.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "subsets/curve-subset.h"

namespace mk {

namespace linear_detail {

// The point where the line (d, m) meets the plane (a, b, c, e), unscaled: zero when the line
// lies on the plane, of weight zero when it is parallel to it.
template <class R>
void meetLineAndPlane(const R* d, const R* m, const R* plane, R* out)
{
    const R a = plane[0], b = plane[1], c = plane[2], e = plane[3];
    out[0] = d[0] * e + m[1] * c - m[2] * b;
    out[1] = d[1] * e + m[2] * a - m[0] * c;
    out[2] = d[2] * e + m[0] * b - m[1] * a;
    out[3] = -(d[0] * a + d[1] * b + d[2] * c);
}

// The plane through the line (d, m) and the point x, unscaled: zero when x lies on the line.
template <class R>
void joinLineAndPoint(const R* d, const R* m, const R* x, R* out)
{
    out[0] = m[0] * x[3] + d[1] * x[2] - d[2] * x[1];
    out[1] = m[1] * x[3] + d[2] * x[0] - d[0] * x[2];
    out[2] = m[2] * x[3] + d[0] * x[1] - d[1] * x[0];
    out[3] = -(m[0] * x[0] + m[1] * x[1] + m[2] * x[2]);
}

template <class R>
R norm(int n, const R* x)
{
    R sum = R(0);
    for (int i = 0; i < n; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum);
}

} // namespace linear_detail

// ---------------------------------------------------------------------------------------------
// Points and vectors

// The affine point moves by the vector; a point at infinity stays where it is.
template <class R>
bool LinearSystemsT<R>::translatePoint(const Point2& point, const LinearAlgebra::Vector2T<R>& vector, Point2& out,
                                       int)
{
    const R w = point.w, x = point.x + w * vector.x, y = point.y + w * vector.y;
    out.x = x;
    out.y = y;
    out.w = w;
    return true;
}

template <class R>
bool LinearSystemsT<R>::translatePoint(const Point3& point, const LinearAlgebra::Vector3T<R>& vector, Point3& out,
                                       int)
{
    const R w = point.w, x = point.x + w * vector.x, y = point.y + w * vector.y, z = point.z + w * vector.z;
    out.x = x;
    out.y = y;
    out.z = z;
    out.w = w;
    return true;
}

// With one point at infinity the result is that point; with both, the sum is zero.
template <class R>
bool LinearSystemsT<R>::middlePoint(const Point2& a, const Point2& b, Point2& out, int precision)
{
    R m[3] = {a.w * b.x + b.w * a.x, a.w * b.y + b.w * a.y, R(2) * a.w * b.w};
    const bool ok = BasicLinearAlgebraT<R>::normalize(3, m, 1, precision);
    storePoint(m, out);
    return ok;
}

template <class R>
bool LinearSystemsT<R>::middlePoint(const Point3& a, const Point3& b, Point3& out, int precision)
{
    R m[4] = {a.w * b.x + b.w * a.x, a.w * b.y + b.w * a.y, a.w * b.z + b.w * a.z, R(2) * a.w * b.w};
    const bool ok = BasicLinearAlgebraT<R>::normalize(4, m, 1, precision);
    storePoint(m, out);
    return ok;
}

// The line's direction from A to B (d = A − B for points of weight 1).
template <class R>
bool LinearSystemsT<R>::pointAtInfinity(const Line3& line, Point3& out, int precision)
{
    R x[4] = {-line.plucker[0], -line.plucker[1], -line.plucker[2], R(0)};
    const bool ok = BasicLinearAlgebraT<R>::normalize(4, x, 1, precision);
    storePoint(x, out);
    return ok;
}

template <class R>
bool LinearSystemsT<R>::pointAtInfinity(const Line2& line, Point2& out, int precision)
{
    R x[3] = {-line.coefficients[1], line.coefficients[0], R(0)};
    const bool ok = BasicLinearAlgebraT<R>::normalize(3, x, 1, precision);
    storePoint(x, out);
    return ok;
}

// A plane line has no polar direction of its own here: nothing is written.
template <class R>
bool LinearSystemsT<R>::polarPointAtInfinity(const Line2&, Point2&, int)
{
    return false;
}

// The direction of the plane's normal.
template <class R>
bool LinearSystemsT<R>::polarPointAtInfinity(const Plane3& plane, Point3& out, int precision)
{
    R x[4] = {plane.coefficients[0], plane.coefficients[1], plane.coefficients[2], R(0)};
    const bool ok = BasicLinearAlgebraT<R>::normalize(4, x, 1, precision);
    storePoint(x, out);
    return ok;
}

// d × n: the direction within the plane perpendicular to the line.
template <class R>
bool LinearSystemsT<R>::polarPointAtInfinity(const Plane3& plane, const Line3& line, Point3& out, int precision)
{
    const R* d = line.plucker;
    const R* n = plane.coefficients;
    R x[4] = {d[1] * n[2] - d[2] * n[1], d[2] * n[0] - d[0] * n[2], d[0] * n[1] - d[1] * n[0], R(0)};
    const bool ok = BasicLinearAlgebraT<R>::normalize(4, x, 1, precision);
    storePoint(x, out);
    return ok;
}

// The point does not have to lie on the line: it moves along the line's direction from A to B.
template <class R>
bool LinearSystemsT<R>::getPointOnLineFromPointAndArcLength(const Line3& line, const Point3& point,
                                                            R const& length, Point3& out, int precision)
{
    R x[4];
    loadPoint(point, x);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, x, 1, precision))
        return false;
    Point3 direction;
    if (!pointAtInfinity(line, direction, precision))
        return false;
    x[0] += length * direction.x;
    x[1] += length * direction.y;
    x[2] += length * direction.z;
    storePoint(x, out);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lines

template <class R>
bool LinearSystemsT<R>::lineByTwoPoints(const Point2& a, const Point2& b, Line2& out, int precision)
{
    R points[2][3];
    loadPoint(a, points[0]);
    loadPoint(b, points[1]);
    for (int i = 0; i < 2; ++i) {
        makeWeightNonNegative(3, points[i]);
        BasicLinearAlgebraT<R>::copy(3, points[i], 1, out.points[i], 1);
    }
    R work[3 * 2 + 2];
    return BasicLinearAlgebraT<R>::cbasis(3, out.points[0], 3, out.coefficients, 1, work, precision) == 2;
}

template <class R>
bool LinearSystemsT<R>::lineByTwoPoints(const Point3& a, const Point3& b, Line3& out, int precision)
{
    R points[2][4];
    loadPoint(a, points[0]);
    loadPoint(b, points[1]);
    BasicLinearAlgebraT<R>::copy(8, points[0], 1, out.points[0], 1);
    return out.update(kUpdateFromPoints, precision);
}

template <class R>
bool LinearSystemsT<R>::lineByPointAndVector(const Point2& point, const LinearAlgebra::Vector2T<R>& vector,
                                             Line2& out, int precision)
{
    R first[3], second[3];
    loadPoint(point, first);
    loadPoint(point, second);
    const R vx = vector.x, vy = vector.y;
    if (!BasicLinearAlgebraT<R>::hnormalize(3, second, 1, precision))
        return false;
    second[0] += vx;
    second[1] += vy;
    makeWeightNonNegative(3, first);
    BasicLinearAlgebraT<R>::copy(3, first, 1, out.points[0], 1);
    BasicLinearAlgebraT<R>::copy(3, second, 1, out.points[1], 1);
    R work[3 * 2 + 2];
    return BasicLinearAlgebraT<R>::cbasis(3, out.points[0], 3, out.coefficients, 1, work, precision) == 2;
}

template <class R>
bool LinearSystemsT<R>::lineByPointAndVector(const Point3& point, const LinearAlgebra::Vector3T<R>& vector,
                                             Line3& out, int precision)
{
    R points[2][4] = {{point.x, point.y, point.z, point.w}, {vector.x, vector.y, vector.z, R(0)}};
    BasicLinearAlgebraT<R>::copy(8, points[0], 1, out.points[0], 1);
    return out.update(kUpdateFromPoints, precision);
}

// d = N2 × N1 and m = e2·N1 − e1·N2, turned so that det(N1, N2, d) is not negative, which
// makes d = N1 × N2 for planes that meet. Parallel planes give their line at infinity.
// Proportional planes give no line at all: every number is zero.
template <class R>
bool LinearSystemsT<R>::lineByTwoPlanes(const Plane3& first, const Plane3& second, Line3& out, int precision)
{
    const R a1 = first.coefficients[0], b1 = first.coefficients[1], c1 = first.coefficients[2];
    const R e1 = first.coefficients[3];
    const R a2 = second.coefficients[0], b2 = second.coefficients[1], c2 = second.coefficients[2];
    const R e2 = second.coefficients[3];
    R plucker[6] = {c1 * b2 - b1 * c2, a1 * c2 - c1 * a2, b1 * a2 - a1 * b2,
                    e2 * a1 - e1 * a2, e2 * b1 - e1 * b2, e2 * c1 - e1 * c2};
    const R* d = plucker;
    const R det = a1 * (b2 * d[2] - c2 * d[1]) - b1 * (a2 * d[2] - c2 * d[0]) + c1 * (a2 * d[1] - b2 * d[0]);
    if (det < R(0))
        for (R& x : plucker)
            x = -x;
    BasicLinearAlgebraT<R>::copy(6, plucker, 1, out.plucker, 1);
    if (Traits::isZero(linear_detail::norm(6, plucker), precision))
        return false;
    return out.update(kUpdateFromCoefficients, precision);
}

// W is the weight of the plane's points as a linear form of their T coordinates; its null
// space in T, mapped to space, spans the line at infinity.
template <class R>
bool LinearSystemsT<R>::lineAtInfinity(const Plane3& plane, Line3& out, int precision)
{
    R W[3];
    for (int j = 0; j < 3; ++j) {
        W[j] = R(0);
        for (int i = 0; i < 3; ++i)
            W[j] += plane.tToY[j][i] * plane.points[i][3];
    }
    if (Traits::isZero(W[2], precision)) {
        Plane3 atInfinity;
        atInfinity.coefficients[0] = atInfinity.coefficients[1] = atInfinity.coefficients[2] = R(0);
        atInfinity.coefficients[3] = R(1);
        atInfinity.update(kUpdateFromCoefficients, precision);
        return lineByTwoPlanes(plane, atInfinity, out, precision);
    }
    W[0] /= W[2];
    W[1] /= W[2];
    R points[2][4];
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 4; ++j) {
            points[k][j] = R(0);
            for (int i = 0; i < 3; ++i)
                points[k][j] += (plane.tToY[k][i] - W[k] * plane.tToY[2][i]) * plane.points[i][j];
        }
        points[k][3] = R(0);
    }
    BasicLinearAlgebraT<R>::copy(8, points[0], 1, out.points[0], 1);
    out.update(kUpdateFromPoints, precision);
    return true;
}

// The line at infinity of the planes perpendicular to the line.
template <class R>
bool LinearSystemsT<R>::polarLineAtInfinity(const Line3& line, Line3& out, int precision)
{
    R plucker[6] = {R(0), R(0), R(0), line.plucker[0], line.plucker[1], line.plucker[2]};
    if (!BasicLinearAlgebraT<R>::normalize(6, plucker, 1, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(6, plucker, 1, out.plucker, 1);
    return out.update(kUpdateFromCoefficients, precision);
}

// ---------------------------------------------------------------------------------------------
// Sublines

// The segment or ray from a through b, in the line chart of the line through them. The ray ends
// at the line's point at infinity, whose weights on A and B are (B.w, −A.w).
template <class R>
int LinearSystemsT<R>::sublineByTwoPoints(const Point3& a, const Point3& b, Line3& line, CurveSubset& subset,
                                          bool ray, int precision)
{
    if (arePointsEqual(a, b, precision))
        return ray ? -1 : 1;
    if (Traits::isZero(a.w, precision) || Traits::isZero(b.w, precision))
        return -1;
    if (!lineByTwoPoints(a, b, line, precision))
        return -1;
    const R atInfinity[2] = {line.points[1][3], -line.points[0][3]};
    int edge = 0;
    R t = R(0);
    if (!convertYToPOnLine(atInfinity, edge, t, precision) || Traits::isZero(t, precision))
        return -1;

    BSPTree1& edge0 = *subset.trees.at(0);
    BSPTree1& edge1 = *subset.trees.at(1);
    for (auto& tree : subset.trees)
        tree->setTo(true);
    if (!ray) {
        edge0.combineSegment(-1.0, 0.0, BSPTree1::kDifference, precision);
        edge1.combineSegment(0.0, 1.0, BSPTree1::kDifference, precision);
        return 2;
    }
    if (edge == 0) {
        edge0.combineSegment(t, 0.0, BSPTree1::kDifference, precision);
    } else {
        edge0.combineSegment(-1.0, 0.0, BSPTree1::kDifference, precision);
        edge1.combineSegment(t, 1.0, BSPTree1::kDifference, precision);
    }
    return 3;
}

// The segment from the point to the point moved by the vector.
template <class R>
int LinearSystemsT<R>::sublineByPointAndVector(const Point3& point, const LinearAlgebra::Vector3T<R>& vector,
                                               Line3& line, CurveSubset& subset, int precision)
{
    Point3 end;
    translatePoint(point, vector, end, precision);
    return sublineByTwoPoints(point, end, line, subset, false, precision);
}

// ---------------------------------------------------------------------------------------------
// Points from lines and planes

// Parallel lines meet at their common point at infinity.
template <class R>
bool LinearSystemsT<R>::pointByTwoLines(const Line2& first, const Line2& second, Point2& out, int precision)
{
    R rows[2][3];
    BasicLinearAlgebraT<R>::copy(3, first.coefficients, 1, rows[0], 1);
    BasicLinearAlgebraT<R>::copy(3, second.coefficients, 1, rows[1], 1);
    R x[3];
    R work[3 * 2 + 2];
    const int rank = BasicLinearAlgebraT<R>::cbasis(3, rows[0], 3, x, 1, work, precision);
    storePoint(x, out);
    return rank == 2;
}

template <class R>
bool LinearSystemsT<R>::pointByThreePlanes(const Plane3& first, const Plane3& second, const Plane3& third,
                                           Point3& out, int precision)
{
    R rows[3][4];
    BasicLinearAlgebraT<R>::copy(4, first.coefficients, 1, rows[0], 1);
    BasicLinearAlgebraT<R>::copy(4, second.coefficients, 1, rows[1], 1);
    BasicLinearAlgebraT<R>::copy(4, third.coefficients, 1, rows[2], 1);
    R x[4];
    R work[4 * 3 + 3];
    const int rank = BasicLinearAlgebraT<R>::cbasis(4, rows[0], 4, x, 1, work, precision);
    storePoint(x, out);
    return rank == 3;
}

// A line parallel to the plane gives its point at infinity; only a line on the plane fails.
template <class R>
bool LinearSystemsT<R>::pointByLineAndPlane(const Line3& line, const Plane3& plane, Point3& out, int precision)
{
    R x[4];
    linear_detail::meetLineAndPlane(line.plucker, line.plucker + 3, plane.coefficients, x);
    const bool ok = BasicLinearAlgebraT<R>::normalize(4, x, 1, precision);
    storePoint(x, out);
    return ok;
}

// The second line meets each plane of the first line's dual matrix; the strongest of the four
// candidates is the best conditioned. Coplanarity is the caller's to test.
template <class R>
bool LinearSystemsT<R>::pointByTwoCoplanarLines(const Line3& first, const Line3& second, Point3& out,
                                                int precision)
{
    const R* d = first.plucker;
    const R* m = first.plucker + 3;
    const R planes[4][4] = {
        {R(0), d[2], -d[1], -m[0]},
        {-d[2], R(0), d[0], -m[1]},
        {d[1], -d[0], R(0), -m[2]},
        {m[0], m[1], m[2], R(0)},
    };
    R best[4];
    R bestNorm = R(0);
    bool found = false;
    for (const auto& plane : planes) {
        R x[4];
        linear_detail::meetLineAndPlane(second.plucker, second.plucker + 3, plane, x);
        const R n = linear_detail::norm(4, x);
        if (Traits::isZero(n, precision))
            continue;
        if (!found || n > bestNorm) {
            found = true;
            bestNorm = n;
            BasicLinearAlgebraT<R>::copy(4, x, 1, best, 1);
        }
    }
    if (!found)
        return false;
    for (R& x : best)
        x /= bestNorm;
    storePoint(best, out);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Planes

// The normal follows the right-hand rule of a, b, c.
template <class R>
bool LinearSystemsT<R>::planeByThreePoints(const Point3& a, const Point3& b, const Point3& c, Plane3& out,
                                           int precision)
{
    R points[3][4];
    loadPoint(a, points[0]);
    loadPoint(b, points[1]);
    loadPoint(c, points[2]);
    BasicLinearAlgebraT<R>::copy(12, points[0], 1, out.points[0], 1);
    return out.update(kUpdateFromPoints, precision);
}

template <class R>
bool LinearSystemsT<R>::planeByLineAndPoint(const Line3& line, const Point3& point, Plane3& out, int precision)
{
    R points[3][4];
    loadPoint(point, points[0]);
    BasicLinearAlgebraT<R>::copy(8, line.points[0], 1, points[1], 1);
    BasicLinearAlgebraT<R>::copy(12, points[0], 1, out.points[0], 1);
    return out.update(kUpdateFromPoints, precision);
}

// The plane through the point with normal ±d, spanned by the point and two directions
// orthogonal to d; the update then makes the normal's largest component positive.
template <class R>
bool LinearSystemsT<R>::perpendicularPlane(const Line3& line, const Point3& point, Plane3& out, int precision)
{
    if (Traits::isZero(point.w, precision))
        return false;
    const R* d = line.plucker;
    const R c[3] = {-d[0], -d[1], -d[2]};
    R points[3][4] = {};
    loadPoint(point, points[0]);
    const R e = (d[0] * point.x + d[1] * point.y + d[2] * point.z) / point.w;
    const int k = largestMagnitude(3, c);
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    points[1][k] = -c[k1];
    points[1][k1] = c[k];
    points[2][k] = -c[k2];
    points[2][k2] = c[k];
    BasicLinearAlgebraT<R>::copy(3, c, 1, out.coefficients, 1);
    out.coefficients[3] = e;
    BasicLinearAlgebraT<R>::copy(12, points[0], 1, out.points[0], 1);
    return out.update(kUpdateFromPoints, precision);
}

// Spanned by the second line and the point of the first line farthest from it; two lines that
// meet at a finite point span it instead by that point and their two directions, which keeps the
// orientation independent of where the lines' points lie.
template <class R>
bool LinearSystemsT<R>::planeByTwoCoplanarLines(const Line3& first, const Line3& second, Plane3& out,
                                                int precision)
{
    const R* d = first.plucker;
    const R* d2 = second.plucker;
    const R* m2 = second.plucker + 3;
    R candidates[4][4];
    dualMatrixRows(first.plucker, candidates);
    R points[3][4];
    BasicLinearAlgebraT<R>::copy(8, second.points[0], 1, points[0], 1);
    R bestNorm = R(0);
    bool found = false;
    for (const auto& candidate : candidates) {
        R plane[4];
        linear_detail::joinLineAndPoint(d2, m2, candidate, plane);
        const R n = linear_detail::norm(4, plane);
        if (Traits::isZero(n, precision))
            continue;
        if (!found || n > bestNorm) {
            found = true;
            bestNorm = n;
            BasicLinearAlgebraT<R>::copy(4, candidate, 1, points[2], 1);
        }
    }
    if (!found)
        return false;
    BasicLinearAlgebraT<R>::normalize(4, points[2], 1, precision);

    Point3 meeting;
    if (pointByTwoCoplanarLines(first, second, meeting, precision) && !Traits::isZero(meeting.w, precision)) {
        loadPoint(meeting, points[0]);
        for (int i = 0; i < 3; ++i) {
            points[1][i] = -d[i];
            points[2][i] = -d2[i];
        }
        points[1][3] = points[2][3] = R(0);
    }
    BasicLinearAlgebraT<R>::copy(12, points[0], 1, out.points[0], 1);
    return out.update(kUpdateFromPoints, precision);
}

// The plane bisecting the angle a-b-c: through b (or, with b at infinity, through the middle of a
// and c and along b), perpendicular to the chord between the unit steps from b towards a and c.
template <class R>
bool LinearSystemsT<R>::planeBisectorByThreePoints(const Point3& a, const Point3& b, const Point3& c, Plane3& out,
                                                   int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (arePointsEqual(a, b, precision) || arePointsEqual(b, c, precision) || arePointsEqual(a, c, precision))
        return false;
    R A[4], B[4], C[4];
    loadPoint(a, A);
    loadPoint(b, B);
    loadPoint(c, C);

    if (BLA::hnormalize(4, B, 1, precision)) {
        // The unit step from b towards x: towards its affine point, or along its direction.
        auto unitStep = [&](R* x, R* step) {
            if (BLA::hnormalize(4, x, 1, precision)) {
                for (int i = 0; i < 3; ++i)
                    step[i] = x[i] - B[i];
            } else {
                BLA::copy(3, x, 1, step, 1);
            }
            return BLA::normalize(3, step, 1, precision);
        };
        R u[3], v[3];
        if (!unitStep(A, u) || !unitStep(C, v))
            return false;
        R P1[4], P2[4], M[4];
        for (int i = 0; i < 3; ++i) {
            P1[i] = B[i] + u[i];
            P2[i] = B[i] + v[i];
            M[i] = P1[i] + P2[i];
        }
        P1[3] = P2[3] = R(1);
        M[3] = R(2);
        if (!BLA::normalize(4, M, 1, precision) || !BLA::normalize(4, P1, 1, precision)
            || !BLA::normalize(4, P2, 1, precision))
            return false;
        Point3 first, second, middle;
        storePoint(P1, first);
        storePoint(P2, second);
        storePoint(M, middle);
        Line3 chord;
        if (!lineByTwoPoints(first, second, chord, precision))
            return false;
        return perpendicularPlane(chord, middle, out, precision);
    }

    if (!BLA::hnormalize(4, A, 1, precision) || !BLA::hnormalize(4, C, 1, precision))
        return false;
    Point3 middle;
    middle.x = (A[0] + C[0]) / R(2);
    middle.y = (A[1] + C[1]) / R(2);
    middle.z = (A[2] + C[2]) / R(2);
    middle.w = R(1);
    Line3 first, second;
    if (!lineByTwoPoints(a, b, first, precision) || !lineByTwoPoints(c, b, second, precision))
        return false;
    Plane3 span;
    if (!planeByTwoCoplanarLines(first, second, span, precision))
        return false;
    Point3 normal;
    normal.x = span.coefficients[0];
    normal.y = span.coefficients[1];
    normal.z = span.coefficients[2];
    normal.w = R(0);
    Line3 across;
    if (!lineByTwoPoints(normal, middle, across, precision))
        return false;
    return planeByLineAndPoint(across, b, out, precision);
}

} // namespace mk
