// A proper space conic as three homogeneous 4-vectors E0, E1, E2 whose combinations
// s²·E0 + 2su·E2 + u²·E1 are its points: E0 its origin P0, E1 a point whose weight tells the
// affine kind (1 for an ellipse or circle, 0 for a parabola, −1 for a hyperbola) and E2 a vector.
// E2 is turned so that the curve runs from E0 counterclockwise about the conic's normal.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-intersections.h"
#include "conics/conic-metrics.h"
#include "conics/conic-polars.h"
#include "conics/conic3.h"
#include "conics/polynomials.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"

namespace mk {

namespace conic_detail {

// The first three numbers of x − y with weight 0.
template <class R>
void vectorBetween(const R* x, const R* y, R* out)
{
    conic_forms::difference(3, x, y, out);
    out[3] = R(0);
}

// E1 and E2 of an ellipse or circle from its affine centre C and opposite point O: E2 runs along
// the tangent at P0 and is as long as the semi-diameter conjugate to CP0.
template <class QS, class R>
bool ellipseElements(const typename QS::Conic3& conic, const typename QS::Line3& tangent, const R* C, const R* O,
                     R* E1, R* E2, int precision)
{
    using LS = typename QS::LS;
    typename QS::Point3 direction, centre, first, second;
    typename QS::Line3 diameter;
    R c[4];
    BasicLinearAlgebraT<R>::copy(4, C, 1, c, 1);
    storePoint(c, centre);
    if (!LS::pointAtInfinity(tangent, direction, precision) || !LS::lineByTwoPoints(centre, direction, diameter, precision)
        || QS::getPointsByLineAndConic(diameter, conic, first, second, precision) != 2)
        return false;
    R D[4], Q1[4];
    loadPoint(direction, D);
    loadPoint(first, Q1);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, Q1, 1, precision))
        return false;
    const R length = distance3(C, Q1);
    for (int i = 0; i < 4; ++i) {
        E1[i] = O[i];
        E2[i] = D[i] * length;
    }
    return true;
}

// A parabola's points are P0 + 2r·(X − P0) + r²·(P0 + Q − 2X), X where the tangents at P0 and at
// a second point Q meet; the numbers are rescaled so that the axis direction E1 has unit length.
template <class QS, class R>
bool parabolaElements(const typename QS::Conic3& conic, const typename QS::Line3& tangentAtP0, const R* P0,
                      R* E1, R* E2, int precision)
{
    using LS = typename QS::LS;
    using Traits = RealTraits<R>;
    const R* Q = nullptr;
    for (int k = 1; k < 3 && !Q; ++k)
        if (!Traits::isZero(conic.frame[k][3], precision))
            Q = conic.frame[k];
    if (!Q)
        return false;
    R q[4];
    BasicLinearAlgebraT<R>::copy(4, Q, 1, q, 1);
    typename QS::Point3 atQ, meeting;
    typename QS::Line3 tangentAtQ;
    storePoint(q, atQ);
    if (!QS::polarLineByPointAndConic(atQ, conic, tangentAtQ, precision)
        || !LS::pointByTwoCoplanarLines(tangentAtP0, tangentAtQ, meeting, precision))
        return false;
    R X[4];
    loadPoint(meeting, X);
    if (Traits::isZero(conic.frame[0][3] * X[3], precision))
        return false;
    BasicLinearAlgebraT<R>::hnormalize(4, X, 1, precision);
    BasicLinearAlgebraT<R>::hnormalize(4, q, 1, precision);
    R axis[3];
    for (int i = 0; i < 3; ++i)
        axis[i] = P0[i] + q[i] - R(2) * X[i];
    const R L = linear_detail::norm(3, axis);
    // Q and the tangents' meeting point X coincide with P0 only for a conic that is no parabola.
    if (Traits::isZero(L, precision))
        return false;
    const R root = std::sqrt(L);
    for (int i = 0; i < 3; ++i) {
        E1[i] = axis[i] / L;
        E2[i] = (X[i] - P0[i]) / root;
    }
    E1[3] = E2[3] = R(0);
    return true;
}

// The two points at infinity of a proper conic, from its parametrisation through its frame:
// z(t0, t1) = (t0·(b·t0 + c·t1), t1·(b·t0 + c·t1), −a·t0·t1) in frame coordinates, whose weight is
// a quadratic in (t0, t1). A thin hyperbola's points at infinity lie close together, where the
// line at infinity meets the conic almost as a tangent and a meeting found along that line keeps
// half of its digits; their parameters lie apart. False unless there are two.
template <class R>
bool pointsAtInfinityOfFrame(const typename QuadraticSystemsT<R>::Conic3& conic, R (&points)[2][4], int precision)
{
    const auto& F = conic.frame;
    const R a = conic.coefficients[0], b = conic.coefficients[1], c = conic.coefficients[2];
    const R middle = c * F[0][3] + b * F[1][3] - a * F[2][3];
    R roots[2][2];
    if (PolynomialsT<R>::polyRoots2(b * F[0][3], middle / R(2), c * F[1][3], roots[0], roots[1], precision) != 2)
        return false;
    for (int k = 0; k < 2; ++k) {
        const R t0 = roots[k][0], t1 = roots[k][1];
        const R z[3] = {t0 * (b * t0 + c * t1), t1 * (b * t0 + c * t1), -a * t0 * t1};
        for (int i = 0; i < 4; ++i)
            points[k][i] = z[0] * F[0][i] + z[1] * F[1][i] + z[2] * F[2][i];
        points[k][3] = R(0);
        if (!BasicLinearAlgebraT<R>::normalize(4, points[k], 1, precision))
            return false;
    }
    return true;
}

