// What kind of curve a space conic is in the affine sense, where its centre lies, how long its
// semi-axes are and how long the whole curve is. All of it is read off the conic's plane and
// the line at infinity of that plane: the centre is the pole of that line, and how often the
// line meets the conic tells an ellipse from a parabola or a hyperbola.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-intersections.h"
#include "conics/conic-polars.h"
#include "conics/conic3.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "linear/point.h"

namespace mk {

namespace conic_detail {

// The point's affine coordinates; false for a point at infinity.
template <class R>
bool affinePoint(const R* x, R (&out)[4], int precision)
{
    BasicLinearAlgebraT<R>::copy(4, x, 1, out, 1);
    return BasicLinearAlgebraT<R>::hnormalize(4, out, 1, precision);
}

// The Euclidean distance of two affine points.
template <class R>
R distance3(const R* x, const R* y)
{
    const R d[3] = {x[0] - y[0], x[1] - y[1], x[2] - y[2]};
    return linear_detail::norm(3, d);
}

// Half the precision, as the tests of coinciding points use it.
inline int halfPrecision(int precision)
{
    return precision / 2;
}

// The line at infinity of the conic's plane, given by the plane's normal as its moment.
template <class R>
bool lineAtInfinityOfConic(const typename QuadraticSystemsT<R>::Conic3& conic,
                           typename QuadraticSystemsT<R>::Line3& line, int precision)
{
    R plane[4];
    if (!conic_forms::planeOfFrame(conic.frame, plane, precision))
        return false;
    const R plucker[6] = {R(0), R(0), R(0), plane[0], plane[1], plane[2]};
    BasicLinearAlgebraT<R>::copy(6, plucker, 1, line.plucker, 1);
    return line.update(LinearSystemsT<R>::kUpdateFromCoefficients, precision);
}

// The centre of a circle and its radius |P0 − centre|, both from affine points.
template <class QS, class R>
bool centreAndRadius(const typename QS::Conic3& conic, R (&centre)[4], R& radius, int precision)
{
    typename QS::Point3 found;
    R point[4], p0[4];
    if (!QS::getCenterOfConic3(conic, found, precision))
        return false;
    loadPoint(found, point);
    if (!affinePoint(point, centre, precision) || !affinePoint(conic.frame[0], p0, precision))
        return false;
    radius = distance3(p0, centre);
    return true;
}

} // namespace conic_detail

// The centre of a line pair is its double point; a double line has none. A proper conic's
// centre is where the polar lines of two points at infinity of its plane meet; for a parabola,
// whose diameters are parallel, that is the point at infinity of its axis.
template <class R>
bool QuadraticSystemsT<R>::getCenterOfConic3(const Conic3& conic, Point3& centre, int precision)
{
    if (conic.kind == kLinePair) {
        storePoint(conic.frame[0], centre);
        return true;
    }
    if (conic.kind != kProperConic)
        return false;
    Line3 atInfinity;
    R plane[4];
    if (!conic_detail::lineAtInfinityOfConic<R>(conic, atInfinity, precision)
        || !conic_forms::planeOfFrame(conic.frame, plane, precision))
        return false;
    Line3 polars[2];
    for (int k = 0; k < 2; ++k) {
        if (!Traits::isZero(conic_forms::dot(4, plane, atInfinity.points[k]), precision))
            return false;
        Point3 point;
        storePoint(atInfinity.points[k], point);
        if (!polarLineByPointAndConic(point, conic, polars[k], precision))
            return false;
    }
    return LS::pointByTwoCoplanarLines(polars[0], polars[1], centre, precision);
}

// A circle is an ellipse whose three frame points lie at one distance from its centre, the
// distances compared relative to their size.
template <class R>
int QuadraticSystemsT<R>::affineKindOfConic3(const Conic3& conic, int precision)
{
    if (conic.kind == kLinePair)
        return kTwoLines;
    if (conic.kind == kDoubleLine)
        return kOneLine;
    Point3 centre;
    const bool hasCentre = getCenterOfConic3(conic, centre, precision);
    if (hasCentre && Traits::isZero(centre.w, precision))
        return kParabola;
    Line3 atInfinity;
    if (!conic_detail::lineAtInfinityOfConic<R>(conic, atInfinity, precision))
        return -1;
    Point3 first, second;
    const int count = getPointsByLineAndConic(atInfinity, conic, first, second, precision);
    if (count < 0)
        return -2;
    if (count > 2)
        return -4;
    if (count == 1)
        return kParabola;
    if (count == 2) {
        const R x[3] = {first.x, first.y, first.z}, y[3] = {second.x, second.y, second.z};
        R cross[3];
        BasicLinearAlgebraT<R>::cross3(x, 1, y, 1, cross, 1);
        return Traits::isZero(linear_detail::norm(3, cross), conic_detail::halfPrecision(precision)) ? kParabola
                                                                                                     : kHyperbola;
    }
    if (!hasCentre)
        return kEllipse;
    R distances[3];
    for (int k = 0; k < 3; ++k) {
        const R* P = conic.frame[k];
        if (Traits::isZero(centre.w * P[3], precision))
            return kEllipse;
        const R offset[3] = {P[0] / P[3] - centre.x / centre.w, P[1] / P[3] - centre.y / centre.w,
                             P[2] / P[3] - centre.z / centre.w};
        distances[k] = linear_detail::norm(3, offset);
    }
    const auto equal = [](R d, R e, int p) { return Traits::areRelativelyEqual(d, e, p); };
    return equal(distances[0], distances[1], precision) && equal(distances[0], distances[2], precision)
                   && equal(distances[1], distances[2], precision)
               ? kCircle
               : kEllipse;
}

// The conic restricted to its plane, in the orthonormal frame (e1, e2) about the centre, is
// A·u² + B2·u·v + Cq·v² + F = 0; its eigenvalues (s ± r)/2 give the semi-axes √(−2F/(s ∓ r)).
// Only ellipses and circles are asked: a hyperbola gives a NaN semi-axis.
template <class R>
bool QuadraticSystemsT<R>::getConicMetrics3(const Conic3& conic, R& first, R& second, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    Plane3 plane;
    R* N = plane.coefficients;
    if (!conic_forms::planeOfFrame(conic.frame, N, precision))
        return false;
    if (conic_forms::dot(3, N, conic.normal) < R(0))
        for (int i = 0; i < 4; ++i)
            N[i] = -N[i];
    if (!plane.update(LS::kUpdateFromCoefficients, precision))
        return false;
    Point3 found;
    if (!getCenterOfConic3(conic, found, precision))
        return false;
    R C[4];
    loadPoint(found, C);
    if (!BLA::hnormalize(4, C, 1, precision))
        return false;

    const R* P0 = conic.frame[0];
    const R* P1 = conic.frame[1];
    R n[4] = {N[0], N[1], N[2], R(0)};
    R e1[4], e2[4];
    for (int i = 0; i < 4; ++i)
        e1[i] = P1[i] * P0[3] - P0[i] * P1[3];
    if (!BLA::normalize(4, n, 1, precision) || !BLA::normalize(4, e1, 1, precision))
        return false;
    BLA::cross3(n, 1, e1, 1, e2, 1);
    e2[3] = R(0);
    if (!BLA::normalize(4, e2, 1, precision))
        return false;

    R X[3][4];
    const R* columns[3] = {e1, e2, C};
    for (int k = 0; k < 3; ++k)
        conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, columns[k], X[k]);
    R A = conic_forms::form(conic.matrix, X[0], X[0]);
    R Cq = conic_forms::form(conic.matrix, X[1], X[1]);
    R B2 = R(2) * conic_forms::form(conic.matrix, X[0], X[1]);
    R F = conic_forms::form(conic.matrix, X[2], X[2]);
    R s = A + Cq;
    if (!Traits::isZero(s, precision) && s < R(0)) {
        A = -A;
        Cq = -Cq;
        B2 = -B2;
        F = -F;
        s = A + Cq;
    }
    const R r = std::sqrt((A - Cq) * (A - Cq) + B2 * B2);
    first = std::sqrt(R(2) * (-F / (s - r)));
    second = std::sqrt(R(2) * (-F / (s + r)));
    return true;
}

// An ellipse's perimeter by the mean of the semi-axes' powers −0.825, which is exact for a
// circle and tends to 4A as the minor semi-axis B vanishes.
template <class R>
int QuadraticSystemsT<R>::Conic3::getLength(R& length, int precision) const
{
    length = R(0);
    switch (affineKindOfConic3(*this, precision)) {
    case kCircle: {
        R centre[4], radius = R(0);
        if (!conic_detail::centreAndRadius<QuadraticSystemsT>(*this, centre, radius, precision))
            return -1;
        length = radius * Traits::PI * Traits::TWO;
        return 1;
    }
    case kParabola:
    case kHyperbola:
    case kTwoLines:
    case kOneLine:
        length = Traits::LARGEST_POSITIVE;
        return 0;
    case kEllipse: {
        R first = R(0), second = R(0);
        if (!getConicMetrics3(*this, first, second, precision))
            return -1;
        const R A = std::fabs(first), B = std::fabs(second);
        constexpr R s = R(-0.825);
        const R M = std::pow((std::pow(A, s) + std::pow(B, s)) / R(2), R(1) / s);
        length = R(2) * (Traits::PI - R(4)) * M + R(4) * (A + B);
        return 1;
    }
    default:
        return -1;
    }
}

} // namespace mk
