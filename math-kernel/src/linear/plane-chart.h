// The P chart of a plane: the three faces of the plane topology over the weights Y of a point
// on the plane's spanning points. Each face covers the square where its own coordinate has the
// largest magnitude.
#pragma once

#include "linear/linear-systems.h"

namespace mk {

template <class R>
bool LinearSystemsT<R>::convertPToYOnPlane(int face, R const& u, R const& v, R* y, int)
{
    if (static_cast<unsigned>(face) >= 3u)
        return false;
    // Face f holds 1 at f, u at f + 1 and v at f + 2, cyclically.
    y[face] = R(1);
    y[(face + 1) % 3] = u;
    y[(face + 2) % 3] = v;
    return true;
}

template <class R>
bool LinearSystemsT<R>::convertYToPOnPlane(R const* y, int& face, R& u, R& v, int precision)
{
    const int f = largestMagnitude(3, y);
    if (Traits::isZero(y[f], precision))
        return false;
    face = f;
    u = y[(f + 1) % 3] / y[f];
    v = y[(f + 2) % 3] / y[f];
    return true;
}

} // namespace mk
