// The triangulation's geometric predicates: orientation of unit differences, the in-circle
// test and the crossings of segments and lines. Included by triangulation.cpp, which
// instantiates them, and by the tests that hold the fast forms to the plain computations.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "algebra/basic-linear-algebra.h"
#include "triangulation/triangulation.h"

namespace mk::triangulation_detail {

// The predicates below run millions of times per drag, so the tolerance sign and the
// normalisation are spelled out here for doubles, where the compiler can inline them; each
// gives the bits of the kernel routine it stands for, which stays the answer for other types.

// RT::sign for doubles: frexp's exponent is at most −p exactly when |x| < 2^−p, and 0 has no
// exponent; infinities and NaN are never zero.
template <class RT, class R>
int signAt(R x, int p)
{
    if constexpr (std::is_same_v<R, double> && std::is_same_v<RT, RealTraits<double>>) {
        if (p >= -1023 && p <= 1022) {
            const double zeroBelow = std::bit_cast<double>(static_cast<std::uint64_t>(1023 - p) << 52);
            if (std::fabs(x) < zeroBelow)
                return 0;
            return x < 0.0 ? -1 : 1;
        }
    }
    return RT::sign(x, p);
}

// BasicLinearAlgebraT::normalize of a 2- or 3-vector: the same sum of squares from zero, the
// same zero test of the length and x·(1/‖x‖). Sums that overflow take the scaled route there.
template <int N, class R>
bool normalizeAt(R* x, int p)
{
    static_assert(N == 2 || N == 3);
    if constexpr (std::is_same_v<R, double>) {
        R sum = x[0] * x[0] + x[1] * x[1];
        if constexpr (N == 3)
            sum += x[2] * x[2];
        if (!std::isinf(sum)) {
            const R length = std::sqrt(sum);
            if (signAt<RealTraits<double>>(length, p) == 0)
                return false;
            const R inverse = R(1) / length;
            for (int i = 0; i < N; ++i)
                x[i] = x[i] * inverse;
            return true;
        }
    }
    return BasicLinearAlgebraT<R>::normalize(N, x, 1, p);
}

// out := norm(to − from); a difference of zero length stays as it is.
template <class R>
void unitDifference(R const* from, R const* to, R* out, int p)
{
    out[0] = to[0] - from[0];
    out[1] = to[1] - from[1];
    normalizeAt<2>(out, p);
}

template <class R>
R cross2(R const* a, R const* b)
{
    return a[0] * b[1] - b[0] * a[1];
}

// cross(norm(a − origin), norm(b − origin)): its sign tells on which side of origin→a b lies.
template <class R>
R crossAbout(R const* origin, R const* a, R const* b, int p)
{
    R da[2];
    R db[2];
    unitDifference(origin, a, da, p);
    unitDifference(origin, b, db, p);
    return cross2(da, db);
}

// 2^e for the exponents the filters below use.
inline double powerOfTwo(int e)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52);
}

// The filters answer only where the rounding of the unit vectors cannot matter: for lengths
// well inside the range of doubles and a precision well inside the mantissa, a value that
// clears the tolerance by a factor of two before the division keeps its sign and stays
// non-zero after it, the rounding being some 2^−50 against 2^−p. Elsewhere they say nothing.
inline constexpr int kFilteredPrecisionLow = 21;
inline constexpr int kFilteredPrecisionHigh = 45;

template <class R>
bool filterable(R squaredLength, int p)
{
    return squaredLength > powerOfTwo(2 - 2 * p) && squaredLength < powerOfTwo(300);
}

// signAt(crossAbout(origin, a, b, p), p), mostly without the two normalisations: the cross of
// the differences compared with their lengths.
template <class RT, class R>
[[gnu::always_inline]] inline int sideAbout(R const* origin, R const* a, R const* b, int p)
{
    if constexpr (std::is_same_v<R, double> && std::is_same_v<RT, RealTraits<double>>) {
        if (p >= kFilteredPrecisionLow && p <= kFilteredPrecisionHigh) {
            const R ax = a[0] - origin[0], ay = a[1] - origin[1];
            const R bx = b[0] - origin[0], by = b[1] - origin[1];
            const R la = ax * ax + ay * ay;
            const R lb = bx * bx + by * by;
            if (filterable(la, p) && filterable(lb, p)) {
                const R c = ax * by - bx * ay;
                if (c * c > powerOfTwo(2 - 2 * p) * la * lb)
                    return c < 0 ? -1 : 1;
            }
        }
    }
    return signAt<RT>(crossAbout(origin, a, b, p), p);
}

// signAt(norm(b − a)·norm(y − x), p), filtered as sideAbout is.
template <class RT, class R>
int aheadAbout(R const* a, R const* b, R const* x, R const* y, int p)
{
    if constexpr (std::is_same_v<R, double> && std::is_same_v<RT, RealTraits<double>>) {
        if (p >= kFilteredPrecisionLow && p <= kFilteredPrecisionHigh) {
            const R dx = b[0] - a[0], dy = b[1] - a[1];
            const R tx = y[0] - x[0], ty = y[1] - x[1];
            const R ld = dx * dx + dy * dy;
            const R lt = tx * tx + ty * ty;
            if (filterable(ld, p) && filterable(lt, p)) {
                const R d = dx * tx + dy * ty;
                if (d * d > powerOfTwo(2 - 2 * p) * ld * lt)
                    return d < 0 ? -1 : 1;
            }
        }
    }
    R direction[2];
    R toward[2];
    unitDifference(a, b, direction, p);
    unitDifference(x, y, toward, p);
    return signAt<RT>(direction[0] * toward[0] + direction[1] * toward[1], p);
}

