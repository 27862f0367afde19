// Picking a sphere, cone or cylinder with a ray. The ray's own points on the surface come
// first, the nearest ahead of its origin; a ray that misses is picked on the outline the surface
// shows it: a sphere's great circle across the ray, a cone's two generators whose tangent planes
// pass through the ray's origin. A cone's nappe beyond its apex is not picked, as the cone is
// drawn from its base to its apex only.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-metrics.h"
#include "conics/conic3-picking.h"
#include "conics/conic3.h"
#include "conics/polynomials.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/plane-sections.h"
#include "quadrics/quadric-incidence.h"
#include "quadrics/quadric-parameters.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

// A point the pick may choose: affine, with its ray parameter and its distance from the ray.
template <class R>
struct PickCandidate {
    R point[4];
    R depth;
    R distance;
};

template <class R>
int exactSign(R x)
{
    return x > R(0) ? 1 : (x < R(0) ? -1 : 0);
}

// What the picking of a cone needs: its base plane and the apex's height over it. hA is zero
// for any other kind, and a cylinder keeps its direction, of weight 0, for apex.
template <class R>
struct PickSetting {
    R origin[3];
    R direction[3];
    R plane[4] = {};
    R apex[4] = {};
    R hA = R(0);
    bool finiteApex = false;

    R depthOf(const R* x) const
    {
        return (x[0] - origin[0]) * direction[0] + (x[1] - origin[1]) * direction[1]
            + (x[2] - origin[2]) * direction[2];
    }

    R distanceOf(const R* x, R depth) const
    {
        const R d[3] = {origin[0] + depth * direction[0] - x[0], origin[1] + depth * direction[1] - x[1],
                        origin[2] + depth * direction[2] - x[2]};
        return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }

    // The affine point x lies on the nappe beyond the apex, seen from the base.
    bool beyondApex(const R* x) const
    {
        if (!finiteApex)
            return false;
        const R h = conic_forms::dot(4, plane, x);
        return exactSign(h) == exactSign(hA) && std::fabs(h) > std::fabs(hA);
    }
};

// The great circle across the ray: the sphere's section by the plane through its centre
// perpendicular to the ray, picked as a circle is.
template <class R>
bool pickSilhouette(const typename QuadraticSystemsT<R>::Quadric3& sphere, const sMKPickingRay& ray,
                    const typename QuadraticSystemsT<R>::Line3& rayLine, const PickSetting<R>& setting,
                    PickCandidate<R>& chosen, int p)
{
    using QS = QuadraticSystemsT<R>;
    using LS = LinearSystemsT<R>;
    typename QS::Line3 polar;
    typename QS::Point3 centre;
    typename QS::Plane3 across;
    typename QS::Conic3 circle;
    storePoint(sphere.frame[3], centre);
    if (!LS::polarLineAtInfinity(rayLine, polar, p) || !LS::planeByLineAndPoint(polar, centre, across, p)
        || !QS::conicByQuadricAndPlane(sphere, across, circle, p))
        return false;
    sMKPickingRay copy = ray;
    int edge = 0;
    double t = 0.0;
    if (!circle.pickPointOnCurve(&copy, edge, t, p) || !circle.getPointOnCurve(edge, t, chosen.point, p)
        || !BasicLinearAlgebraT<R>::hnormalize(4, chosen.point, 1, p))
        return false;
    chosen.depth = setting.depthOf(chosen.point);
    chosen.distance = setting.distanceOf(chosen.point, chosen.depth);
    return true;
}

// The contact points X(r) = E1 + 2r·E3 + r²·E2 of the tangent planes through the ray's origin
// are the base conic's points on the origin's polar plane; the generators through them are
// picked as lines, and of two the one nearer the ray wins, the first on a tie.
template <class R>
bool pickContour(const typename QuadraticSystemsT<R>::Quadric3& cone, const sMKPickingRay& ray,
                 const typename QuadraticSystemsT<R>::Conic3& base, const PickSetting<R>& setting,
                 PickCandidate<R>& chosen, int p)
{
    using BLA = BasicLinearAlgebraT<R>;
    using QS = QuadraticSystemsT<R>;
    using Traits = RealTraits<R>;
    R elements[12];
    if (!QS::buildElementsFromConic(base, elements, p))
        return false;
    const R* E1 = elements;
    const R* E2 = elements + 4;
    const R* E3 = elements + 8;
    const R O[4] = {setting.origin[0], setting.origin[1], setting.origin[2], R(1)};
    const auto polar = [&](const R* E) { return conic_forms::form<conic_forms::Layout::kColumns>(cone.matrix, O, E); };
    R roots[2][2];
    if (PolynomialsT<R>::polyRoots2(polar(E2), polar(E3), polar(E1), roots[0], roots[1], p) != 2)
        return false;
    R contacts[2][4];
    for (int k = 0; k < 2; ++k) {
        const R n = roots[k][0], d = roots[k][1];
        if (Traits::isZero(d, p))
            return false;
        for (int i = 0; i < 4; ++i)
            contacts[k][i] = d * d * E1[i] + R(2) * n * d * E3[i] + n * n * E2[i];
        if (!BLA::normalize(4, contacts[k], 1, p))
            return false;
    }
    PickCandidate<R> candidates[2];
    int found = 0;
    for (const auto& contact : contacts) {
        typename QS::Line3 generator;
        BLA::copy(4, cone.frame[3], 1, generator.points[0], 1);
        BLA::copy(4, contact, 1, generator.points[1], 1);
        sMKPickingRay copy = ray;
        int edge = 0;
        double t = 0.0;
        auto& c = candidates[found];
        if (!generator.update(LinearSystemsT<R>::kUpdateKeepingSigns, p) || !generator.pickPointOnCurve(&copy, edge, t, p)
            || !generator.getPointOnCurve(edge, t, c.point, p))
            return false;
        if (!BLA::hnormalize(4, c.point, 1, p) || setting.beyondApex(c.point))
            continue;
        c.depth = setting.depthOf(c.point);
        c.distance = setting.distanceOf(c.point, c.depth);
        ++found;
    }
    if (found == 0)
        return false;
    chosen = found == 2 && candidates[1].distance < candidates[0].distance ? candidates[1] : candidates[0];
    return true;
}

} // namespace quadric_detail

