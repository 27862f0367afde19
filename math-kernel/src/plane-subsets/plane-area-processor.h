// Sums the area of a plane region's inside triangles, and finds the region unbounded as soon as
// a triangle reaches the line at infinity.
#pragma once

#include "processors/polygon-geometric-area-processor.h"

namespace mk {

class Surface;

// The sign of the weight of the plane's point at (face, u, v), 0 when it is zero; false when the
// point cannot be computed. Over a chart triangle or segment of a plane the weight is an affine
// function of (u, v), and getPointOnSurface scales the point by a positive factor only, so the
// triangle or segment holds a point at infinity exactly when its corners' signs are not one and
// the same strict sign.
bool chartWeightSign(Surface const* plane, int face, double u, double v, int& sign, int precision);

class PlaneAreaProcessor : public PolygonGeometricAreaProcessor {
public:
    using PolygonGeometricAreaProcessor::PolygonGeometricAreaProcessor;
    // A whole plane, whose chart squares have finite corners only, is so measured unbounded.
    void process3(Triangle const* triangle, void* data) override;
};

} // namespace mk
