// Measuring along a circle or a segment of a double line: the length a subset keeps, the point
// reached by travelling a length, and a point of an arc as the fraction of the arc's length
// from its start, both ways. A circle is travelled by turning about the axis through its
// centre, so a point need not be mapped back onto the conic's edges.
#pragma once

#include <cmath>
#include <utility>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "conics/length-and-angle-of-circle-arc-processor.h"
#include "conics/point-on-circle-arc-rep.h"
#include "curves/bsp-tree1.h"
#include "linear/linear-constructions.h"
#include "linear/point.h"
#include "linear/subline-points.h"
#include "subsets/curve-subset.h"
#include "transformations/projective-transformation.h"

namespace mk {

namespace conic_detail {

// out := x turned by angle (radians) about the axis through centre along axis, scaled to unit
// length over its four coordinates; false when the axis or the result is zero.
template <class R>
bool turnAboutAxis(const R* centre, const R* axis, R angle, const R* x, R* out, int precision)
{
    using PT = ProjectiveTransformationsT<R>;
    R T[16];
    PT::setIdentity(4, T);
    PT::concatTranslation(4, T, centre);
    if (!BasicLinearAlgebraT<R>::concatRotation(T, angle * RealTraits<R>::RAD_TO_DEG, axis, precision))
        return false;
    const R back[3] = {-centre[0], -centre[1], -centre[2]};
    PT::concatTranslation(4, T, back);
    for (int r = 0; r < 4; ++r)
        out[r] = T[r] * x[0] + T[r + 4] * x[1] + T[r + 8] * x[2] + T[r + 12] * x[3];
    return BasicLinearAlgebraT<R>::normalize(4, out, 1, precision);
}

// The two ends of the one stretch a subset keeps of the conic, as affine points.
template <class R>
bool arcEnds(const typename QuadraticSystemsT<R>::Conic3& conic, const CurveSubset& subset, R (&a)[4], R (&b)[4],
             int precision)
{
    return stretchPoints(conic, subset, a, b, precision) && BasicLinearAlgebraT<R>::hnormalize(4, a, 1, precision)
        && BasicLinearAlgebraT<R>::hnormalize(4, b, 1, precision);
}

} // namespace conic_detail

// A positive length turns the start point counterclockwise about the conic's normal, as the
// arcs of a subset are measured. The start point need not lie on the circle.
template <class R>
bool QuadraticSystemsT<R>::getPointOnConicFromPointAndArcLength(const Conic3& conic, const Point3& start,
                                                                R const& length, Point3& out, int precision)
{
    if (affineKindOfConic3(conic, precision) != kCircle)
        return false;
    R centre[4], radius = R(0);
    if (!conic_detail::centreAndRadius<QuadraticSystemsT>(conic, centre, radius, precision))
        return false;
    R x[4], y[4];
    loadPoint(start, x);
    if (!conic_detail::turnAboutAxis(centre, conic.normal, length / radius, x, y, precision))
        return false;
    storePoint(y, out);
    return true;
}

// A segment of a double line that runs through the line's point at infinity (parameter −1 of
// edge 6) has no length.
template <class R>
bool QuadraticSystemsT<R>::getLengthOfConicArc(const Conic3& conic, const CurveSubset* subset, R& length,
                                               int precision)
{
    if (!subset)
        return false;
    switch (affineKindOfConic3(conic, precision)) {
    case kOneLine: {
        if (subset->topology->edgeCount > 6 && subset->trees[6]->getPointPosition(R(-1), precision) > 0)
            return false;
        R a[4], b[4];
        if (!conic_detail::arcEnds(conic, *subset, a, b, precision))
            return false;
        length = conic_detail::distance3(a, b);
        return true;
    }
    case kCircle: {
        R centre[4], radius = R(0);
        if (!conic_detail::centreAndRadius<QuadraticSystemsT>(conic, centre, radius, precision))
            return false;
        Point3 affineCentre;
        storePoint(centre, affineCentre);
        LengthAndAngleOfCircleArcProcessor arcs(&conic, affineCentre, conic.normal, precision);
        visitIntervals(*subset, arcs);
        if (!arcs.ok)
            return false;
        length = arcs.length;
        return true;
    }
    default:
        return false;
    }
}

// The arc starts at its end nearer the conic's origin point P0. On a circle, the arc from that
// start to the point is rebuilt as a circle arc through a third point between them, chosen on
// the edges of the start, the end and the point, and measured like the whole arc.
template <class R>
bool QuadraticSystemsT<R>::convertConicParameterToCircleArcParameter3(const Conic3& conic, const CurveSubset& subset,
                                                                      int edge, R const& t, PointOnCircleArcRep& out,
                                                                      int precision)
{
    using conic_detail::distance3;
    R P[4], A[4], B[4], P0[4];
    if (!conic.getPointOnCurve(edge, t, P, precision) || !BasicLinearAlgebraT<R>::hnormalize(4, P, 1, precision)
        || !conic_detail::arcEnds(conic, subset, A, B, precision)
        || !conic_detail::affinePoint(conic.frame[0], P0, precision))
        return false;
    const R nearer = distance3(P0, A) - distance3(P0, B);
    if (nearer > R(0) && !Traits::isZero(nearer, precision))
        for (int i = 0; i < 4; ++i)
            std::swap(A[i], B[i]);
    const int half = conic_detail::halfPrecision(precision);
    if (Traits::isZero(distance3(P, A), half)) {
        out.t = R(0);
        return true;
    }
    if (Traits::isZero(distance3(P, B), half)) {
        out.t = R(1);
        return true;
    }
    // A segment of no length holds no point other than its ends.
    if (conic.kind == kDoubleLine) {
        const R length = distance3(A, B);
        if (Traits::isZero(length, precision))
            return false;
        out.t = distance3(P, A) / length;
        return true;
    }

    R whole = R(0);
    int eA = 0, eB = 0;
    R tA = R(0), tB = R(0);
    if (!getLengthOfConicArc(conic, &subset, whole, precision) || !conic.getPointParameter(A, eA, tA, precision)
        || !conic.getPointParameter(B, eB, tB, precision))
        return false;
    const int eP = edge;
    const R tP = t;
    int eM = eA;
    R tM = R(0);
    const auto towards = [](R from, R to) { return from > to ? R(1) : from < to ? R(-1) : R(0); };
    if (eA == eB && eP == eA) {
        if (tA == tB || tA == tP || tB == tP)
            return false;
        const bool between = (tA < tB && tB < tP) || (tP < tB && tB < tA);
        eM = eP;
        tM = between ? R(-1) : (tA + tP) / R(2);
    } else if (eA == eB) {
        tM = towards(tA, tB);
    } else if (eP == eA) {
        tM = (tA + tP) / R(2);
    } else if (eP == eB) {
        tM = towards(tB, tP);
    } else {
        return false;
    }

    R M[4];
    if (!conic.getPointOnCurve(eM, tM, M, precision) || !BasicLinearAlgebraT<R>::hnormalize(4, M, 1, precision))
        return false;
    Point3 start, end, through;
    storePoint(A, start);
    storePoint(P, end);
    storePoint(M, through);
    Conic3 arc{};
    CurveSubset arcSubset(*gConicTopology);
    R part = R(0);
    if (!circleArcByThreePoints(start, end, through, nullptr, arc, arcSubset, precision)
        || !getLengthOfConicArc(arc, &arcSubset, part, precision))
        return false;
    out.t = Traits::isZero(whole, precision) ? R(0) : part / whole;
    return true;
}

// A segment is a straight interpolation from a to c. A circle arc is travelled from a through
// the fraction of the subset's length, turning in the sense of a → b → c.
template <class R>
bool QuadraticSystemsT<R>::getPointOnCircleArc(const PointOnCircleArcRep& parameter, const Conic3& conic,
                                               const CurveSubset& subset, const Point3& a, const Point3& b,
                                               const Point3& c, Point3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R A[4], B[4], C[4];
    loadPoint(a, A);
    loadPoint(b, B);
    loadPoint(c, C);
    const R u = parameter.t;
    if (conic.kind == kDoubleLine) {
        if (!BLA::hnormalize(4, A, 1, precision) || !BLA::hnormalize(4, C, 1, precision))
            return false;
        R x[4] = {A[0] + u * (C[0] - A[0]), A[1] + u * (C[1] - A[1]), A[2] + u * (C[2] - A[2]), R(1)};
        if (!BLA::normalize(4, x, 1, precision))
            return false;
        storePoint(x, out);
        return true;
    }

    R whole = R(0);
    Point3 found;
    R centre[4];
    if (!getLengthOfConicArc(conic, &subset, whole, precision) || !BLA::hnormalize(4, A, 1, precision)
        || !getCenterOfConic3(conic, found, precision))
        return false;
    loadPoint(found, centre);
    if (!BLA::hnormalize(4, centre, 1, precision) || !BLA::hnormalize(4, B, 1, precision)
        || !BLA::hnormalize(4, C, 1, precision))
        return false;
    const R radius = conic_detail::distance3(A, centre);
    R e1[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    R e2[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    R n[3];
    if (!BLA::normalize(3, e1, 1, precision) || !BLA::normalize(3, e2, 1, precision))
        return false;
    BLA::cross3(e1, 1, e2, 1, n, 1);
    if (!BLA::normalize(3, n, 1, precision))
        return false;
    R x[4];
    if (!conic_detail::turnAboutAxis(centre, n, u * whole / radius, A, x, precision))
        return false;
    storePoint(x, out);
    return true;
}

} // namespace mk
