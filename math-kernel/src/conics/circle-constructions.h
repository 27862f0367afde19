// Circles of the plane and of space. A space circle with centre O through a point A is fitted
// as a conic through its element points: E0 = A, E1 = 2·O − A and E2 = (V, 0), V a vector of the
// circle's plane perpendicular to A − O whose length is the radius; V's sign sets the way the
// circle runs about its normal. Circles through points of one line, and about a centre at
// infinity, are that line.
#pragma once

#include <cmath>
#include <type_traits>
#include <utility>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/five-point-conics.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "subsets/curve-subset.h"

namespace mk {

namespace conic_detail {

// Gaussian elimination with partial pivoting, the first of equal magnitudes kept; a pivot that is
// zero at the precision leaves its column uneliminated. False when the back substitution would
// divide by an exact zero.
template <int n, class R>
bool solveByElimination(R (&a)[n][n], R (&b)[n], R (&x)[n], int precision)
{
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k]))
                pivot = i;
        if (pivot != k) {
            std::swap(a[k], a[pivot]);
            std::swap(b[k], b[pivot]);
        }
        if (RealTraits<R>::isZero(a[k][k], precision))
            continue;
        for (int i = k + 1; i < n; ++i) {
            const R factor = a[i][k] / a[k][k];
            for (int j = k; j < n; ++j)
                a[i][j] -= factor * a[k][j];
            b[i] -= factor * b[k];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        if (a[i][i] == R(0))
            return false;
        R sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i][j] * x[j];
        x[i] = sum / a[i][i];
    }
    return true;
}

// The elements E0, E1 (affine points) and E2 = (V, 0) as twelve numbers.
template <class R>
void setElements(const R* E0, const R* E1, const R* V, R (&elements)[12])
{
    for (int i = 0; i < 4; ++i) {
        elements[i] = E0[i];
        elements[4 + i] = E1[i];
        elements[8 + i] = i < 3 ? V[i] : R(0);
    }
}

// A space conic whose frame is already set becomes the line P0P1, with P2 completing the plane:
// no equation, and the frame's factors, which need a frame of rank 3.
template <class Conic3>
bool completeStraightLine(Conic3& conic, int precision)
{
    using R = std::remove_cvref_t<decltype(conic.frame[0][0])>;
    conic.kind = 2;
    setFrameEquation(conic, R(0), R(0), R(0));
    return conic_forms::factorFrame(conic.frame, conic.frameLU, conic.framePivots, precision) == 3;
}

} // namespace conic_detail

template <class R>
bool QuadraticSystemsT<R>::circleByThreePoints(const Point2& a, const Point2& b, const Point2& c, Conic2& out,
                                               int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R given[3][3], affine[3][3];
    const Point2* points[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        loadPoint(*points[k], given[k]);
        BLA::copy(3, given[k], 1, affine[k], 1);
        if (!BLA::hnormalize(3, affine[k], 1, precision))
            return false;
    }
    if (conic_forms::areCollinear(3, given[0], given[1], given[2], precision)) {
        out.kind = kDoubleLine;
        BLA::copy(3, given[0], 1, out.frame[0], 1);
        BLA::copy(3, given[1], 1, out.frame[1], 1);
        for (auto* m : {&out.matrix, &out.dualMatrix})
            for (auto& row : *m)
                for (R& x : row)
                    x = R(0);
        return true;
    }
    out.kind = kProperConic;
    const R* A = affine[0];
    const R* B = affine[1];
    const R* C = affine[2];
    // The centre is as far from A as from B and from C: (B − A)·X = (B − A)·(A + B)/2.
    R rows[3][3] = {{B[0] - A[0], B[1] - A[1], R(0)}, {C[0] - A[0], C[1] - A[1], R(0)}, {R(0), R(0), R(1)}};
    R rhs[3] = {(rows[0][0] * (A[0] + B[0]) + rows[0][1] * (A[1] + B[1])) / R(2),
                (rows[1][0] * (A[0] + C[0]) + rows[1][1] * (A[1] + C[1])) / R(2), R(1)};
    R centre[3];
    if (!conic_detail::solveByElimination(rows, rhs, centre, precision))
        return false;
    const R cx = centre[0], cy = centre[1];
    const R r2 = (A[0] - cx) * (A[0] - cx) + (A[1] - cy) * (A[1] - cy);
    const R matrix[3][3] = {{R(1), R(0), -cx}, {R(0), R(1), -cy}, {-cx, -cy, cx * cx + cy * cy - r2}};
    for (int i = 0; i < 3; ++i)
        BLA::copy(3, matrix[i], 1, out.matrix[i], 1);
    for (auto& row : out.dualMatrix)
        for (R& x : row)
            x = R(0);
    conic_forms::adjugate(out.matrix, out.dualMatrix);
    out.coefficients[0] = conic_forms::form(out.matrix, given[1], given[0]);
    out.coefficients[1] = conic_forms::form(out.matrix, given[2], given[0]);
    out.coefficients[2] = conic_forms::form(out.matrix, given[2], given[1]);
    for (int k = 0; k < 3; ++k) {
        if (!BLA::normalize(3, given[k], 1, precision))
            return false;
        BLA::copy(3, given[k], 1, out.frame[k], 1);
    }
    return true;
}

