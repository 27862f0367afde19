// Quadrics cut by planes. A sphere's section is the circle about the foot of the perpendicular
// from its centre. A cone's section away from its apex is the central projection of its base
// conic from the apex, which keeps the base's numbers (a, b, c) in the projected frame. Through
// the apex, and on a pair of planes or a plane, the section is a pair of lines or one line; those
// records are completed as the other constructions complete theirs, their frame spanning the
// cutting plane, so that nothing stale is read from them later.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/circle-constructions.h"
#include "conics/conic-forms.h"
#include "conics/conic-intersections.h"
#include "conics/conic3.h"
#include "conics/five-point-conics.h"
#include "linear/linear-constructions.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace conic_detail {

// The line through P0 and P1 of the plane, its frame completed by a spanning point of the plane
// off the line, oriented by the plane's normal.
template <class Plane3, class Conic3, class R>
bool setLineOfPlane(const Plane3& plane, const R* P0, const R* P1, Conic3& out, int precision)
{
    const R* P2 = nullptr;
    for (const auto& point : plane.points)
        if (!conic_forms::areCollinear(4, P0, P1, point, precision)) {
            P2 = point;
            break;
        }
    if (!P2)
        return false;
    const R* frame[3] = {P0, P1, P2};
    R copied[3][4];
    for (int k = 0; k < 3; ++k)
        BasicLinearAlgebraT<R>::copy(4, frame[k], 1, copied[k], 1);
    BasicLinearAlgebraT<R>::copy(12, copied[0], 1, out.frame[0], 1);
    BasicLinearAlgebraT<R>::copy(3, plane.coefficients, 1, out.normal, 1);
    return completeStraightLine(out, precision);
}

// A point scaled to unit length where it has a length, and turned to a weight that is not
// negative.
template <class R>
void orientPoint(R* x, int precision)
{
    BasicLinearAlgebraT<R>::normalize(4, x, 1, precision);
    if (RealTraits<R>::sign(x[3], precision) < 0)
        for (int i = 0; i < 4; ++i)
            x[i] = -x[i];
}

// The direction from a to b (b·w(a) − a·w(b)) at unit length; false when it has none.
template <class R>
bool directionBetween(const R* a, const R* b, R* out, int precision)
{
    for (int i = 0; i < 4; ++i)
        out[i] = b[i] * a[3] - a[i] * b[3];
    return BasicLinearAlgebraT<R>::normalize(4, out, 1, precision);
}

template <class QS, class R>
bool sphereSection(const typename QS::Quadric3& sphere, const typename QS::Plane3& plane, typename QS::Conic3& out,
                   int precision)
{
    using LS = typename QS::LS;
    using BLA = BasicLinearAlgebraT<R>;
    typename QS::Point3 centre, normal, foot;
    typename QS::Line3 perpendicular;
    R c[4];
    BLA::copy(4, sphere.frame[3], 1, c, 1);
    storePoint(c, centre);
    if (!LS::polarPointAtInfinity(plane, normal, precision) || !LS::lineByTwoPoints(centre, normal, perpendicular, precision)
        || !LS::pointByLineAndPlane(perpendicular, plane, foot, precision))
        return false;
    R h[4];
    loadPoint(foot, h);
    if (!BLA::hnormalize(4, h, 1, precision) || !BLA::hnormalize(4, c, 1, precision))
        return false;
    R offset[3];
    conic_forms::difference(3, c, h, offset);
    const R r = sphere.parameters[0];
    const R rest = r * r - conic_forms::dot(3, offset, offset);
    if (rest < R(0))
        return false;
    const R rho = std::sqrt(rest);
    // A direction of the plane: a spanning point at infinity, or the step between two finite ones.
    R u[3];
    const R(&points)[3][4] = plane.points;
    int infinite = -1;
    for (int k = 0; k < 3 && infinite < 0; ++k)
        if (RealTraits<R>::isZero(points[k][3], precision))
            infinite = k;
    for (int i = 0; i < 3; ++i)
        u[i] = infinite >= 0 ? points[infinite][i] : points[1][i] * points[0][3] - points[0][i] * points[1][3];
    if (!BLA::normalize(3, u, 1, precision))
        return false;
    R on[4] = {h[0] + rho * u[0], h[1] + rho * u[1], h[2] + rho * u[2], R(1)};
    if (!BLA::normalize(4, on, 1, precision))
        return false;
    typename QS::Point3 middle, point;
    storePoint(h, middle);
    storePoint(on, point);
    return QS::circleOnPlaneByCenterAndPoint(plane, middle, point, out, precision);
}

