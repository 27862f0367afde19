// Points of conic edges by parameter, and the parameter of a point of a space conic.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "conics/conic-forms.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"

namespace mk {

// A proper conic: A = a·P1, B = c·P0 − b·P1 − a·P2 and C = b·P2 give edge 0 as A − t·B + t²·C
// and edge 1 as C + t·B + t²·A, which meet at t = ±1 and so close the curve. Its point is
// brought near 1 by a power of two before it is scaled, so that tiny or huge numbers a, b, c
// still give a point. A line pair runs its lines through P0 + P1 and P1, P0 + P2 and P2, which
// puts the double point P0 at t = −1 of edges 2 and 4.
template <class R>
bool QuadraticSystemsT<R>::mapPointOnConic(const sConicMapping& mapping, int edge, R const& t, R* point,
                                           int precision)
{
    const int n = mapping.dimension;
    const R* P0 = mapping.frame;
    const R* P1 = mapping.frame + n;
    const R* P2 = mapping.frame + 2 * n;
    switch (mapping.kind) {
    case kProperConic: {
        if (edge != 0 && edge != 1)
            return false;
        const R a = mapping.a, b = mapping.b, c = mapping.c;
        const R sign = edge == 0 ? R(-1) : R(1);
        int scale = INT_MIN;
        for (int i = 0; i < n; ++i) {
            const R A = a * P1[i], B = c * P0[i] - b * P1[i] - a * P2[i], C = b * P2[i];
            point[i] = edge == 0 ? A + sign * t * B + t * t * C : C + sign * t * B + t * t * A;
            if (point[i] != R(0)) {
                int exponent = 0;
                std::frexp(point[i], &exponent);
                scale = std::max(scale, exponent);
            }
        }
        if (scale == INT_MIN)
            return false;
        for (int i = 0; i < n; ++i)
            point[i] = std::ldexp(point[i], -scale);
        const R norm = linear_detail::norm(n, point);
        for (int i = 0; i < n; ++i)
            point[i] /= norm;
        return true;
    }
    case kLinePair: {
        if (edge < 2 || edge > 5)
            return false;
        const R* through = edge < 4 ? P1 : P2;
        R start[4];
        for (int i = 0; i < n; ++i)
            start[i] = P0[i] + through[i];
        return LS::mapPointOnLine(n, edge < 4 ? edge - 2 : edge - 4, t, start, through, point, precision);
    }
    case kDoubleLine:
        if (edge != 6 && edge != 7)
            return false;
        return LS::mapPointOnLine(n, edge - 6, t, P0, P1, point, precision);
    default:
        return false;
    }
}

template <class R>
bool QuadraticSystemsT<R>::Conic2::getPointOnCurve(int edge, double const& t, double* point, int p) const
{
    return mapPointOnConic(mapping(), edge, t, point, p);
}

template <class R>
bool QuadraticSystemsT<R>::Conic3::getPointOnCurve(int edge, double const& t, double* point, int p) const
{
    return mapPointOnConic(mapping(), edge, t, point, p);
}

// The ray starts one unit before the point along the plane's unit normal, so it crosses the
// plane at the point itself.
template <class R>
bool QuadraticSystemsT<R>::Conic3::getPointParameter(double const* point, int& edge, double& t, int p) const
{
    R plane[4];
    if (!conic_forms::planeOfFrame(frame, plane, p))
        return false;
    const R m = linear_detail::norm(3, plane);
    if (Traits::isZero(m, p))
        return false;
    for (R& x : plane)
        x /= m;
    R x[4];
    BasicLinearAlgebraT<R>::copy(4, point, 1, x, 1);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, x, 1, p))
        return false;
    const double origin[3] = {x[0] - plane[0], x[1] - plane[1], x[2] - plane[2]};
    const double direction[3] = {plane[0], plane[1], plane[2]};
    sMKPickingRay ray{origin, direction, 0.0, 0.0};
    return pickPointOnCurve(&ray, edge, t, p);
}

} // namespace mk
