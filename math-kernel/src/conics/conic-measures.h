// Angles, lengths and areas of circles and circle arcs, and points a third of a circle apart.
#pragma once

#include <algorithm>
#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "conics/length-and-angle-of-circle-arc-processor.h"
#include "linear/linear-constructions.h"
#include "subsets/curve-subset.h"

namespace mk {

// The angle between the radii to the interval's ends is taken the long way round when the turn
// from the first to the second runs clockwise about the normal. The cosine is kept within
// [−1, 1], which rounding can leave for ends at half a turn.
template <class R>
void QuadraticSystemsT<R>::LengthAndAngleOfCircleArcProcessor::operator()(int, double const* t0, double const* t1,
                                                                          int edge)
{
    if (!ok || (edge != 0 && edge != 1))
        return;
    ok = false;
    if (!t0 || !t1 || !conic)
        return;
    R A[4], B[4];
    if (!conic->getPointOnCurve(edge, *t0, A, precision) || !BasicLinearAlgebraT<R>::hnormalize(4, A, 1, precision)
        || !conic->getPointOnCurve(edge, *t1, B, precision) || !BasicLinearAlgebraT<R>::hnormalize(4, B, 1, precision))
        return;
    R u[3] = {A[0] - centre.x, A[1] - centre.y, A[2] - centre.z};
    R v[3] = {B[0] - centre.x, B[1] - centre.y, B[2] - centre.z};
    const R r = linear_detail::norm(3, u), s = linear_detail::norm(3, v);
    if (Traits::isZero(r, precision) || Traits::isZero(s, precision))
        return;
    for (int i = 0; i < 3; ++i) {
        u[i] /= r;
        v[i] /= s;
    }
    R theta = std::acos(std::clamp(conic_forms::dot(3, u, v), R(-1), R(1)));
    R turn[3];
    BasicLinearAlgebraT<R>::cross3(u, 1, v, 1, turn, 1);
    if (conic_forms::dot(3, turn, normal) < R(0))
        theta = Traits::TWO_PI - theta;
    length += r * theta;
    angle += theta;
    ok = true;
}

// A double line has no angle unless its subset stays off the line's point at infinity
// (parameter −1 of edge 6); a segment of it counts as the angle 0.
template <class R>
int QuadraticSystemsT<R>::angleOfCircleArc(const Conic3& conic, const CurveSubset& subset, bool degrees, R& angle,
                                           int precision)
{
    const int kind = affineKindOfConic3(conic, precision);
    if (kind == kOneLine) {
        if (subset.topology->edgeCount > 6 && subset.trees[6]->getPointPosition(R(-1), precision) > 0)
            return 0;
        angle = R(0);
        return 1;
    }
    if (kind != kCircle)
        return 0;
    R centre[4], radius = R(0);
    if (!conic_detail::centreAndRadius<QuadraticSystemsT>(conic, centre, radius, precision))
        return 0;
    Point3 affineCentre;
    storePoint(centre, affineCentre);
    LengthAndAngleOfCircleArcProcessor arcs(&conic, affineCentre, conic.normal, precision);
    visitIntervals(subset, arcs);
    if (!arcs.ok)
        return 0;
    angle = degrees ? arcs.angle * Traits::RAD_TO_DEG : arcs.angle;
    return 1;
}

template <class R>
int QuadraticSystemsT<R>::threePointsOnCircle(const Conic3& conic, Point3& first, Point3& second, Point3& third,
                                              int precision)
{
    if (affineKindOfConic3(conic, precision) != kCircle)
        return 0;
    R length = R(0);
    if (conic.getLength(length, precision) != 1)
        return -1;
    const R step = length / R(3);
    Point3 start, p1, p2;
    storePoint(conic.frame[0], start);
    if (!getPointOnConicFromPointAndArcLength(conic, start, step, p1, precision)
        || !getPointOnConicFromPointAndArcLength(conic, p1, step, p2, precision))
        return -1;
    first = start;
    second = p1;
    third = p2;
    return 1;
}

template <class R>
int QuadraticSystemsT<R>::areaOfConic(const Conic3& conic, R& area, int precision)
{
    area = R(0);
    const int kind = affineKindOfConic3(conic, precision);
    switch (kind) {
    case kParabola:
    case kHyperbola:
    case kTwoLines:
    case kOneLine:
        area = Traits::LARGEST_POSITIVE;
        return 0;
    case kEllipse: {
        R first = R(0), second = R(0);
        if (!getConicMetrics3(conic, first, second, precision))
            return -1;
        area = std::fabs(first) * std::fabs(second) * Traits::PI;
        return 1;
    }
    case kCircle: {
        R centre[4], radius = R(0);
        if (!conic_detail::centreAndRadius<QuadraticSystemsT>(conic, centre, radius, precision))
            return -1;
        area = radius * radius * Traits::PI;
        return 1;
    }
    default:
        return -1;
    }
}

} // namespace mk