template <class QS, class R>
bool coneSection(const typename QS::Quadric3& cone, const typename QS::Plane3& plane, typename QS::Conic3& out,
                 int precision)
{
    using LS = typename QS::LS;
    using BLA = BasicLinearAlgebraT<R>;
    using Point3 = typename QS::Point3;
    const R(&base)[4][4] = cone.frame;
    const R* S = base[3];
    const R a = cone.parameters[0], b = cone.parameters[1], c = cone.parameters[2];
    const R* Pi = plane.coefficients;
    R N[4];
    R work[4 * 3 + 3];
    if (BLA::cbasis(4, base[0], 4, N, 1, work, precision) != 3)
        return false;
    auto setBase = [&](typename QS::Conic3& conic, const R (&frame)[3][4]) {
        BLA::copy(12, frame[0], 1, conic.frame[0], 1);
        setSymmetricFrameEquation(conic, a, b, c);
        conic.kind = QS::kProperConic;
        return conic_forms::factorFrame(conic.frame, conic.frameLU, conic.framePivots, precision) == 3;
    };
    const R baseFrame[3][4] = {{base[0][0], base[0][1], base[0][2], base[0][3]},
                               {base[1][0], base[1][1], base[1][2], base[1][3]},
                               {base[2][0], base[2][1], base[2][2], base[2][3]}};

    if (RealTraits<R>::isZero(conic_forms::dot(4, N, S), precision)) {
        // A flat cone is its base: only its own plane, as the base's frame gives it, cuts it.
        R gap[4];
        conic_forms::difference(4, N, Pi, gap);
        if (!RealTraits<R>::isZero(std::sqrt(conic_forms::dot(4, gap, gap)), precision) || !setBase(out, baseFrame))
            return false;
        BLA::copy(3, Pi, 1, out.normal, 1);
        return true;
    }
    typename QS::Line3 generator;
    Point3 apex, corner;
    storePoint(base[3], apex);
    for (int k = 0; k < 3; ++k) {
        storePoint(base[k], corner);
        if (!LS::lineByTwoPoints(apex, corner, generator, precision))
            return false;
    }

    const R sigma = conic_forms::dot(4, Pi, S);
    if (!RealTraits<R>::isZero(sigma, precision / 2)) {
        R projected[3][4];
        for (int k = 0; k < 3; ++k) {
            const R along = conic_forms::dot(4, Pi, base[k]);
            for (int i = 0; i < 4; ++i)
                projected[k][i] = sigma * base[k][i] - along * S[i];
        }
        if (!setBase(out, projected))
            return false;
        BLA::copy(3, Pi, 1, out.normal, 1);
        return true;
    }

    // Through the apex: the generators over the points where the plane's trace in the base plane
    // meets the base conic.
    typename QS::Conic3 baseConic{};
    if (!setBase(baseConic, baseFrame))
        return false;
    typename QS::Plane3 basePlane;
    BLA::copy(4, N, 1, basePlane.coefficients, 1);
    if (!basePlane.update(LS::kUpdateFromCoefficients, precision) || LS::arePlanesEqual(plane, basePlane, precision))
        return false;
    typename QS::Line3 trace;
    if (!LS::lineByTwoPlanes(plane, basePlane, trace, precision))
        return false;
    Point3 first, second;
    const int count = QS::getPointsByLineAndConic(trace, baseConic, first, second, precision);
    R x1[4], x2[4];
    loadPoint(first, x1);
    loadPoint(second, x2);
    if (count == 1)
        return setLineOfPlane(plane, S, x1, out, precision);
    if (count != 2)
        return false;
    R s[4];
    BLA::copy(4, S, 1, s, 1);
    for (R* x : {s, x1, x2})
        orientPoint(x, precision);
    R frame[3][4];
    if (RealTraits<R>::isZero(s[3], precision / 2)) {
        // A cylinder: its apex direction and the two trace points.
        BLA::copy(4, s, 1, frame[0], 1);
        BLA::copy(4, x1, 1, frame[1], 1);
        BLA::copy(4, x2, 1, frame[2], 1);
    } else {
        BLA::copy(4, S, 1, frame[0], 1);
        if (!BLA::normalize(4, frame[0], 1, precision) || !directionBetween(x1, s, frame[1], precision)
            || !directionBetween(x2, s, frame[2], precision))
            return false;
    }
    BLA::copy(12, frame[0], 1, out.frame[0], 1);
    out.kind = QS::kLinePair;
    // The lines P0P1 and P0P2 are x2 = 0 and x1 = 0 in the frame.
    setFrameEquation(out, R(0), R(0), R(1));
    conic_forms::factorFrame(out.frame, out.frameLU, out.framePivots, precision);
    BLA::copy(3, Pi, 1, out.normal, 1);
    return true;
}