// The ray is read, and written only once a point is chosen: every sub-pick works on a copy, so
// a refused pick leaves it as it was. The depth a pick must beat is the one the ray came with.
template <class R>
bool QuadraticSystemsT<R>::Quadric3::pickPointOnSurface(sMKPickingRay* ray, int& face, double& u, double& v,
                                                        int p) const
{
    using BLA = BasicLinearAlgebraT<R>;
    using Candidate = quadric_detail::PickCandidate<R>;
    if (!ray || !ray->origin || !ray->direction)
        return false;
    quadric_detail::PickSetting<R> setting;
    for (int i = 0; i < 3; ++i) {
        setting.origin[i] = ray->origin[i];
        setting.direction[i] = ray->direction[i];
    }
    Line3 rayLine;
    R O[4] = {setting.origin[0], setting.origin[1], setting.origin[2], R(1)};
    R D[4] = {setting.direction[0], setting.direction[1], setting.direction[2], R(0)};
    BLA::normalize(4, O, 1, p);
    BLA::normalize(4, D, 1, p);
    BLA::copy(4, O, 1, rayLine.points[0], 1);
    BLA::copy(4, D, 1, rayLine.points[1], 1);
    if (!rayLine.update(LS::kUpdateKeepingSigns, p))
        return false;

    Conic3 base;
    if (kind == kCone) {
        Plane3 basePlane;
        if (!quadric_detail::baseConic<R>(*this, base, basePlane.coefficients, p)
            || !basePlane.update(LS::kUpdateFromCoefficients, p))
            return false;
        BLA::copy(4, basePlane.coefficients, 1, setting.plane, 1);
        BLA::copy(4, frame[3], 1, setting.apex, 1);
        BLA::hnormalize(4, setting.apex, 1, p);
        setting.hA = conic_forms::dot(4, setting.plane, setting.apex);
        if (Traits::isZero(setting.hA, p))
            return false;
        setting.finiteApex = !Traits::isZero(setting.apex[3], p);
    }

    Candidate chosen{};
    bool found = false;
    Point3 hits[2];
    const int count = getPointsByLineAndQuadric(rayLine, *this, hits[0], hits[1], p);
    if (count < 0)
        return false;
    for (int k = 0; k < count; ++k) {
        Candidate c{};
        loadPoint(hits[k], c.point);
        if (!BLA::hnormalize(4, c.point, 1, p))
            continue;
        c.depth = setting.depthOf(c.point);
        if ((!Traits::isZero(c.depth, p) && c.depth < R(0)) || setting.beyondApex(c.point))
            continue;
        if (!found || std::fabs(c.depth) < std::fabs(chosen.depth))
            chosen = c;
        found = true;
    }
    if (!found) {
        if (kind == kSphere)
            found = quadric_detail::pickSilhouette<R>(*this, *ray, rayLine, setting, chosen, p);
        else if (kind == kCone)
            found = quadric_detail::pickContour<R>(*this, *ray, base, setting, chosen, p);
    }
    if (!found || !BLA::normalize(4, chosen.point, 1, p) || !(chosen.depth < ray->depth))
        return false;
    Point3 point;
    storePoint(chosen.point, point);
    int pickedFace = 0;
    R pickedU = R(0), pickedV = R(0);
    if (!getQuadricParameter(point, *this, pickedFace, pickedU, pickedV, p))
        return false;
    ray->depth = chosen.depth;
    ray->distance = chosen.distance;
    face = pickedFace;
    u = pickedU;
    v = pickedV;
    return true;
}

} // namespace mk
