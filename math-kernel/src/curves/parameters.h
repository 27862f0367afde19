// Addresses of a point on a curve (edge, t) or on a surface (face, u, v). One class serves
// the line, conic and space-conic parameter kinds alike.
#pragma once

#include "core/object.h"

namespace mk {

class CurveParameter : public Object {
public:
    int edge;
    double t;
};

class SurfaceParameter : public Object {
public:
    int face;
    double u;
    double v;
};

} // namespace mk
