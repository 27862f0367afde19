// The arithmetic every conic and quadric routine shares: products with a symmetric matrix of
// which only the diagonal and the upper triangle are significant (constructions may leave the
// rest at zero) and its adjugate, the factors and the plane of a space conic's frame, and the
// tests of equal and collinear points.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"

namespace mk::conic_forms {

// Conic matrices are stored row by row, quadric matrices column by column.
enum class Layout { kRows, kColumns };

// S(i, j) taken from the significant half.
template <Layout layout, class R, int n>
R entry(const R (&s)[n][n], int i, int j)
{
    if (i > j) {
        const int k = i;
        i = j;
        j = k;
    }
    return layout == Layout::kRows ? s[i][j] : s[j][i];
}

// xᵀ·S·y.
template <Layout layout = Layout::kRows, class R, int n>
R form(const R (&s)[n][n], const R* x, const R* y)
{
    R sum = R(0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            sum += x[i] * entry<layout>(s, i, j) * y[j];
    return sum;
}

// out := S·x; out must not overlap x.
template <Layout layout = Layout::kRows, class R, int n>
void product(const R (&s)[n][n], const R* x, R* out)
{
    for (int i = 0; i < n; ++i) {
        out[i] = R(0);
        for (int j = 0; j < n; ++j)
            out[i] += entry<layout>(s, i, j) * x[j];
    }
}

template <class R>
R dot(int n, const R* x, const R* y)
{
    R sum = R(0);
    for (int i = 0; i < n; ++i)
        sum += x[i] * y[i];
    return sum;
}

// out := x − y over the first n numbers.
template <class R>
void difference(int n, const R* x, const R* y, R* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = x[i] - y[i];
}

// z := F⁻¹·x from the frame's factors: the first three numbers are the frame coordinates of x,
// the fourth its component off the plane.
template <class R>
void frameCoordinates(const R (&lu)[4][4], const int* pivots, const R* x, R* z)
{
    BasicLinearAlgebraT<R>::copy(4, x, 1, z, 1);
    BasicLinearAlgebraT<R>::getrs('N', 4, 1, lu[0], 4, pivots, z, 4);
}

// The adjugate of a symmetric matrix from its significant half; only the diagonal and the upper
// triangle of out are written.
template <class R>
void adjugate(const R (&m)[3][3], R (&out)[3][3])
{
    const R m00 = m[0][0], m11 = m[1][1], m22 = m[2][2], m01 = m[0][1], m02 = m[0][2], m12 = m[1][2];
    out[0][0] = m11 * m22 - m12 * m12;
    out[1][1] = m00 * m22 - m02 * m02;
    out[2][2] = m00 * m11 - m01 * m01;
    out[0][1] = m02 * m12 - m22 * m01;
    out[0][2] = m01 * m12 - m11 * m02;
    out[1][2] = m01 * m02 - m12 * m00;
}

// The LU factors of F = (P0, P1, P2, N), N the unit coefficients of the plane through the frame
// points as cbasis gives them, written whatever the frame; the answer is the rank of the frame,
// 3 when it spans a plane.
template <class R>
int factorFrame(const R (&frame)[3][4], R (&lu)[4][4], int (&pivots)[4], int precision)
{
    R work[4 * 3 + 3];
    const int rank = BasicLinearAlgebraT<R>::cbasis(4, frame[0], 4, lu[3], 1, work, precision);
    BasicLinearAlgebraT<R>::copy(12, frame[0], 1, lu[0], 1);
    BasicLinearAlgebraT<R>::getrf(4, lu[0], 4, pivots, precision);
    return rank;
}

// The same homogeneous point of four numbers: the mean of |a_i·b_j − a_j·b_i| over the six pairs
// i < j is zero at the precision.
template <class R>
bool areProportional4(const R* a, const R* b, int precision)
{
    R sum = R(0);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            sum += std::fabs(a[i] * b[j] - a[j] * b[i]);
    return RealTraits<R>::isZero(sum / R(6), precision);
}

// Whether three homogeneous points of the plane (three numbers, padded with a zero) or of space
// (four numbers) lie on one line: their rank is below 3.
template <class R>
bool areCollinear(int n, const R* a, const R* b, const R* c, int precision)
{
    R columns[3][4] = {};
    const R* points[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        BasicLinearAlgebraT<R>::copy(n, points[k], 1, columns[k], 1);
    R normal[4];
    R work[4 * 3 + 3];
    return BasicLinearAlgebraT<R>::cbasis(4, columns[0], 4, normal, 1, work, precision) < 3;
}

// The unit coefficients of the plane through the three frame points; false when they do not
// span a plane.
template <class R>
bool planeOfFrame(const R (&frame)[3][4], R* plane, int precision)
{
    R work[4 * 3 + 3];
    return BasicLinearAlgebraT<R>::cbasis(4, frame[0], 4, plane, 1, work, precision) == 3;
}

} // namespace mk::conic_forms
