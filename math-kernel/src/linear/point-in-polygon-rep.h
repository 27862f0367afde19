// A point of a convex polygon by its fan sector: u·V_index + v·V_(index+1) + (1 − u − v)·G,
// with G the centroid of the polygon's vertices and the index taken modulo their number. The
// value behind the PolygonParameter3 handle kind.
#pragma once

#include "core/object.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
class LinearSystemsT<R>::PointInPolygonRep : public Object {
public:
    int index = -1; // -1 when unset
    R u = R(0);
    R v = R(0);
};

} // namespace mk
