// Conic arcs cut into pieces. A piece is a rational quadratic arc given by its ends, its control
// point and its bulge; it is split at the point of its arc where the tangent is parallel to the
// chord, and both halves share one bulge. The drivers keep the pieces still to refine on a stack
// of 100, hand the top one out once it is flat, and hand pieces out unrefined rather than grow
// the stack past it.
#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <type_traits>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-mapping.h"
#include "conics/polynomials.h"
#include "conics/quadratic-systems.h"
#include "curves/bezier-cubic-curve-processor.h"
#include "linear/linear-constructions.h"
#include "triangulation/triangle-processor.h"

namespace mk {

namespace conic_detail {

// A conic matrix entry from its significant half, the matrix read row by row.
template <class R>
R conicEntry(const R* matrix, int i, int j)
{
    return i <= j ? matrix[i * 3 + j] : matrix[j * 3 + i];
}

template <class R>
R conicForm(const R* matrix, const R* x, const R* y)
{
    R sum = R(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += x[i] * conicEntry(matrix, i, j) * y[j];
    return sum;
}

// The coordinates in which the conic's matrix is written: a plane point's own, a space point's
// frame coordinates (the first three numbers of F⁻¹·v).
template <class QS, class R>
void conicCoordinates(const typename QS::sConicData& data, const R* v, R* out)
{
    if (data.dimension == 3) {
        BasicLinearAlgebraT<R>::copy(3, v, 1, out, 1);
        return;
    }
    R z[4];
    BasicLinearAlgebraT<R>::copy(4, v, 1, z, 1);
    BasicLinearAlgebraT<R>::getrs('N', 4, 1, data.frameLU, 4, data.framePivots, z, 4);
    BasicLinearAlgebraT<R>::copy(3, z, 1, out, 1);
}

template <class R>
int exactSign(R x)
{
    return x > R(0) ? 1 : x < R(0) ? -1 : 0;
}

// Whether M lies in the triangle A, B, X: the three edge normals through M agree in sign, read
// on the first three coordinates (a plane point's third is its weight, 1).
template <class R>
bool insideTriangle(const R* A, const R* B, const R* X, const R* M)
{
    R u[3], v[3], c[3][3];
    const R* corners[3] = {A, B, X};
    for (int k = 0; k < 3; ++k) {
        conic_forms::difference(3, corners[(k + 1) % 3], corners[k], u);
        conic_forms::difference(3, M, corners[k], v);
        BasicLinearAlgebraT<R>::cross3(u, 1, v, 1, c[k], 1);
    }
    const int s12 = exactSign(conic_forms::dot(3, c[0], c[1]));
    const int s13 = exactSign(conic_forms::dot(3, c[0], c[2]));
    const int s23 = exactSign(conic_forms::dot(3, c[1], c[2]));
    return s12 == s13 && s13 == s23;
}

// Small roots are below 1/2 in magnitude; the class of a large one is its sign.
template <class R>
int rootClass(R r)
{
    if (r == R(0))
        return 0;
    int exponent = 0;
    std::frexp(r, &exponent);
    return exponent <= -1 ? 0 : exactSign(r);
}

// The point at infinity of the chord AB, the tangent at M parallel to it, and the control points
// of the two halves where that tangent meets AX and BX. n = 3 in the plane, 4 in space.
template <int n, class QS, class R>
int splitControlPoints(const R* A, const R* B, const R* X, const R* M, R* X1, R* X2, int precision)
{
    using LS = typename QS::LS;
    using Point = std::conditional_t<n == 3, typename LS::Point2, typename LS::Point3>;
    using Line = std::conditional_t<n == 3, typename LS::Line2, typename LS::Line3>;
    auto point = [](const R* x) {
        R y[n];
        BasicLinearAlgebraT<R>::copy(n, x, 1, y, 1);
        Point out;
        storePoint(y, out);
        return out;
    };
    auto meet = [precision](const Line& a, const Line& b, R* out) {
        Point met;
        bool ok;
        if constexpr (n == 3)
            ok = LS::pointByTwoLines(a, b, met, precision);
        else
            ok = LS::pointByTwoCoplanarLines(a, b, met, precision);
        if (!ok)
            return 1;
        R y[n];
        loadPoint(met, y);
        if (!BasicLinearAlgebraT<R>::hnormalize(n, y, 1, precision))
            return 2;
        BasicLinearAlgebraT<R>::copy(n, y, 1, out, 1);
        return 0;
    };
    Line chord, tangent, side;
    Point atInfinity;
    if (!LS::lineByTwoPoints(point(A), point(B), chord, precision))
        return -3;
    if (!LS::pointAtInfinity(chord, atInfinity, precision))
        return -41;
    if (!LS::lineByTwoPoints(point(M), atInfinity, tangent, precision))
        return -42;
    if (!LS::lineByTwoPoints(point(A), point(X), side, precision))
        return -51;
    if (const int failed = meet(tangent, side, X1))
        return failed == 1 ? -52 : -53;
    if (!LS::lineByTwoPoints(point(B), point(X), side, precision))
        return -61;
    if (const int failed = meet(tangent, side, X2))
        return failed == 1 ? -62 : -63;
    return 0;
}

template <class R>
struct ConicPiece {
    R A[4];
    R B[4];
    R X[4];
    R w;
};

// Flat: the bulge clearly below 0.3, so that no split can be skipped on a piece that is flat but
// wide, and twice the area of the control triangle below 2^-bits in the conic's own units.
template <class R>
bool isFlat(int n, const ConicPiece<R>& piece, int bits, int precision)
{
    const R d = std::fabs(piece.w) - R(0.3);
    if (RealTraits<R>::isZero(d, precision) || d > R(0))
        return false;
    R u[3] = {}, v[3] = {}, c[3];
    for (int i = 0; i + 1 < n; ++i) {
        u[i] = piece.X[i] - piece.A[i];
        v[i] = piece.B[i] - piece.A[i];
    }
    BasicLinearAlgebraT<R>::cross3(u, 1, v, 1, c, 1);
    const R F = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (F == R(0))
        return true;
    int exponent = 0;
    std::frexp(F, &exponent);
    return exponent <= -bits;
}

// The loop both drivers share; handOut receives each finished piece. The stack lives in the
// call, so a processor may start another discretisation from its callback.
template <class QS, class R, class HandOut>
int refineArc(const typename QS::sConicData& data, int edge, R const& t0, R const& t1, int bits, int precision,
              HandOut&& handOut)
{
    constexpr int kCapacity = 100;
    constexpr int kRefinedBelow = 98;
    if (edge != 0 && edge != 1)
        return 0;
    std::array<ConicPiece<R>, kCapacity> stack;
    int pending = 0;
    auto first = [&](R const& a, R const& b) {
        ConicPiece<R>& piece = stack[static_cast<std::size_t>(pending)];
        const int made = QS::initBezierCubicApprox(data, edge, a, b, piece.A, piece.B, piece.X, piece.w, precision);
        if (made == 1)
            ++pending;
        return made;
    };
    const int made = first(t0, t1);
    if (made < 0)
        return -2;
    if (made == 0) {
        // Too wide for one piece: the second half goes on the stack last and leaves it first.
        const R tm = (t0 + t1) / R(2);
        R middle[4];
        if (!QS::mapPointOnConic(data, edge, tm, middle, precision))
            return -21;
        if (first(t0, tm) != 1)
            return -22;
        if (first(tm, t1) != 1)
            return -23;
    }
    const int n = data.dimension;
    while (pending > 0) {
        const ConicPiece<R> piece = stack[static_cast<std::size_t>(--pending)];
        if (pending > kRefinedBelow || isFlat(n, piece, bits, precision)) {
            handOut(piece);
            continue;
        }
        ConicPiece<R>& second = stack[static_cast<std::size_t>(pending)];
        ConicPiece<R>& firstHalf = stack[static_cast<std::size_t>(pending + 1)];
        R w2;
        if (QS::subdivideBezierCubicApprox(n, piece.A, piece.B, piece.X, piece.w, second.A, firstHalf.X, second.X, w2,
                                           precision)
            != 0)
            return -3;
        BasicLinearAlgebraT<R>::copy(n, piece.B, 1, second.B, 1);
        second.w = w2;
        BasicLinearAlgebraT<R>::copy(n, piece.A, 1, firstHalf.A, 1);
        BasicLinearAlgebraT<R>::copy(n, second.A, 1, firstHalf.B, 1);
        firstHalf.w = w2;
        pending += 2;
    }
    return 0;
}

// A piece's point as four numbers: an n-coordinate point padded with 1s.
template <class R>
void padded(int n, const R* x, R* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = i < n ? x[i] : R(1);
}

} // namespace conic_detail

template <class R>
int QuadraticSystemsT<R>::initBezierCubicApprox(const sConicData& data, int edge, R const& t0, R const& t1, R* A,
                                                R* B, R* X, R& w, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    const int n = data.dimension;
    if (n != 3 && n != 4)
        return -99;
    if (!mapPointOnConic(data, edge, t0, A, precision))
        return -11;
    if (!BLA::hnormalize(n, A, 1, precision))
        return -12;
    if (!mapPointOnConic(data, edge, t1, B, precision))
        return -13;
    if (!BLA::hnormalize(n, B, 1, precision))
        return -14;
    R S[4];
    for (int i = 0; i < n; ++i)
        S[i] = A[i] + B[i];
    if (!BLA::hnormalize(n, S, 1, precision))
        return -15;

    R a[3], b[3], s[3];
    conic_detail::conicCoordinates<QuadraticSystemsT>(data, A, a);
    conic_detail::conicCoordinates<QuadraticSystemsT>(data, B, b);
    conic_detail::conicCoordinates<QuadraticSystemsT>(data, S, s);
    R tangents[2][3];
    for (int i = 0; i < 3; ++i) {
        tangents[0][i] = tangents[1][i] = R(0);
        for (int j = 0; j < 3; ++j) {
            tangents[0][i] += conic_detail::conicEntry(data.matrix, i, j) * a[j];
            tangents[1][i] += conic_detail::conicEntry(data.matrix, i, j) * b[j];
        }
    }
    if (!BLA::normalize(3, tangents[0], 1, precision))
        return -21;
    if (!BLA::normalize(3, tangents[1], 1, precision))
        return -22;
    R x[3];
    R work[3 * 2 + 2];
    if (BLA::cbasis(3, tangents[0], 3, x, 1, work, precision) != 2)
        return -31;

    // x must stand for X with weight 1, as s stands for S, for the bulge equation to hold.
    if (n == 3) {
        if (!BLA::hnormalize(3, x, 1, precision))
            return 0;
        BLA::copy(3, x, 1, X, 1);
    } else {
        const R* P = data.frame;
        for (int i = 0; i < 4; ++i)
            X[i] = x[0] * P[i] + x[1] * P[4 + i] + x[2] * P[8 + i];
        const R weight = X[3];
        if (!BLA::hnormalize(4, X, 1, precision))
            return 0;
        for (R& xi : x)
            xi /= weight;
    }

    const R tm = (t0 + t1) / R(2);
    R M[4];
    if (!mapPointOnConic(data, edge, tm, M, precision))
        return -41;
    if (!BLA::hnormalize(n, M, 1, precision))
        return -42;
    const bool inside = conic_detail::insideTriangle(A, B, X, M);

    // The polar of X is the chord, so S·Q·X = 0 and the point S + λ·(X − S) of the arc solves
    // (1 − λ)²·qs + λ²·qx = 0; with λ = 1/2 + w that is a·w² + 2b·w + c = 0.
    const R qx = conic_detail::conicForm(data.matrix, x, x);
    const R qs = conic_detail::conicForm(data.matrix, s, s);
    R coefficients[3] = {qx + qs, (qx - qs) / R(2), (qx + qs) / R(4)};
    for (R& k : coefficients)
        if (Traits::isZero(k, precision / 2))
            k = R(0);
    R roots[2][2];
    const int count =
        PolynomialsT<R>::polyRoots2(coefficients[0], coefficients[1], coefficients[2], roots[0], roots[1], precision);
    if (count < 0)
        return -51;
    if (count == 0)
        return -52;
    R finite[2];
    int finiteCount = 0;
    for (int k = 0; k < count; ++k)
        if (!Traits::isZero(roots[k][1], precision))
            finite[finiteCount++] = roots[k][0] / roots[k][1];
    if (finiteCount == 0)
        return -53;
    if (finiteCount == 1) {
        w = finite[0];
    } else {
        const int first = conic_detail::rootClass(finite[0]), second = conic_detail::rootClass(finite[1]);
        if (first == second)
            return -61;
        if (first != 0 && second != 0)
            return -62;
        const R small = first == 0 ? finite[0] : finite[1];
        const R large = first == 0 ? finite[1] : finite[0];
        w = inside ? small : large;
    }
    if (w >= R(0.5))
        return -71;
    return 1;
}

template <class R>
int QuadraticSystemsT<R>::subdivideBezierCubicApprox(int n, const R* A, const R* B, const R* X, R const& w, R* M,
                                                     R* X1, R* X2, R& w2, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (n != 3 && n != 4)
        return -7;
    R S[4];
    for (int i = 0; i < n; ++i)
        S[i] = A[i] + B[i];
    if (!BLA::hnormalize(n, S, 1, precision))
        return -1;
    for (int i = 0; i + 1 < n; ++i)
        M[i] = (R(0.5) - w) * S[i] + (R(0.5) + w) * X[i];
    M[n - 1] = S[n - 1];
    if (!BLA::hnormalize(n, M, 1, precision))
        return -2;
    const int split = n == 3 ? conic_detail::splitControlPoints<3, QuadraticSystemsT>(A, B, X, M, X1, X2, precision)
                             : conic_detail::splitControlPoints<4, QuadraticSystemsT>(A, B, X, M, X1, X2, precision);
    if (split != 0)
        return split;
    // Near 0 the closed form cancels; its power series takes over.
    if (Traits::isZero(w, precision / 4)) {
        w2 = ((((R(7) * w + R(5)) * w + R(4)) * w + R(4)) * w) / R(16);
        return 0;
    }
    if (w >= R(0.5))
        return -8;
    w2 = (R(1) - w - std::sqrt(R(1) - R(2) * w)) / (R(2) * w);
    return 0;
}

template <class R>
int QuadraticSystemsT<R>::discConicBezierCubic(const sConicData& data, int edge, R const& t0, R const& t1,
                                               BezierCubicCurveProcessor& processor, int precision)
{
    const int n = data.dimension;
    return conic_detail::refineArc<QuadraticSystemsT>(data, edge, t0, t1, 8, precision,
                                                      [&](const conic_detail::ConicPiece<R>& piece) {
                                                          double points[16];
                                                          conic_detail::padded(n, piece.A, points);
                                                          conic_detail::padded(n, piece.X, points + 4);
                                                          conic_detail::padded(n, piece.X, points + 8);
                                                          conic_detail::padded(n, piece.B, points + 12);
                                                          processor(points, edge);
                                                      });
}

template <class R>
int QuadraticSystemsT<R>::discretizeConic(const sConicData& data, int edge, R const& t0, R const& t1,
                                          TriangleProcessor& processor, int flatness, int precision)
{
    const int n = data.dimension;
    return conic_detail::refineArc<QuadraticSystemsT>(data, edge, t0, t1, flatness, precision,
                                                      [&](const conic_detail::ConicPiece<R>& piece) {
                                                          double corners[12];
                                                          conic_detail::padded(n, piece.A, corners);
                                                          conic_detail::padded(n, piece.B, corners + 4);
                                                          conic_detail::padded(n, piece.X, corners + 8);
                                                          Triangle triangle{};
                                                          triangle.dimension = 4;
                                                          triangle.corners = corners;
                                                          processor.process3(&triangle, nullptr);
                                                      });
}

} // namespace mk