// The centre of a proper conic, the pole of its line at infinity: that line's frame coordinates
// are the weights of the frame points, and the pole is the adjugate of the frame equation applied
// to them. Where the conic is thin, the polars of two points at infinity that would give it meet
// at an angle of the square of its thinness, and the centre found there keeps half its digits.
template <class R>
bool centreOfFrame(const typename QuadraticSystemsT<R>::Conic3& conic, R (&centre)[4], int precision)
{
    if (conic.kind != QuadraticSystemsT<R>::kProperConic)
        return false;
    const auto& F = conic.frame;
    const R a = conic.coefficients[0], b = conic.coefficients[1], c = conic.coefficients[2];
    const R l[3] = {F[0][3], F[1][3], F[2][3]};
    const R z[3] = {-c * c * l[0] + b * c * l[1] + a * c * l[2], b * c * l[0] - b * b * l[1] + a * b * l[2],
                    a * c * l[0] + a * b * l[1] - a * a * l[2]};
    for (int i = 0; i < 4; ++i)
        centre[i] = z[0] * F[0][i] + z[1] * F[1][i] + z[2] * F[2][i];
    return BasicLinearAlgebraT<R>::normalize(4, centre, 1, precision);
}

// A hyperbola's E1 is the opposite point negated; E2 reaches from P0 along the tangent to the
// first asymptote.
template <class QS, class R>
bool hyperbolaElements(const typename QS::Conic3& conic, const typename QS::Line3& tangent, const R* C, const R* O,
                       const R* P0, R* E1, R* E2, int precision)
{
    using LS = typename QS::LS;
    using BLA = BasicLinearAlgebraT<R>;
    const auto& F = conic.frame;
    R directions[2][4];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            directions[k][i] = F[k + 1][i] * F[0][3] - F[0][i] * F[k + 1][3];
    typename QS::Point3 d0, d1, first, second, centre, meeting;
    storePoint(directions[0], d0);
    storePoint(directions[1], d1);
    typename QS::Line3 atInfinity, asymptote;
    R atInfinityPoints[2][4];
    if (!LS::lineByTwoPoints(d0, d1, atInfinity, precision)
        || !pointsAtInfinityOfFrame<R>(conic, atInfinityPoints, precision)
        || QS::writeInLineOrder(atInfinity, atInfinityPoints[0], atInfinityPoints[1], first, second, precision) != 2)
        return false;
    R c[4];
    BLA::copy(4, C, 1, c, 1);
    storePoint(c, centre);
    if (!LS::lineByTwoPoints(centre, first, asymptote, precision)
        || !LS::pointByTwoCoplanarLines(asymptote, tangent, meeting, precision))
        return false;
    R X[4];
    loadPoint(meeting, X);
    if (RealTraits<R>::isZero(F[0][3] * X[3], precision))
        return false;
    BLA::hnormalize(4, X, 1, precision);
    for (int i = 0; i < 4; ++i)
        E1[i] = -O[i];
    vectorBetween(X, P0, E2);
    return true;
}

} // namespace conic_detail

template <class R>
bool QuadraticSystemsT<R>::buildElementsFromConic(const Conic3& conic, R* elements, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (!elements)
        return false;
    for (int i = 0; i < 12; ++i)
        elements[i] = R(0);
    // Built aside, so that a conic without elements leaves the zeros.
    R built[12];
    R* E0 = built;
    R* E1 = built + 4;
    R* E2 = built + 8;

    const R* P = conic.frame[0];
    R P0[4];
    BLA::copy(4, P, 1, P0, 1);
    if (!BLA::hnormalize(4, P0, 1, precision))
        return false;
    Point3 origin;
    R C[4], O[4];
    if (!conic_detail::centreOfFrame<R>(conic, C, precision))
        return false;
    for (int i = 0; i < 4; ++i)
        O[i] = R(2) * P[3] * C[i] - C[3] * P[i];
    storePoint(P0, origin);
    Line3 tangent;
    if (!polarLineByPointAndConic(origin, conic, tangent, precision))
        return false;

    bool found = false;
    switch (affineKindOfConic3(conic, precision)) {
    case kEllipse:
    case kCircle:
        found = BLA::hnormalize(4, C, 1, precision) && BLA::hnormalize(4, O, 1, precision)
             && conic_detail::ellipseElements<QuadraticSystemsT>(conic, tangent, C, O, E1, E2, precision);
        break;
    case kParabola:
        found = Traits::isZero(C[3], precision)
             && conic_detail::parabolaElements<QuadraticSystemsT>(conic, tangent, P0, E1, E2, precision);
        break;
    case kHyperbola:
        found = BLA::hnormalize(4, C, 1, precision) && BLA::hnormalize(4, O, 1, precision)
             && conic_detail::hyperbolaElements<QuadraticSystemsT>(conic, tangent, C, O, P0, E1, E2, precision);
        break;
    default:
        break;
    }
    if (!found)
        return false;
    BLA::copy(4, P0, 1, E0, 1);

    R chord[3], turn[3];
    conic_forms::difference(3, E1, E0, chord);
    BLA::cross3(chord, 1, E2, 1, turn, 1);
    if (conic_forms::dot(3, turn, conic.normal) > R(0))
        for (int i = 0; i < 3; ++i)
            E2[i] = -E2[i];
    BLA::copy(12, built, 1, elements, 1);
    return true;
}

} // namespace mk
