// The volume of a solid sphere, cone or cylinder and the area of its surface. A cone runs from
// its base conic to its apex; a cylinder lies between its two bounding planes. Only the lateral
// surface of a cone or cylinder is measured, and a cone or cylinder over an unbounded conic has
// no finite measure at all.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/cone-area-processor.h"
#include "conics/conic-discretization.h"
#include "conics/conic-forms.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-measures.h"
#include "linear/linear-projection.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/plane-sections.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

template <class R>
bool planeOfCoefficients(const R* coefficients, typename LinearSystemsT<R>::Plane3& plane, int precision)
{
    BasicLinearAlgebraT<R>::copy(4, coefficients, 1, plane.coefficients, 1);
    return plane.update(LinearSystemsT<R>::kUpdateFromCoefficients, precision);
}

// Whether the direction d stands across the plane: d and the plane's normal, both at unit
// length, have a cross product whose mean magnitude is zero at the precision.
template <class R>
bool isAcross(const R* d, const R* plane, int precision)
{
    R a[3] = {d[0], d[1], d[2]}, n[3] = {plane[0], plane[1], plane[2]}, c[3];
    if (!BasicLinearAlgebraT<R>::normalize(3, a, 1, precision) || !BasicLinearAlgebraT<R>::normalize(3, n, 1, precision))
        return false;
    BasicLinearAlgebraT<R>::cross3(a, 1, n, 1, c, 1);
    return RealTraits<R>::isZero((std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2])) / R(3), precision);
}

// The area enclosed by a closed conic: 1 with it, 0 for an unbounded conic, -1.
template <class R>
int enclosedArea(const typename QuadraticSystemsT<R>::Conic3& conic, R& area, int precision)
{
    using QS = QuadraticSystemsT<R>;
    switch (QS::affineKindOfConic3(conic, precision)) {
    case QS::kCircle: {
        R centre[4], radius = R(0);
        if (!conic_detail::centreAndRadius<QS>(conic, centre, radius, precision))
            return -1;
        area = radius * radius * RealTraits<R>::PI;
        return 1;
    }
    case QS::kEllipse: {
        R first = R(0), second = R(0);
        if (!QS::getConicMetrics3(conic, first, second, precision))
            return -1;
        area = std::fabs(first) * std::fabs(second) * RealTraits<R>::PI;
        return 1;
    }
    case QS::kParabola:
    case QS::kHyperbola:
    case QS::kTwoLines:
    case QS::kOneLine:
        return 0;
    default:
        return -1;
    }
}

// The kinds that have no measure here: 1 for a sphere or cone, 0 with the largest number for the
// unbounded kinds, -1 for anything else.
template <class R>
int measurable(int kind, R& measure)
{
    using QS = QuadraticSystemsT<R>;
    if (kind == QS::kSphere || kind == QS::kCone)
        return 1;
    if (kind == 1 || kind == 3 || kind == QS::kPlanePair || kind == QS::kPlane) {
        measure = RealTraits<R>::LARGEST_POSITIVE;
        return 0;
    }
    return -1;
}

} // namespace quadric_detail

// A cone's height is its apex's distance from the base plane; a cylinder's is measured along
// its axis, from its section by the first bounding plane to the second.
template <class R>
int QuadraticSystemsT<R>::Quadric3::getVolume(R& volume, int precision) const
{
    volume = R(0);
    const int kindMeasured = quadric_detail::measurable(kind, volume);
    if (kindMeasured != 1)
        return kindMeasured;
    if (kind == kSphere) {
        const R r = parameters[0];
        volume = R(4) * (r * r * r * Traits::PI / R(3));
        return 1;
    }
    Conic3 base;
    R height = R(0), apex[4];
    const bool cone = conic_detail::affinePoint(frame[3], apex, precision);
    if (cone) {
        Plane3 basePlane;
        Point3 apexPoint, foot;
        storePoint(apex, apexPoint);
        if (!quadric_detail::baseConic<R>(*this, base, basePlane.coefficients, precision)
            || !basePlane.update(LS::kUpdateFromCoefficients, precision)
            || !LS::projectPointOnPlane(apexPoint, basePlane, nullptr, foot, height, precision))
            return -1;
    } else {
        Plane3 first, second;
        Point3 centre, direction, across, foot;
        Line3 axis;
        storePoint(frame[3], direction);
        if (!quadric_detail::planeOfCoefficients(bounds[0], first, precision)
            || !conicByQuadricAndPlane(*this, first, base, precision) || !getCenterOfConic3(base, centre, precision)
            || !LS::lineByTwoPoints(direction, centre, axis, precision)
            || !quadric_detail::planeOfCoefficients(bounds[1], second, precision)
            || !LS::pointByLineAndPlane(axis, second, across, precision)
            || !LS::projectPointOnPlane(across, first, nullptr, foot, height, precision))
            return -1;
    }
    R area = R(0);
    const int bounded = quadric_detail::enclosedArea(base, area, precision);
    if (bounded == 0)
        volume = Traits::LARGEST_POSITIVE;
    if (bounded != 1)
        return bounded;
    volume = cone ? area * height / R(3) : area * height;
    return 1;
}

