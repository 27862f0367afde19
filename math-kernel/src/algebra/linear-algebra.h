// The vector and matrix value kinds: plain holders of doubles.
#pragma once

#include "core/object.h"

namespace mk::LinearAlgebra {

// The coordinates have no initialisers, so a local Vector2 declared without one holds
// indeterminate values until they are set.
template <class R>
class Vector2T : public Object {
public:
    R x, y;
};

template <class R>
class Vector3T : public Object {
public:
    R x, y, z;
};

template <class R>
class Matrix2T : public Object {
public:
    R m[4];
};

template <class R>
class Matrix3T : public Object {
public:
    R m[9];
};

using Vector2 = Vector2T<double>;
using Vector3 = Vector3T<double>;
using Matrix2 = Matrix2T<double>;
using Matrix3 = Matrix3T<double>;

// These read the operands while writing out, so out must be a distinct object.
template <class R>
bool vectorSum(const Vector2T<R>& a, const Vector2T<R>& b, Vector2T<R>& out, int)
{
    out.x = a.x;
    out.y = a.y;
    // If out were b, with a.x = 1 and b.x = 3, out.x would already be 1 here and the result 2, not
    // 4.
    out.x += b.x;
    out.y += b.y;
    return true;
}

template <class R>
bool vectorSum(const Vector3T<R>& a, const Vector3T<R>& b, Vector3T<R>& out, int)
{
    out.x = a.x;
    out.y = a.y;
    out.z = a.z;
    out.x += b.x;
    out.y += b.y;
    out.z += b.z;
    return true;
}

template <class R>
bool vectorDotProd(const Vector3T<R>& a, const Vector3T<R>& b, R& out, int)
{
    // Clearing first makes the old value of out irrelevant: (1, 2, 3) and (4, 5, 6) give 4 + 10 +
    // 18 = 32.
    out = 0;
    out += a.x * b.x;
    out += a.y * b.y;
    out += a.z * b.z;
    return true;
}

template <class R>
bool vectorCrossProd(const Vector3T<R>& a, const Vector3T<R>& b, Vector3T<R>& out, int)
{
    // Right-handed: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1). The later lines still read a.x and
    // b.x.
    out.x = a.y * b.z - b.y * a.z;
    out.y = a.z * b.x - b.z * a.x;
    out.z = a.x * b.y - b.x * a.y;
    return true;
}

} // namespace mk::LinearAlgebra
