// Where two spheres or two coplanar circles meet. Both meet on their radical plane or line, the
// locus of equal power, which cuts the line of the centres at the foot M at distance
// (d² + r1² − r2²)/(2d) from the first centre; the circles' points are where that line meets the
// sphere about M through them. Touching circles meet in one point, on the line of the centres.
#pragma once

#include <cmath>
#include <utility>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-intersections.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace conic_detail {

// Positive and not zero at the precision.
template <class R>
bool isClearlyPositive(R x, int precision)
{
    return RealTraits<R>::sign(x, precision) > 0;
}

// Negative and not zero at the precision.
template <class R>
bool isClearlyNegative(R x, int precision)
{
    return RealTraits<R>::sign(x, precision) < 0;
}

// The point a·X + b·Y (weight 1 for affine X and Y with a + b = 1) of four numbers.
template <class R>
void combine(R a, const R* X, R b, const R* Y, R* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = a * X[i] + b * Y[i];
}

// The line through the first two frame points of a double line.
template <class QS>
bool lineOfDoubleLine(const typename QS::Conic3& conic, typename QS::Line3& line, int precision)
{
    typename QS::Point3 a, b;
    storePoint(conic.frame[0], a);
    storePoint(conic.frame[1], b);
    return QS::LS::lineByTwoPoints(a, b, line, precision);
}

// The one point where two circles touch, scaled to unit length: 1, or -2 when it has no length.
template <class QS, class R>
int touchingPoint(const R (&x)[4], typename QS::Point3& out, int precision)
{
    R y[4];
    BasicLinearAlgebraT<R>::copy(4, x, 1, y, 1);
    if (!BasicLinearAlgebraT<R>::normalize(4, y, 1, precision))
        return -2;
    storePoint(y, out);
    return 1;
}

} // namespace conic_detail

// The checks keep spheres whose surfaces cross: neither apart, nor touching, nor one inside the
// other.
template <class R>
bool QuadraticSystemsT<R>::getCircleByTwoSpheres(const Quadric3& first, const Quadric3& second, Conic3& out,
                                                 int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R Ca[4], Cb[4];
    BLA::copy(4, first.frame[3], 1, Ca, 1);
    BLA::copy(4, second.frame[3], 1, Cb, 1);
    if (!BLA::hnormalize(4, Ca, 1, precision) || !BLA::hnormalize(4, Cb, 1, precision))
        return false;
    const R ra = first.parameters[0], rb = second.parameters[0];
    const R d = conic_detail::distance3(Ca, Cb);
    if (Traits::isZero(d, precision) || !conic_detail::isClearlyPositive(ra + rb - d, precision))
        return false;
    if (conic_detail::isClearlyNegative(d - ra, precision) && !conic_detail::isClearlyPositive(rb - (ra - d), precision))
        return false;
    if (conic_detail::isClearlyNegative(d - rb, precision) && !conic_detail::isClearlyPositive(ra - (rb - d), precision))
        return false;

    const R lambda = (rb * rb - ra * ra) / (d * d);
    R M[4];
    conic_detail::combine((R(1) + lambda) / R(2), Ca, (R(1) - lambda) / R(2), Cb, M);
    M[3] = R(1);
    Point3 a, b, middle;
    storePoint(Ca, a);
    storePoint(Cb, b);
    storePoint(M, middle);
    Line3 centres, atInfinity;
    Plane3 radical;
    if (!LS::lineByTwoPoints(a, b, centres, precision) || !LS::polarLineAtInfinity(centres, atInfinity, precision)
        || !LS::planeByLineAndPoint(atInfinity, middle, radical, precision))
        return false;
    return conicByQuadricAndPlane(first, radical, out, precision);
}

