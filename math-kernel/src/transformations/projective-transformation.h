// The transformation record and its matrix routines. The record holds no invariant: its
// matrix is whatever the last setter, construction, concatenation or reader wrote, and a new
// record's matrix is unset.
#pragma once

#include "core/object.h"
#include "linear/point.h"
#include "transformations/projective-transformations.h"

namespace mk {

template <class R>
template <int n>
class ProjectiveTransformationsT<R>::ProjectiveTransformation : public Object {
public:
    static constexpr int dimension = n;
    R matrix[n * n];
};

template <class R>
bool ProjectiveTransformationsT<R>::setMatrix(int n, const R* values, R* matrix, int precision)
{
    const int count = n * n;
    R scale;
    const R norm = BLA::norm(count, values, 1, scale);
    // A refused zero matrix leaves the previous value in place: callers that keep a
    // transformation go on using it.
    if (Traits::isZero(norm, precision))
        return false;
    for (int i = 0; i < count; ++i)
        matrix[i] = values[i] / scale / norm;
    if (n != 3)
        return true;
    const R* m = matrix;
    const R determinant = m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[0] * m[5] * m[7] -
        m[1] * m[3] * m[8] - m[2] * m[4] * m[6];
    return !Traits::isZero(determinant, precision);
}

template <class R>
void ProjectiveTransformationsT<R>::setIdentity(int n, R* matrix)
{
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            matrix[r + c * n] = r == c ? R(1) : R(0);
}

template <class R>
void ProjectiveTransformationsT<R>::concatTranslation(int n, R* matrix, const R* v)
{
    R* last = matrix + (n - 1) * n;
    for (int r = 0; r < n; ++r) {
        R sum = R(0);
        for (int j = 0; j + 1 < n; ++j)
            sum += matrix[r + j * n] * v[j];
        last[r] += sum;
    }
}

template <class R>
void ProjectiveTransformationsT<R>::concatScale(int n, R* matrix, const R* s)
{
    for (int j = 0; j + 1 < n; ++j)
        for (int r = 0; r < n; ++r)
            matrix[r + j * n] *= s[j];
}

template <class R>
void ProjectiveTransformationsT<R>::coordinates(const Point2& point, R* x)
{
    x[0] = point.x;
    x[1] = point.y;
    x[2] = point.w;
}

template <class R>
void ProjectiveTransformationsT<R>::coordinates(const Point3& point, R* x)
{
    x[0] = point.x;
    x[1] = point.y;
    x[2] = point.z;
    x[3] = point.w;
}

template <class R>
void ProjectiveTransformationsT<R>::transform(int n, const R* matrix, int ld, const R* x, R* y)
{
    for (int r = 0; r < n; ++r) {
        R sum = R(0);
        for (int c = 0; c < n; ++c)
            sum += matrix[r + c * ld] * x[c];
        y[r] = sum;
    }
}

} // namespace mk