// The point, the point turned by a quarter about the centre and the point opposite.
template <class R>
bool QuadraticSystemsT<R>::circleByCenterAndPoint(const Point2& centre, const Point2& point, Conic2& out,
                                                  int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R O[3], P[3];
    loadPoint(centre, O);
    loadPoint(point, P);
    if (!BLA::hnormalize(3, O, 1, precision) || !BLA::hnormalize(3, P, 1, precision))
        return false;
    R on[3][3] = {{P[0], P[1], R(1)},
                  {O[0] - (P[1] - O[1]), O[1] + (P[0] - O[0]), R(1)},
                  {R(2) * O[0] - P[0], R(2) * O[1] - P[1], R(1)}};
    Point2 points[3];
    for (int k = 0; k < 3; ++k) {
        if (!BLA::normalize(3, on[k], 1, precision))
            return false;
        storePoint(on[k], points[k]);
    }
    return circleByThreePoints(points[0], points[1], points[2], out, precision);
}

template <class R>
bool QuadraticSystemsT<R>::circleByThreePoints(const Point3& a, const Point3& b, const Point3& c,
                                               const Plane3* support, Conic3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (LS::arePointsEqual(a, b, precision) || LS::arePointsEqual(b, c, precision)
        || LS::arePointsEqual(c, a, precision))
        return false;
    R unit[3][4], affine[3][4];
    const Point3* points[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        loadPoint(*points[k], unit[k]);
        BLA::copy(4, unit[k], 1, affine[k], 1);
        if (!BLA::normalize(4, unit[k], 1, precision))
            return false;
    }
    for (auto& x : affine)
        if (!BLA::hnormalize(4, x, 1, precision))
            return false;
    R N[4];
    R work[4 * 3 + 3];
    const int rank = BLA::cbasis(4, affine[0], 4, N, 1, work, precision);
    if (rank <= 1)
        return false;
    if (rank == 2) {
        // P2 is the coordinate direction least along the line, so the frame spans a plane.
        BLA::copy(4, unit[0], 1, out.frame[0], 1);
        BLA::copy(4, unit[1], 1, out.frame[1], 1);
        int least = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(unit[1][i] - unit[0][i]) < std::fabs(unit[1][least] - unit[0][least]))
                least = i;
        for (int i = 0; i < 4; ++i)
            out.frame[2][i] = i == least ? R(1) : R(0);
        return conic_detail::completeStraightLine(out, precision);
    }

    const R* A = affine[0];
    const R* B = affine[1];
    const R* C = affine[2];
    R AB[3], AC[3], turn[3];
    conic_forms::difference(3, B, A, AB);
    conic_forms::difference(3, C, A, AC);
    BLA::cross3(AB, 1, AC, 1, turn, 1);
    const R side = conic_forms::dot(3, N, turn);
    if (!Traits::isZero(side, precision) && side < R(0))
        for (int i = 0; i < 3; ++i)
            N[i] = -N[i];
    // The centre is as far from A as from B and from C, on the plane N, of weight 1.
    R rows[4][4] = {{AB[0], AB[1], AB[2], R(0)}, {AC[0], AC[1], AC[2], R(0)}, {N[0], N[1], N[2], N[3]},
                    {R(0), R(0), R(0), R(1)}};
    const R sumAB[3] = {A[0] + B[0], A[1] + B[1], A[2] + B[2]};
    const R sumAC[3] = {A[0] + C[0], A[1] + C[1], A[2] + C[2]};
    R rhs[4] = {conic_forms::dot(3, AB, sumAB) / R(2), conic_forms::dot(3, AC, sumAC) / R(2), conic_forms::dot(4, N, A),
                R(1)};
    R X[4];
    if (!conic_detail::solveByElimination(rows, rhs, X, precision))
        return false;
    R radius[3];
    conic_forms::difference(3, A, X, radius);
    const R r = std::sqrt(conic_forms::dot(3, radius, radius));

    const R E1[4] = {R(2) * X[0] - A[0], R(2) * X[1] - A[1], R(2) * X[2] - A[2], R(1)};
    R D[3], V[3];
    conic_forms::difference(3, E1, A, D);
    BLA::cross3(N, 1, D, 1, V, 1);
    BLA::normalize(3, V, 1, precision);
    for (R& v : V)
        v *= r;
    if (support) {
        R along[3];
        BLA::cross3(support->coefficients, 1, D, 1, along, 1);
        if (conic_forms::dot(3, along, V) < R(0))
            for (R& v : V)
                v = -v;
        BLA::copy(3, support->coefficients, 1, out.normal, 1);
    } else {
        BLA::cross3(D, 1, V, 1, out.normal, 1);
    }
    if (!BLA::normalize(3, out.normal, 1, precision))
        return false;
    R elements[12];
    conic_detail::setElements(A, E1, V, elements);
    return conicByElements(elements, out, precision) >= 0;
}