template <class R>
int QuadraticSystemsT<R>::getPointsByTwoCoplanarCircles(const Conic3& c1, const Conic3& c2, Point3& first,
                                                        Point3& second, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (c1.kind == kDoubleLine || c2.kind == kDoubleLine) {
        Line3 lines[2];
        const Conic3* conics[2] = {&c1, &c2};
        for (int k = 0; k < 2; ++k)
            if (conics[k]->kind == kDoubleLine && !conic_detail::lineOfDoubleLine<QuadraticSystemsT>(*conics[k], lines[k], precision))
                return -1;
        if (c1.kind == kDoubleLine && c2.kind == kDoubleLine)
            return LS::pointByTwoCoplanarLines(lines[0], lines[1], first, precision) ? 1 : 0;
        if (c1.kind == kDoubleLine && c2.kind == kProperConic)
            return getPointsByLineAndConic(lines[0], c2, first, second, precision);
        if (c2.kind == kDoubleLine && c1.kind == kProperConic)
            return getPointsByLineAndConic(lines[1], c1, first, second, precision);
    }

    R p1[4], p2[4];
    if (!conic_forms::planeOfFrame(c1.frame, p1, precision) || !conic_forms::planeOfFrame(c2.frame, p2, precision))
        return -1;
    if (!conic_forms::areProportional4(p1, p2, precision))
        return 0;

    // Each circle's centre and the point of its edge 0 at 0, both affine.
    R centres[2][4], origins[2][4];
    const Conic3* conics[2] = {&c1, &c2};
    for (int k = 0; k < 2; ++k) {
        Point3 centre;
        if (!getCenterOfConic3(*conics[k], centre, precision))
            return -1;
        loadPoint(centre, centres[k]);
        if (!BLA::hnormalize(4, centres[k], 1, precision))
            return -2;
        if (!conics[k]->getPointOnCurve(0, R(0), origins[k], precision))
            return -1;
        if (!BLA::hnormalize(4, origins[k], 1, precision))
            return -2;
    }
    const R(&C1)[4] = centres[0];
    const R(&C2)[4] = centres[1];
    const R* A1 = origins[0];
    const R* A2 = origins[1];
    const R r1 = conic_detail::distance3(A1, C1), r2 = conic_detail::distance3(A2, C2);
    const R d = conic_detail::distance3(C1, C2);
    if (Traits::isZero(d, precision))
        return 0;

    R touching[4];
    const R x = r1 + r2 - d;
    if (conic_detail::isClearlyNegative(x, precision))
        return 0;
    if (Traits::isZero(x, precision)) {
        conic_detail::combine(r2, C1, r1, C2, touching);
        return conic_detail::touchingPoint<QuadraticSystemsT>(touching, first, precision);
    }
    // One circle inside the other, or touching it from inside.
    for (const auto& [outer, inner] : {std::pair{r1, r2}, std::pair{r2, r1}}) {
        if (!conic_detail::isClearlyNegative(d - outer, precision))
            continue;
        const R z = inner - (outer - d);
        if (conic_detail::isClearlyNegative(z, precision))
            return 0;
        if (Traits::isZero(z, precision)) {
            conic_detail::combine(r2, C1, -r1, C2, touching);
            return conic_detail::touchingPoint<QuadraticSystemsT>(touching, first, precision);
        }
    }

    const R ratio = (r2 * r2 - r1 * r1) / (d * d);
    const R lambda = (R(1) + ratio) / R(2), mu = (R(1) - ratio) / R(2);
    R M[4], B[4];
    conic_detail::combine(lambda, C1, mu, C2, M);
    M[3] = R(1);
    const R h = std::sqrt(r1 * r1 - mu * mu * d * d);
    BLA::copy(4, M, 1, B, 1);
    B[0] += h;
    BLA::normalize(4, M, 1, precision);
    BLA::normalize(4, B, 1, precision);

    Plane3 plane;
    BLA::copy(4, p1, 1, plane.coefficients, 1);
    Point3 a, b, foot, onSphere;
    storePoint(C1, a);
    storePoint(C2, b);
    storePoint(M, foot);
    storePoint(B, onSphere);
    Line3 centresLine, atInfinity, radical;
    Plane3 across;
    if (!plane.update(LS::kUpdateFromCoefficients, precision) || !LS::lineByTwoPoints(a, b, centresLine, precision)
        || !LS::polarLineAtInfinity(centresLine, atInfinity, precision)
        || !LS::planeByLineAndPoint(atInfinity, foot, across, precision)
        || !LS::lineByTwoPlanes(across, plane, radical, precision))
        return -1;
    Quadric3 sphere{};
    if (sphereByCenterAndPoint(foot, onSphere, sphere, precision) != 1)
        return -1;
    const int count = getPointsByLineAndQuadric(radical, sphere, first, second, precision);
    if (count != 2)
        return count;

    const R* u = centresLine.plucker;
    const R* v = radical.plucker;
    const R* n = c1.normal;
    const R determinant = u[0] * (v[1] * n[2] - v[2] * n[1]) - u[1] * (v[0] * n[2] - v[2] * n[0])
                        + u[2] * (v[0] * n[1] - v[1] * n[0]);
    if (determinant < R(0))
        std::swap(first, second);
    return 2;
}

} // namespace mk