// crossAbout(origin, a2, b2, p) > crossAbout(origin, a1, b1, p). The quotients of the crosses
// by the lengths are within 2^−49 of what the unit vectors give, so a gap of 2^−40 between them
// decides; a closer call takes the unit vectors.
template <class R>
bool crossExceeds(R const* origin, R const* a1, R const* b1, R const* a2, R const* b2, int p)
{
    if constexpr (std::is_same_v<R, double>) {
        if (p >= kFilteredPrecisionLow && p <= kFilteredPrecisionHigh) {
            auto quotient = [origin, p](R const* a, R const* b, R& q) {
                const R ax = a[0] - origin[0], ay = a[1] - origin[1];
                const R bx = b[0] - origin[0], by = b[1] - origin[1];
                const R la = ax * ax + ay * ay;
                const R lb = bx * bx + by * by;
                if (!filterable(la, p) || !filterable(lb, p))
                    return false;
                q = (ax * by - bx * ay) / std::sqrt(la * lb);
                return true;
            };
            R q1 = R(0);
            R q2 = R(0);
            if (quotient(a1, b1, q1) && quotient(a2, b2, q2) && std::fabs(q2 - q1) > powerOfTwo(-40))
                return q2 > q1;
        }
    }
    return crossAbout(origin, a2, b2, p) > crossAbout(origin, a1, b1, p);
}

} // namespace mk::triangulation_detail

namespace mk {

template <class R, class RT>
int TriangulationT<R, RT>::P2_vector(R const* a, R const* b, R* out)
{
    out[0] = b[0] - a[0];
    out[1] = b[1] - a[1];
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::P2_isPointInCCT(R const* x, R const* a, R const* b, R const* c, int p)
{
    using namespace triangulation_detail;
    if (!x || !a || !b || !c)
        return -1;
    R rows[3][3];
    R const* corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        R const* y = corners[k];
        rows[k][0] = y[0] - x[0];
        rows[k][1] = y[1] - x[1];
        rows[k][2] = (y[0] + x[0]) * (y[0] - x[0]) + (y[1] + x[1]) * (y[1] - x[1]);
    }
    auto determinant = [](R const* A, R const* B, R const* C) {
        return (A[0] * B[1] - A[1] * B[0]) * C[2] + (A[1] * B[2] - A[2] * B[1]) * C[0] +
               (A[2] * B[0] - A[0] * B[2]) * C[1];
    };
    if constexpr (std::is_same_v<R, double> && std::is_same_v<RT, RealTraits<double>>) {
        // Filtered as sideAbout is: a determinant that is 2^−40 of the rows' lengths is far
        // above both the rounding and 2^−2p once p is at least 21.
        if (p >= kFilteredPrecisionLow && p <= kFilteredPrecisionHigh) {
            R lengths = R(1);
            bool filtered = true;
            for (auto& row : rows) {
                const R l = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
                filtered = filtered && filterable(l, p);
                lengths *= l;
            }
            if (filtered) {
                const R raw = determinant(rows[0], rows[1], rows[2]);
                if (raw * raw > powerOfTwo(-80) * lengths)
                    return raw < 0 ? 1 : 0;
            }
        }
    }
    for (auto& row : rows)
        if (!normalizeAt<3>(row, p))
            return -2;
    // The rows are unit vectors, so twice the precision separates a point on the circle.
    return signAt<RT>(determinant(rows[0], rows[1], rows[2]), 2 * p) < 0 ? 1 : 0;
}

template <class R, class RT>
int TriangulationT<R, RT>::P2_lineSegmentIntersect(R const* p1, R const* p2, R const* a, R const* b, int* flags,
                                                   R* out, int p)
{
    using namespace triangulation_detail;
    if (flags)
        *flags = 0;
    if (!p1 || !p2 || !a || !b)
        return -1;
    int sideA = sideAbout<RT>(p1, p2, a, p);
    int sideB = sideAbout<RT>(p1, p2, b, p);
    if (sideA * sideB == 1)
        return 0;
    int onLine = (sideA == 0 ? 1 : 0) | (sideB == 0 ? 2 : 0);
    if (flags)
        *flags = onLine;
    // With both ends on the line the divisor vanishes and no point is defined.
    if (out && onLine != 3) {
        R n[2] = {-(p2[1] - p1[1]), p2[0] - p1[0]};
        R t = (n[0] * (p1[0] - a[0]) + n[1] * (p1[1] - a[1])) / (n[0] * (b[0] - a[0]) + n[1] * (b[1] - a[1]));
        out[0] = a[0] + t * (b[0] - a[0]);
        out[1] = a[1] + t * (b[1] - a[1]);
    }
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::P2_segmentsIntersect(R const* p1, R const* p2, R const* a, R const* b, int* flags, R* out,
                                                int p)
{
    using namespace triangulation_detail;
    if (flags)
        *flags = 0;
    if (!p1 || !p2 || !a || !b)
        return -1;
    if (sideAbout<RT>(a, b, p1, p) * sideAbout<RT>(a, b, p2, p) == 1)
        return 0;
    return P2_lineSegmentIntersect(p1, p2, a, b, flags, out, p);
}

} // namespace mk
