// The P chart of a line: the two edges of the line topology over the weights Y of a point on
// the line's spanning points. Edge 0 at t = 1 and edge 1 at t = −1 are the same point, as are
// edge 0 at t = −1 and edge 1 at t = 1.
#pragma once

#include <cmath>

#include "linear/linear-systems.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::convertPToYOnLine(int edge, R const& t, R* y, int)
{
    switch (edge) {
    case 0:
        y[0] = R(1);
        y[1] = t;
        return true;
    case 1:
        y[0] = -t;
        y[1] = R(1);
        return true;
    default:
        return false;
    }
}

// The edge whose own coordinate is the larger in magnitude, so that |t| ≤ 1; edge 0 on ties.
template <class R>
bool LinearSystemsT<R>::convertYToPOnLine(R const* y, int& edge, R& t, int precision)
{
    const int e = std::fabs(y[1]) > std::fabs(y[0]) ? 1 : 0;
    if (Traits::isZero(y[e], precision))
        return false;
    edge = e;
    t = e == 0 ? y[1] / y[0] : -(y[0] / y[1]);
    return true;
}

} // namespace mk
