// A point of a circle arc as the fraction of the arc's length from its start: the value behind
// the CircleArcParameter3 handle kind.
#pragma once

#include "core/object.h"
#include "conics/quadratic-systems.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::PointOnCircleArcRep : public Object {
public:
    R t;
};

} // namespace mk