// The lines where the plane meets the two planes, framed by their meeting point and one other
// point of each.
template <class QS, class R>
bool planePairSection(const typename QS::Quadric3& pair, const typename QS::Plane3& plane, typename QS::Conic3& out,
                      int precision)
{
    using LS = typename QS::LS;
    using BLA = BasicLinearAlgebraT<R>;
    typename QS::Point3 F[4];
    for (int k = 0; k < 4; ++k) {
        R x[4];
        BLA::copy(4, pair.frame[k], 1, x, 1);
        storePoint(x, F[k]);
    }
    typename QS::Plane3 first, second;
    typename QS::Line3 firstLine, secondLine;
    typename QS::Point3 meeting;
    if (!LS::planeByThreePoints(F[0], F[1], F[2], first, precision)
        || !LS::lineByTwoPlanes(plane, first, firstLine, precision)
        || !LS::planeByThreePoints(F[0], F[1], F[3], second, precision)
        || !LS::lineByTwoPlanes(plane, second, secondLine, precision)
        || !LS::pointByTwoCoplanarLines(firstLine, secondLine, meeting, precision))
        return false;
    typename QS::Conic3 section{};
    loadPoint(meeting, section.frame[0]);
    const typename QS::Line3* lines[2] = {&firstLine, &secondLine};
    for (int k = 0; k < 2; ++k) {
        const R* other = nullptr;
        for (const auto& point : lines[k]->points)
            if (!other && !conic_forms::areProportional4(point, section.frame[0], precision))
                other = point;
        if (!other)
            return false;
        BLA::copy(4, other, 1, section.frame[1 + k], 1);
    }
    conic_forms::factorFrame(section.frame, section.frameLU, section.framePivots, precision);
    // A further point of each line fixes the pair: the conic through the frame and both of them.
    R further[2][4], q[4], r[4];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            further[k][i] = section.frame[1 + k][i] + section.frame[0][i];
    conic_forms::frameCoordinates(section.frameLU, section.framePivots, further[0], q);
    conic_forms::frameCoordinates(section.frameLU, section.framePivots, further[1], r);
    R l[3];
    BLA::cross3(q, 1, r, 1, l, 1);
    if (!BLA::normalize(3, l, 1, precision))
        return false;
    setFrameEquation(section, q[2] * r[2] * l[2], q[1] * r[1] * l[1], q[0] * r[0] * l[0]);
    BLA::copy(3, plane.coefficients, 1, section.normal, 1);
    section.kind = QS::kLinePair;
    out = section;
    return true;
}

// The line where the two planes meet; parallel planes meet in no line of the plane quadric.
template <class QS, class R>
bool flatSection(const typename QS::Quadric3& flat, const typename QS::Plane3& plane, typename QS::Conic3& out,
                 int precision)
{
    using LS = typename QS::LS;
    using BLA = BasicLinearAlgebraT<R>;
    typename QS::Point3 F[3];
    for (int k = 0; k < 3; ++k) {
        R x[4];
        BLA::copy(4, flat.frame[k], 1, x, 1);
        storePoint(x, F[k]);
    }
    typename QS::Plane3 own;
    typename QS::Line3 line;
    if (!LS::planeByThreePoints(F[0], F[1], F[2], own, precision) || !LS::lineByTwoPlanes(plane, own, line, precision))
        return false;
    R plucker[6];
    BLA::copy(6, line.plucker, 1, plucker, 1);
    if (!BLA::normalize(6, plucker, 1, precision) || RealTraits<R>::isZero(std::sqrt(conic_forms::dot(3, plucker, plucker)), precision))
        return false;
    return setLineOfPlane(plane, line.points[0], line.points[1], out, precision);
}

} // namespace conic_detail

template <class R>
bool QuadraticSystemsT<R>::conicByQuadricAndPlane(const Quadric3& quadric, const Plane3& plane, Conic3& out,
                                                  int precision)
{
    switch (quadric.kind) {
    case kSphere:
        return conic_detail::sphereSection<QuadraticSystemsT, R>(quadric, plane, out, precision);
    case kCone:
        return conic_detail::coneSection<QuadraticSystemsT, R>(quadric, plane, out, precision);
    case kPlanePair:
        return conic_detail::planePairSection<QuadraticSystemsT, R>(quadric, plane, out, precision);
    case kPlane:
        return conic_detail::flatSection<QuadraticSystemsT, R>(quadric, plane, out, precision);
    default:
        return false;
    }
}

} // namespace mk
