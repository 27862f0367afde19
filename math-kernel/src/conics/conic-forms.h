// The arithmetic every conic and quadric routine shares: products with a symmetric matrix of
// which only the diagonal and the upper triangle are significant (constructions may leave the
// rest at zero), and the two uses of a space conic's frame.
#pragma once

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

// z := F⁻¹·x from the frame's factors: the first three numbers are the frame coordinates of x,
// the fourth its component off the plane.
template <class R>
void frameCoordinates(const R (&lu)[4][4], const int* pivots, const R* x, R* z)
{
    BasicLinearAlgebraT<R>::copy(4, x, 1, z, 1);
    BasicLinearAlgebraT<R>::getrs('N', 4, 1, lu[0], 4, pivots, z, 4);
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
