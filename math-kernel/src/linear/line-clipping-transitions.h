// Where a line enters and leaves one slab of the view box, as events of the curve clipper.
#pragma once

#include <climits>
#include <cmath>

#include "curves/curve-clipper.h"
#include "linear/line-chart.h"
#include "linear/linear-systems.h"

namespace mk {

namespace clipping_transitions {

// The base-2 exponent of x as frexp gives it, and the smallest int for 0.
inline int exponentOf(double x)
{
    if (x == 0.0)
        return INT_MIN;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent;
}

} // namespace clipping_transitions

// A line parallel to the slab's planes is wholly in or out; the clipper learns which from one
// position on edge 0. Otherwise the weights (xb − c·wb, c·wa − xa) on A and B give the point
// where x/w = c, and the sign of det tells whether the line enters the slab at lo or at hi as
// the chart parameter grows.
template <class R>
bool LinearSystemsT<R>::insertLineClippingTransitions(R const& xa, R const& wa, R const& xb, R const& wb, R const& lo,
                                                      R const& hi, CurveClipper& clipper, int slab, int edge0,
                                                      int edge1, int precision)
{
    const R det = wa * xb - wb * xa;
    if (!Traits::isZero(det, precision)) {
        int edges[2];
        R t[2];
        const R bounds[2] = {lo, hi};
        for (int k = 0; k < 2; ++k) {
            const R c = bounds[k];
            const R y[2] = {xb - c * wb, c * wa - xa};
            int edge = 0;
            if (!convertYToPOnLine(y, edge, t[k], precision))
                return false;
            edges[k] = edge == 0 ? edge0 : edge1;
        }
        const int enteringAtLo = det > R(0) ? CurveClipper::kEnter : CurveClipper::kLeave;
        clipper.insertClippingTransition(edges[0], t[0], enteringAtLo, slab);
        clipper.insertClippingTransition(edges[1], t[1], CurveClipper::kEnter + CurveClipper::kLeave - enteringAtLo,
                                         slab);
        return true;
    }

    const bool firstHeavier = std::fabs(wa) > std::fabs(wb);
    const R num = firstHeavier ? xa : xb;
    const R den = firstHeavier ? wa : wb;
    bool inside = false;
    // The ratio is taken only when it cannot overflow at the precision.
    if (den != R(0) && clipping_transitions::exponentOf(num) < clipping_transitions::exponentOf(den) + precision) {
        const R r = num / den;
        inside = Traits::sign(r - lo, precision) >= 0 && Traits::sign(r - hi, precision) <= 0;
    }
    clipper.insertClippingPosition(edge0, 0.4, inside ? CurveClipper::kIn : CurveClipper::kOut, slab);
    return true;
}

} // namespace mk