namespace quadric_detail {

// A right circular cylinder's lateral area, the base circle's length along the axis between
// the bounding planes: 1 with it, 0 when the cylinder is not a right one (or the length fails),
// -1 on a failure. A right cylinder stands across its bounding planes and across its base
// circle: a circle swept obliquely has an ellipse for its cross-section.
template <class R>
int rightCylinderArea(const typename QuadraticSystemsT<R>::Quadric3& cylinder,
                      const typename QuadraticSystemsT<R>::Conic3& base, const R* basePlane,
                      const R (&centre)[4], R& area, int precision)
{
    using QS = QuadraticSystemsT<R>;
    using LS = LinearSystemsT<R>;
    typename QS::Point3 C, direction, Q0, Q1;
    typename QS::Line3 axis;
    typename QS::Plane3 first, second;
    storePoint(centre, C);
    storePoint(cylinder.frame[3], direction);
    if (!LS::lineByTwoPoints(C, direction, axis, precision) || !planeOfCoefficients(cylinder.bounds[0], first, precision))
        return -1;
    if (!isAcross(cylinder.frame[3], first.coefficients, precision) || !isAcross(cylinder.frame[3], basePlane, precision))
        return 0;
    R height = R(0), length = R(0);
    if (!planeOfCoefficients(cylinder.bounds[1], second, precision) || !LS::pointByLineAndPlane(axis, first, Q0, precision)
        || !LS::pointByLineAndPlane(axis, second, Q1, precision) || !LS::distance(Q0, Q1, height, precision))
        return -1;
    if (base.getLength(length, precision) != 1)
        return 0;
    area = length * height;
    return 1;
}

// A right circular cone's lateral area π·R·√(h² + R²): 1 with it, 0 when the apex does not
// stand over the centre, -1 on a failure.
template <class R>
int rightConeArea(const typename QuadraticSystemsT<R>::Conic3& base, const R* basePlane, const R* centre,
                  const R* apex, R& area, int precision)
{
    const R a[3] = {apex[0] - centre[0], apex[1] - centre[1], apex[2] - centre[2]};
    if (!isAcross(a, basePlane, precision))
        return 0;
    R P0[4];
    if (!conic_detail::affinePoint(base.frame[0], P0, precision))
        return -1;
    const R h = linear_detail::norm(3, a);
    const R radius = conic_detail::distance3(P0, centre);
    area = radius * std::sqrt(h * h + radius * radius) * RealTraits<R>::PI;
    return 1;
}

// The lateral surface as the fan of triangles from the apex over the pieces of the base conic.
template <class R>
int obliqueConeArea(const typename QuadraticSystemsT<R>::Conic3& base, const R* apex, R& area, int precision)
{
    using QS = QuadraticSystemsT<R>;
    const typename QS::sConicData data{base.mapping(), base.matrix[0], base.frameLU[0], base.framePivots};
    typename QS::ConeAreaProcessor pieces(&data, precision);
    for (int edge = 0; edge < 2; ++edge)
        QS::discretizeConic(data, edge, R(-1), R(1), pieces, 20, precision);
    const std::size_t n = static_cast<std::size_t>(pieces.count);
    area = R(0);
    if (n == 0 || pieces.controlPoints.size() != 9 * n || pieces.lengthPairs.size() != 2 * n)
        return 1;
    for (std::size_t k = 0; k < n; ++k) {
        const R* start = pieces.controlPoints.data() + 9 * k;
        const R* end = start + 6;
        const R s[3] = {start[0] - apex[0], start[1] - apex[1], start[2] - apex[2]};
        const R e[3] = {end[0] - apex[0], end[1] - apex[1], end[2] - apex[2]};
        R c[3];
        BasicLinearAlgebraT<R>::cross3(s, 1, e, 1, c, 1);
        area += linear_detail::norm(3, c) / R(2);
    }
    return 1;
}

// The distance between the centres of the two bounding sections times the length of the
// section across the axis. Each step that fails has its own code.
template <class R>
int obliqueCylinderArea(const typename QuadraticSystemsT<R>::Quadric3& cylinder, R& area, int precision)
{
    using QS = QuadraticSystemsT<R>;
    using LS = LinearSystemsT<R>;
    typename QS::Point3 centres[2];
    for (int i = 0; i < 2; ++i) {
        typename QS::Plane3 plane;
        typename QS::Conic3 section;
        if (!planeOfCoefficients(cylinder.bounds[i], plane, precision))
            return -88;
        if (!QS::conicByQuadricAndPlane(cylinder, plane, section, precision))
            return -77;
        if (!QS::getCenterOfConic3(section, centres[i], precision))
            return -66;
        R C[4];
        loadPoint(centres[i], C);
        if (!BasicLinearAlgebraT<R>::hnormalize(4, C, 1, precision))
            return -55;
        storePoint(C, centres[i]);
    }
    typename QS::Line3 axis;
    if (!LS::lineByTwoPoints(centres[0], centres[1], axis, precision))
        return -44;
    R d = R(0);
    LS::distance(centres[0], centres[1], d, precision);
    typename QS::Plane3 across;
    if (!LS::perpendicularPlane(axis, centres[1], across, precision))
        return -33;
    typename QS::Conic3 section;
    if (!QS::conicByQuadricAndPlane(cylinder, across, section, precision))
        return -22;
    R length = R(0);
    if (section.getLength(length, precision) != 1)
        return -11;
    area = d * length;
    return 1;
}

} // namespace quadric_detail

