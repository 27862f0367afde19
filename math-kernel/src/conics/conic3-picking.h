// Picking a space conic with a ray, and the lines of a degenerate conic's edges, which picking
// and drawing share.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic-intersections.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "conics/polynomials.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"

namespace mk {

namespace conic_detail {

// The line that carries a degenerate conic's edge: through P0 + P1 and P1 for edges 2 and 3,
// through P0 + P2 and P2 for edges 4 and 5, through P0 and P1 for edges 6 and 7. The line's
// own chart then runs on edge (edge mod 2), as the conic's edge does.
template <class R>
bool lineOfEdge(const typename QuadraticSystemsT<R>::Conic3& conic, int edge,
                typename QuadraticSystemsT<R>::Line3& line, int precision)
{
    if (edge < 2 || edge > 7)
        return false;
    const R* P0 = conic.frame[0];
    const R* through = edge < 4 ? conic.frame[1] : edge < 6 ? conic.frame[2] : conic.frame[1];
    for (int i = 0; i < 4; ++i) {
        line.points[0][i] = edge < 6 ? P0[i] + through[i] : P0[i];
        line.points[1][i] = through[i];
    }
    return line.update(LinearSystemsT<R>::kUpdateKeepingSigns, precision);
}

} // namespace conic_detail

// The ray is worked on in a copy and written back only with a pick, so a refused pick leaves
// it as it was. A line pair keeps the nearer of its lines, the first on a tie. A proper conic
// is met where the ray crosses its plane, at H: an ellipse or circle gives the point where the
// half-line from its centre through H leaves it, any other conic the nearest to H of its points
// that share a coordinate with H.
template <class R>
bool QuadraticSystemsT<R>::Conic3::pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const
{
    using BLA = BasicLinearAlgebraT<R>;
    if (!ray || !ray->origin || !ray->direction)
        return false;
    sMKPickingRay picked = *ray;
    int pickedEdge = 0;
    R pickedT = R(0);
    switch (kind) {
    case kLinePair: {
        Line3 lines[2];
        bool found[2] = {false, false};
        int edges[2] = {0, 0};
        R parameters[2] = {R(0), R(0)};
        sMKPickingRay rays[2] = {picked, picked};
        for (int k = 0; k < 2; ++k) {
            int e = 0;
            double u = 0.0;
            found[k] = conic_detail::lineOfEdge<R>(*this, 2 + 2 * k, lines[k], p)
                && lines[k].pickPointOnCurve(&rays[k], e, u, p);
            edges[k] = 2 + 2 * k + e;
            parameters[k] = u;
        }
        if (!found[0] && !found[1])
            return false;
        const int k = found[1] && (!found[0] || rays[1].distance < rays[0].distance) ? 1 : 0;
        picked = rays[k];
        pickedEdge = edges[k];
        pickedT = parameters[k];
        break;
    }
    case kDoubleLine: {
        Line3 line;
        int e = 0;
        double u = 0.0;
        if (!conic_detail::lineOfEdge<R>(*this, 6, line, p) || !line.pickPointOnCurve(&picked, e, u, p))
            return false;
        pickedEdge = 6 + e;
        pickedT = u;
        break;
    }
    case kProperConic: {
        Plane3 plane;
        if (!conic_forms::planeOfFrame(frame, plane.coefficients, p) || !plane.update(LS::kUpdateFromCoefficients, p))
            return false;
        int face = 0;
        double u = 0.0, v = 0.0;
        R H[4];
        if (!plane.pickPointOnSurface(&picked, face, u, v, p) || !plane.getPointOnSurface(face, u, v, H, p)
            || !BLA::hnormalize(4, H, 1, p))
            return false;
        const int affineKind = affineKindOfConic3(*this, p);
        const bool found = affineKind == kEllipse || affineKind == kCircle
                               ? pickRadially(plane, H, pickedEdge, pickedT, p)
                               : pickByCoordinates(H, picked, pickedEdge, pickedT, p);
        if (!found)
            return false;
        break;
    }
    default:
        return false;
    }
    *ray = picked;
    edge = pickedEdge;
    t = pickedT;
    return true;
}

// The plane through the centre, H and the normal direction cuts the conic where the line CH
// does. On edge 0 its equation in t is a·(π·P1) + 2B·t + b·(π·P2)·t², whose homogeneous roots
// (r0, r1) stand for t = r1/r0; a root beyond ±1 lies on edge 1, at t = −r0/r1. Of two points
// the one nearer to H wins, the first on a tie.
template <class R>
bool QuadraticSystemsT<R>::Conic3::pickRadially(const Plane3& plane, const R* H, int& edge, R& t, int p) const
{
    R X[4];
    BasicLinearAlgebraT<R>::copy(4, H, 1, X, 1);
    if (!BasicLinearAlgebraT<R>::normalize(4, X, 1, p))
        return false;
    Point3 hit, centre, normalDirection;
    storePoint(X, hit);
    Line3 radial, across;
    Plane3 cut;
    if (!getCenterOfConic3(*this, centre, p) || !LS::lineByTwoPoints(hit, centre, radial, p)
        || !LS::polarPointAtInfinity(plane, normalDirection, p)
        || !LS::lineByTwoPoints(normalDirection, centre, across, p)
        || !LS::planeByTwoCoplanarLines(across, radial, cut, p))
        return false;
    const R* pi = cut.coefficients;
    const R a = coefficients[0], b = coefficients[1], c = coefficients[2];
    const R s0 = conic_forms::dot(4, pi, frame[0]), s1 = conic_forms::dot(4, pi, frame[1]),
            s2 = conic_forms::dot(4, pi, frame[2]);
    const R B = (b * s1 - c * s0 + a * s2) / R(2);
    R roots[2][2];
    const int count = PolynomialsT<R>::polyRoots2(a * s1, B, b * s2, roots[0], roots[1], p);
    if (count <= 0)
        return false;
    int edges[2];
    R parameters[2], squared[2];
    for (int k = 0; k < count; ++k) {
        R* root = roots[k];
        conic_detail::cleanRoot(root, p);
        if (std::fabs(root[1]) > std::fabs(root[0])) {
            edges[k] = 1;
            parameters[k] = -root[0] / root[1];
        } else {
            edges[k] = 0;
            parameters[k] = root[1] / root[0];
        }
        R x[4];
        if (!getPointOnCurve(edges[k], parameters[k], x, p) || !BasicLinearAlgebraT<R>::hnormalize(4, x, 1, p))
            return false;
        const R d[3] = {x[0] - H[0], x[1] - H[1], x[2] - H[2]};
        squared[k] = conic_forms::dot(3, d, d);
    }
    const int k = count == 2 && squared[1] < squared[0] ? 1 : 0;
    edge = edges[k];
    t = parameters[k];
    return true;
}

// The conic's points whose x, y or z equals H's, the nearest to H kept unless a later one is
// nearer by more than the precision. The ray's distance becomes the squared distance to H and
// its depth the ray parameter of the picked point.
template <class R>
bool QuadraticSystemsT<R>::Conic3::pickByCoordinates(const R* H, sMKPickingRay& ray, int& edge, R& t, int p) const
{
    const sConicMapping conic = mapping();
    bool found = false;
    R best = R(0), bestOffset = R(0);
    for (int axis = 0; axis < 3; ++axis) {
        const sConicCoordinate coordinate{{frame[0][axis], frame[1][axis], frame[2][axis]},
                                          {frame[0][3], frame[1][3], frame[2][3]},
                                          coefficients[0],
                                          coefficients[1],
                                          coefficients[2]};
        int edges[2];
        R parameters[2];
        const int count = findConic1DTransitions(coordinate, H[axis], edges, parameters, p);
        for (int k = 0; k < count; ++k) {
            R x[4];
            if (!mapPointOnConic(conic, edges[k], parameters[k], x, p)
                || !BasicLinearAlgebraT<R>::hnormalize(4, x, 1, p))
                continue;
            const R d[3] = {x[0] - H[0], x[1] - H[1], x[2] - H[2]};
            const R squared = conic_forms::dot(3, d, d);
            const R gain = squared - best;
            if (found && !(gain < R(0) && !Traits::isZero(gain, p)))
                continue;
            found = true;
            best = squared;
            bestOffset = conic_forms::dot(3, ray.direction, d);
            edge = edges[k];
            t = parameters[k];
        }
    }
    if (!found)
        return false;
    ray.distance = best;
    ray.depth += bestOffset;
    return true;
}

} // namespace mk