// Parameters are compared relatively, so that ends given as the same point compare equal.
template <class R>
bool QuadraticSystemsT<R>::circleArcByThreePoints(const Point3& a, const Point3& b, const Point3& c,
                                                  const Plane3* support, Conic3& out, CurveSubset& arc,
                                                  int precision)
{
    if (!circleByThreePoints(a, b, c, support, out, precision))
        return false;
    int e[3];
    double t[3];
    const Point3* points[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        R x[4];
        loadPoint(*points[k], x);
        if (!out.getPointParameter(x, e[k], t[k], precision))
            return false;
    }
    auto equal = [precision](R x, R y) { return Traits::areRelativelyEqual(x, y, precision); };
    auto less = [&](R x, R y) { return !equal(x, y) && x < y; };

    struct Interval {
        int edge;
        R t0, t1;
    };
    Interval intervals[3];
    int count = 0;
    if (e[0] != e[1]) {
        // Edges 0 and 1 join end to end, as the two charts of a line do.
        if ((e[2] == e[0] && less(t[0], t[2])) || (e[2] == e[1] && less(t[2], t[1]))) {
            intervals[count++] = {e[0], t[0], R(1)};
            intervals[count++] = {e[1], R(-1), t[1]};
        } else {
            intervals[count++] = {e[0], R(-1), t[0]};
            intervals[count++] = {e[1], t[1], R(1)};
        }
    } else {
        const int edge = e[0];
        R lo = t[0], hi = t[1];
        if (less(hi, lo))
            std::swap(lo, hi);
        if (e[2] == edge && less(lo, t[2]) && less(t[2], hi)) {
            intervals[count++] = {edge, lo, hi};
        } else {
            // The complement runs over the other edge of a closed curve; the charts of a line
            // (edges 6 and 7) have no such other edge here.
            if (edge != 0 && edge != 1)
                return false;
            intervals[count++] = {edge, hi, R(1)};
            intervals[count++] = {1 - edge, R(-1), R(1)};
            intervals[count++] = {edge, R(-1), lo};
        }
    }
    for (int k = 0; k < count; ++k)
        if (static_cast<std::size_t>(intervals[k].edge) >= arc.trees.size())
            return false;
    for (auto& tree : arc.trees)
        tree->setTo(false);
    for (int k = 0; k < count; ++k)
        arc.trees[static_cast<std::size_t>(intervals[k].edge)]->combineSegment(intervals[k].t0, intervals[k].t1,
                                                                               BSPTree1::kUnion, precision);
    return true;
}

