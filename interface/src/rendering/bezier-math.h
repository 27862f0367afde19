// De Casteljau splitting of Bezier control points and the two pieces of small linear algebra the
// Bezier renderers need: a Euclidean norm that does not overflow and the completion of one or two
// 3-vectors to a right-handed orthonormal basis. They compute what the kernel's linear algebra
// computes, written again here because the library reaches the kernel only through the engine.
#ifndef KX3DE_INTERFACE_BEZIER_MATH_H
#define KX3DE_INTERFACE_BEZIER_MATH_H

#include "rendering/gl-math.h"

#include <array>
#include <cmath>

namespace de::glmath {

// Splits n control points of the given dimension at t into 2n - 1 points: the polygon of [0, t]
// followed by that of [t, 1], sharing the middle point. dst may be src only with equal strides.
inline void subdivide1(int dimension, int n, const double* src, int srcStride, double* dst, int dstStride, double t)
{
    for (int i = 0; i < n; ++i)
        for (int d = 0; d < dimension; ++d)
            dst[i * dstStride + d] = src[i * srcStride + d];
    for (int r = 1; r <= n; ++r) {
        const double* last = dst + (n - 1) * dstStride;
        double* saved = dst + (2 * (n - 1) - (r - 1)) * dstStride;
        if (saved != last)
            for (int d = 0; d < dimension; ++d)
                saved[d] = last[d];
        for (int i = n - 1; i >= r; --i)
            for (int d = 0; d < dimension; ++d)
                dst[i * dstStride + d] = t * dst[i * dstStride + d] + (1 - t) * dst[(i - 1) * dstStride + d];
    }
}

// Splits an n x m grid at (t1, t2) into a (2n - 1) x (2m - 1) grid of the four sub-patches.
inline void subdivide2(int dimension, int n, int m, const double* src, int srcStride1, int srcStride2, double* dst,
                       int dstStride1, int dstStride2, double t1, double t2)
{
    for (int j = 0; j < m; ++j)
        subdivide1(dimension, n, src + j * srcStride2, srcStride1, dst + j * dstStride2, dstStride1, t1);
    for (int i = 0; i < 2 * n - 1; ++i)
        subdivide1(dimension, m, dst + i * dstStride1, dstStride2, dst + i * dstStride1, dstStride2, t2);
}

// The Euclidean length of n values of the given stride; values whose squares overflow are scaled
// by the largest magnitude first.
inline double norm(int n, const double* x, int stride)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += x[i * stride] * x[i * stride];
    if (!std::isinf(sum))
        return std::sqrt(sum);
    double scale = 0;
    for (int i = 0; i < n; ++i)
        scale = std::fmax(scale, std::fabs(x[i * stride]));
    double scaled = 0;
    for (int i = 0; i < n; ++i) {
        const double y = x[i * stride] / scale;
        scaled += y * y;
    }
    return scale * std::sqrt(scaled);
}

// Q (3 x 3, column j at 3j) orthonormal with its first m (1 or 2) columns spanning the m given
// columns (3 doubles each), each turned to agree with its input, determinant +1. Householder
// reflections as the kernel makes them, so the columns agree with its to the last bit. Answers the
// rank of the inputs at the precision.
inline int obasis3(int m, const double* columns, double* Q, int precision)
{
    double work[6] = {};
    double tau[2] = {};
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < 3; ++i)
            work[3 * j + i] = columns[3 * j + i];
    auto dotStrided = [](int n, const double* x, int incx, const double* y, int incy) {
        double s = 0;
        for (int i = 0; i < n; ++i)
            s += x[i * incx] * y[i * incy];
        return s;
    };
    auto apply = [&](int n, const double* v, double t, double* y, int incy) {
        const double w = y[0] + dotStrided(n - 1, v + 1, 1, y + incy, incy);
        y[0] -= t * w;
        for (int i = 1; i < n; ++i)
            y[i * incy] -= t * w * v[i];
    };
    for (int k = 0; k < m; ++k) {
        double* x = work + k + 3 * k;
        const int n = 3 - k;
        const double length = std::sqrt(dotStrided(n, x, 1, x, 1));
        if (isZero(length, precision))
            continue;
        // The sign opposite to x0 keeps x0 - beta from cancelling.
        const double beta = x[0] >= 0 ? -length : length;
        tau[k] = 1 - x[0] / beta;
        const double scale = 1 / (x[0] - beta);
        for (int i = 1; i < n; ++i)
            x[i] *= scale;
        x[0] = beta;
        for (int j = k + 1; j < m; ++j)
            apply(n, x, tau[k], work + k + 3 * j, 1);
    }
    int rank = 0;
    for (int k = 0; k < m; ++k)
        if (!isZero(work[k + 3 * k], precision))
            ++rank;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Q[i + 3 * j] = i == j ? 1 : 0;
    for (int k = 0; k < m; ++k)
        if (tau[k] != 0)
            for (int i = 0; i < 3; ++i)
                apply(3 - k, work + k + 3 * k, tau[k], Q + i + 3 * k, 3);
    // Every reflection and every column turned back turns the orientation over; the last column,
    // outside the span, corrects an odd count.
    int flips = m;
    for (int j = 0; j < m; ++j)
        if (dotStrided(3, Q + 3 * j, 1, columns + 3 * j, 1) < 0) {
            for (int i = 0; i < 3; ++i)
                Q[3 * j + i] = -Q[3 * j + i];
            ++flips;
        }
    if (flips % 2 != 0)
        for (int i = 0; i < 3; ++i)
            Q[6 + i] = -Q[6 + i];
    return rank;
}

} // namespace de::glmath

#endif
