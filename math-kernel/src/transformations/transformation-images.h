// Images of points, vectors, lines and planes. Lines and planes map their spanning points and
// rebuild the rest from them, so a projective map never needs its inverse. Every image is
// computed before the destination is written, so a value mapped onto itself stays sound.
#pragma once

#include <cmath>

#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "transformations/projective-transformation.h"

namespace mk {

// Multiplies the coordinates of an element by the matrix into local arrays, writes the
// destination, then tells whether the result still describes such an element. Points are scaled to
// unit homogeneous length, vectors stay as multiplied, and lines and planes have their spanning
// points mapped one by one. Points are judged by their norm, lines and planes by the step that
// rebuilds their other fields. A false return comes after the write, so the destination's contents
// must not be used then.
template <class R>
bool ProjectiveTransformationsT<R>::apply(const Point2& source, const R* matrix, int ld, Point2& destination,
                                          int precision)
{
    R x[3], q[3];
    coordinates(source, x);
    transform(3, matrix, ld, x, q);
    const R norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    const bool defined = !Traits::isZero(norm, precision);
    // For q = (2, 1, 2) the norm is 3 and the stored point is (2/3, 1/3, 2/3). w is not brought to
    // 1, so a point at infinity needs no special case. A norm that counts as zero skips the
    // division and q is stored as it is.
    if (defined)
        for (R& c : q)
            c /= norm;
    destination.x = q[0];
    destination.y = q[1];
    destination.w = q[2];
    return defined;
}

template <class R>
bool ProjectiveTransformationsT<R>::apply(const Point3& source, const R* matrix, int ld, Point3& destination,
                                          int precision)
{
    R x[4], q[4];
    coordinates(source, x);
    transform(4, matrix, ld, x, q);
    const R norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const bool defined = !Traits::isZero(norm, precision);
    if (defined)
        for (R& c : q)
            c /= norm;
    destination.x = q[0];
    destination.y = q[1];
    destination.z = q[2];
    destination.w = q[3];
    return defined;
}

template <class R>
bool ProjectiveTransformationsT<R>::apply(const Vector3& source, const R* matrix, int ld, Vector3& destination, int)
{
    const R x[3] = {source.x, source.y, source.z};
    R v[3];
    // Order 3 with the matrix's own ld takes three rows and three columns, so a translation does
    // not enter.
    transform(3, matrix, ld, x, v);
    destination.x = v[0];
    destination.y = v[1];
    destination.z = v[2];
    return true;
}

template <class R>
bool ProjectiveTransformationsT<R>::apply(const Line2& source, const R* matrix, int ld, Line2& destination,
                                          int precision)
{
    R q[2][3];
    for (int k = 0; k < 2; ++k) {
        transform(3, matrix, ld, source.points[k], q[k]);
        // Negating all three coordinates keeps the same projective point: (2, -4, -2) becomes (-2,
        // 4, 2). A third coordinate of 0 is left alone.
        if (q[k][2] < R(0))
            for (R& c : q[k])
                c = -c;
    }
    for (int k = 0; k < 2; ++k)
        BLA::copy(3, q[k], 1, destination.points[k], 1);
    R work[3 * 2 + 2];
    return BLA::cbasis(3, destination.points[0], 3, destination.coefficients, 1, work, precision) == 2;
}

template <class R>
bool ProjectiveTransformationsT<R>::apply(const Line3& source, const R* matrix, int ld, Line3& destination,
                                          int precision)
{
    R q[2][4];
    for (int k = 0; k < 2; ++k)
        transform(4, matrix, ld, source.points[k], q[k]);
    for (int k = 0; k < 2; ++k)
        BLA::copy(4, q[k], 1, destination.points[k], 1);
    return destination.update(LinearSystemsT<R>::kUpdateFromPoints, precision);
}

template <class R>
bool ProjectiveTransformationsT<R>::apply(const Plane3& source, const R* matrix, int ld, Plane3& destination,
                                          int precision)
{
    R q[3][4];
    for (int k = 0; k < 3; ++k)
        transform(4, matrix, ld, source.points[k], q[k]);
    for (int k = 0; k < 3; ++k)
        BLA::copy(4, q[k], 1, destination.points[k], 1);
    return destination.update(LinearSystemsT<R>::kUpdateFromPoints, precision);
}

} // namespace mk