// A cone or cylinder over a parabola, a hyperbola or lines is unbounded: its area, like its
// volume, is the largest number with 0.
template <class R>
int QuadraticSystemsT<R>::Quadric3::getArea(R& area, int precision) const
{
    area = R(0);
    const int kindMeasured = quadric_detail::measurable(kind, area);
    if (kindMeasured != 1)
        return kindMeasured;
    if (kind == kSphere) {
        const R r = parameters[0];
        area = R(4) * r * r * Traits::PI;
        return 1;
    }
    Conic3 base;
    Plane3 basePlane;
    Point3 found;
    R centre[4];
    if (!quadric_detail::baseConic<R>(*this, base, basePlane.coefficients, precision)
        || !basePlane.update(LS::kUpdateFromCoefficients, precision))
        return -1;
    // A parabola's centre lies at infinity: unboundedness is told before the centre is used.
    const int affineKind = affineKindOfConic3(base, precision);
    if (affineKind >= kParabola && affineKind <= kOneLine) {
        area = Traits::LARGEST_POSITIVE;
        return 0;
    }
    if (!getCenterOfConic3(base, found, precision))
        return -1;
    loadPoint(found, centre);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, centre, 1, precision))
        return -1;
    R apex[4];
    const bool cone = conic_detail::affinePoint(frame[3], apex, precision);
    if (affineKind == kCircle) {
        const int right = cone ? quadric_detail::rightConeArea(base, basePlane.coefficients, centre, apex, area, precision)
                               : quadric_detail::rightCylinderArea(*this, base, basePlane.coefficients, centre, area,
                                                                   precision);
        if (right != 0)
            return right;
    }
    return cone ? quadric_detail::obliqueConeArea(base, apex, area, precision)
                : quadric_detail::obliqueCylinderArea(*this, area, precision);
}

} // namespace mk
