// Small linear algebra of the render code: 4 x 4 matrices in OpenGL's column order (row i,
// column j at i + 4j), the tolerance rule for zero, and solving with partial pivoting.
#ifndef KX3DE_INTERFACE_GL_MATH_H
#define KX3DE_INTERFACE_GL_MATH_H

#include <array>
#include <cmath>

namespace de::glmath {

// Zero at a precision: 0, or a base-2 exponent of minus the precision or less.
inline bool isZero(double x, int precision)
{
    if (x == 0.0)
        return true;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent <= -precision;
}

using Vector4 = std::array<double, 4>;
using Matrix4 = std::array<double, 16>;

inline Vector4 multiply(const double* m, const double* v)
{
    Vector4 r{};
    for (int i = 0; i < 4; ++i)
        r[i] = m[i] * v[0] + m[i + 4] * v[1] + m[i + 8] * v[2] + m[i + 12] * v[3];
    return r;
}

// a x b, both in column order.
inline Matrix4 product(const double* a, const double* b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i + 4 * j] += a[i + 4 * k] * b[k + 4 * j];
    return r;
}

// An n x n matrix (column order) factored with partial pivoting: in each column the element of
// largest absolute value at or below the diagonal is the pivot, the first one on ties. The matrix
// is singular when a pivot is zero at the precision.
template <int N>
class Factored {
public:
    Factored(const double* m, int precision)
    {
        for (int i = 0; i < N * N; ++i)
            lu[i] = m[i];
        for (int i = 0; i < N; ++i)
            pivots[i] = i;
        for (int c = 0; c < N; ++c) {
            int best = c;
            for (int r = c + 1; r < N; ++r)
                if (std::fabs(at(r, c)) > std::fabs(at(best, c)))
                    best = r;
            if (isZero(at(best, c), precision)) {
                singular = true;
                return;
            }
            if (best != c) {
                for (int k = 0; k < N; ++k)
                    std::swap(at(best, k), at(c, k));
                std::swap(pivots[best], pivots[c]);
            }
            for (int r = c + 1; r < N; ++r) {
                at(r, c) /= at(c, c);
                for (int k = c + 1; k < N; ++k)
                    at(r, k) -= at(r, c) * at(c, k);
            }
        }
    }

    bool isSingular() const { return singular; }

    // x with m x = b; only for a matrix that is not singular.
    std::array<double, N> solve(const double* b) const
    {
        std::array<double, N> x{};
        for (int i = 0; i < N; ++i) {
            double s = b[pivots[i]];
            for (int k = 0; k < i; ++k)
                s -= at(i, k) * x[k];
            x[i] = s;
        }
        for (int i = N - 1; i >= 0; --i) {
            double s = x[i];
            for (int k = i + 1; k < N; ++k)
                s -= at(i, k) * x[k];
            x[i] = s / at(i, i);
        }
        return x;
    }

private:
    double& at(int r, int c) { return lu[r + N * c]; }
    double at(int r, int c) const { return lu[r + N * c]; }

    double lu[N * N];
    int pivots[N];
    bool singular = false;
};

} // namespace de::glmath

#endif
