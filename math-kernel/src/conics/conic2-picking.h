// Picking a plane conic from the point under the cursor.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "conics/conic2.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/line2.h"
#include "linear/linear-constructions.h"
#include "linear/point.h"

namespace mk {

namespace conic_detail {

template <class Point2, class R>
Point2 pointOf(const R* x)
{
    Point2 point;
    point.x = x[0];
    point.y = x[1];
    point.w = x[2];
    return point;
}

} // namespace conic_detail

// A proper conic offers the points where it crosses the vertical and the horizontal line
// through the pick point, and the nearest of them is picked: near enough to the foot of the
// perpendicular for a cursor, and found without solving a quartic. The distance written is
// squared. A line pair picks each line with its own rule, the plain distance, and keeps the
// nearer line, the second on a tie.
template <class R>
bool QuadraticSystemsT<R>::Conic2::pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const
{
    if (!ray || !ray->origin)
        return false;
    const R* P0 = frame[0];
    const R* P1 = frame[1];
    const R* P2 = frame[2];
    switch (kind) {
    case kLinePair: {
        Line2 lines[2];
        for (int k = 0; k < 2; ++k) {
            const R* through = k == 0 ? P1 : P2;
            const R start[3] = {P0[0] + through[0], P0[1] + through[1], P0[2] + through[2]};
            const Point2 from = conic_detail::pointOf<Point2>(start), to = conic_detail::pointOf<Point2>(through);
            if (!LS::lineByTwoPoints(from, to, lines[k], p))
                return false;
        }
        int e1 = 0, e2 = 0;
        double t1 = 0.0, t2 = 0.0;
        const bool first = lines[0].pickPointOnCurve(ray, e1, t1, p);
        const double distance = ray->distance, depth = ray->depth;
        const bool second = lines[1].pickPointOnCurve(ray, e2, t2, p);
        if (second && (!first || distance >= ray->distance)) {
            edge = 4 + e2;
            t = t2;
            return true;
        }
        if (!first)
            return false;
        ray->distance = distance;
        ray->depth = depth;
        edge = 2 + e1;
        t = t1;
        return true;
    }
    case kDoubleLine: {
        Line2 line;
        int e = 0;
        double parameter = 0.0;
        if (!LS::lineByTwoPoints(conic_detail::pointOf<Point2>(P0), conic_detail::pointOf<Point2>(P1), line, p)
            || !line.pickPointOnCurve(ray, e, parameter, p))
            return false;
        edge = 6 + e;
        t = parameter;
        return true;
    }
    case kProperConic:
        break;
    default:
        return false;
    }

    const R pick[2] = {ray->origin[0], ray->origin[1]};
    const sConicMapping conic = mapping();
    bool found = false;
    R best = R(0);
    int bestEdge = 0;
    R bestT = R(0);
    for (int axis = 0; axis < 2; ++axis) {
        const sConicCoordinate coordinate{
            {P0[axis], P1[axis], P2[axis]}, {P0[2], P1[2], P2[2]}, coefficients[0], coefficients[1], coefficients[2]};
        int edges[2];
        R parameters[2];
        const int count = findConic1DTransitions(coordinate, pick[axis], edges, parameters, p);
        for (int k = 0; k < count; ++k) {
            R x[3];
            if (!mapPointOnConic(conic, edges[k], parameters[k], x, p)
                || !BasicLinearAlgebraT<R>::hnormalize(3, x, 1, p))
                continue;
            const R d = (x[0] - pick[0]) * (x[0] - pick[0]) + (x[1] - pick[1]) * (x[1] - pick[1]);
            if (found && !(Traits::sign(d - best, p) < 0))
                continue;
            found = true;
            best = d;
            bestEdge = edges[k];
            bestT = parameters[k];
        }
    }
    if (!found)
        return false;
    ray->distance = best;
    edge = bestEdge;
    t = bestT;
    return true;
}

} // namespace mk
