// The T coordinates of a point on a space line or a plane: the values behind the LineParameter3
// and PlaneParameter3 handle kinds. Kept as unit vectors, so that a parameter names the same
// point whatever scale its spanning points were given.
#pragma once

#include "core/object.h"

namespace mk {

class PointOnLineRep : public Object {
public:
    double t[2];
};

class PointOnPlaneRep : public Object {
public:
    double t[3];
};

} // namespace mk