template <class R>
bool QuadraticSystemsT<R>::circleOnPlaneByCenterAndPoint(const Plane3& plane, const Point3& centre,
                                                         const Point3& point, Conic3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R O[4], P[4];
    loadPoint(centre, O);
    loadPoint(point, P);
    if (!Traits::isZero(conic_forms::dot(4, plane.coefficients, O), precision)
        || !Traits::isZero(conic_forms::dot(4, plane.coefficients, P), precision))
        return false;
    R n[3];
    BLA::copy(3, plane.coefficients, 1, n, 1);
    if (!BLA::normalize(3, n, 1, precision) || !BLA::hnormalize(4, P, 1, precision))
        return false;
    // A centre nearly at infinity is taken to be there, the circle to be a line.
    if (BLA::hnormalize(4, O, 1, precision / 2)) {
        R D[3], V[3];
        conic_forms::difference(3, P, O, D);
        BLA::cross3(n, 1, D, 1, V, 1);
        const R E1[4] = {P[0] - R(2) * D[0], P[1] - R(2) * D[1], P[2] - R(2) * D[2], R(1)};
        const R W[3] = {-V[0], -V[1], -V[2]};
        R elements[12];
        conic_detail::setElements(P, E1, W, elements);
        if (conicByElements(elements, out, precision) < 0)
            return false;
        BLA::copy(3, n, 1, out.normal, 1);
        return true;
    }
    Line3 toCentre, line;
    Point3 across;
    if (!LS::lineByTwoPoints(centre, point, toCentre, precision)
        || !LS::polarPointAtInfinity(plane, toCentre, across, precision)
        || !LS::lineByTwoPoints(point, across, line, precision))
        return false;
    BLA::copy(8, line.points[0], 1, out.frame[0], 1);
    loadPoint(centre, O);
    BLA::copy(4, O, 1, out.frame[2], 1);
    return conic_detail::completeStraightLine(out, precision);
}

template <class R>
bool QuadraticSystemsT<R>::circleOnPlaneByCenterAndRadius(const Plane3& plane, const Point3& centre,
                                                          R const& radius, Conic3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R C[4];
    loadPoint(centre, C);
    if (!Traits::isZero(conic_forms::dot(4, plane.coefficients, C), precision))
        return false;
    if (Traits::isZero(radius, precision) || radius < R(0))
        return false;
    R n[3];
    BLA::copy(3, plane.coefficients, 1, n, 1);
    if (!BLA::normalize(3, n, 1, precision) || !BLA::hnormalize(4, C, 1, precision))
        return false;
    // (n, u, w) is right-handed, so w = n × u.
    R basis[3][3];
    R work[3 * 1 + 1];
    BLA::obasis(3, 1, n, 3, basis[0], 3, work, precision);
    const R* u = basis[1];
    const R* w = basis[2];
    const R E0[4] = {C[0] + radius * u[0], C[1] + radius * u[1], C[2] + radius * u[2], R(1)};
    const R E1[4] = {C[0] - radius * u[0], C[1] - radius * u[1], C[2] - radius * u[2], R(1)};
    const R V[3] = {radius * w[0], radius * w[1], radius * w[2]};
    R elements[12];
    conic_detail::setElements(E0, E1, V, elements);
    if (conicByElements(elements, out, precision) < 0)
        return false;
    BLA::copy(3, n, 1, out.normal, 1);
    return true;
}

// The circle is oriented about −d.
template <class R>
bool QuadraticSystemsT<R>::circleByAxisAndPoint(const Line3& axis, const Point3& point, Conic3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R P[4];
    loadPoint(point, P);
    if (!BLA::hnormalize(4, P, 1, precision))
        return false;
    R d[3];
    BLA::copy(3, axis.plucker, 1, d, 1);
    if (!BLA::normalize(3, d, 1, precision)) {
        // An axis at infinity: the circles about it are the lines of its direction's planes.
        const R* m = axis.plucker + 3;
        for (int i = 0; i < 4; ++i)
            out.frame[0][i] = i < 3 ? m[i] : R(0);
        loadPoint(point, out.frame[1]);
        BLA::copy(4, axis.points[0], 1, out.frame[2], 1);
        return conic_detail::completeStraightLine(out, precision);
    }
    R Y[4];
    if (!LS::axisFrame(axis, d, Y, precision))
        return false;
    R PY[3], F[3], D[3], V[3];
    conic_forms::difference(3, P, Y, PY);
    const R along = conic_forms::dot(3, PY, d);
    for (int i = 0; i < 3; ++i)
        F[i] = Y[i] + along * d[i];
    conic_forms::difference(3, P, F, D);
    BLA::cross3(d, 1, D, 1, V, 1);
    const R E0[4] = {R(2) * F[0] - P[0], R(2) * F[1] - P[1], R(2) * F[2] - P[2], R(1)};
    for (int i = 0; i < 3; ++i)
        out.normal[i] = -d[i];
    R elements[12];
    conic_detail::setElements(E0, P, V, elements);
    return conicByElements(elements, out, precision) >= 0;
}

} // namespace mk
