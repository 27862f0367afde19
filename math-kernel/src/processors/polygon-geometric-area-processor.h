// Sums the area of the flat triangles through the surface points of a subset's inside triangles.
#pragma once

#include "triangulation/triangle-processor.h"

namespace mk {

class Surface;

class PolygonGeometricAreaProcessor : public TriangleProcessor {
public:
    PolygonGeometricAreaProcessor(Surface const* surface, int precision);
    void process3(Triangle const* triangle, void* data) override;

    Surface const* surface;
    int precision;
    // area is meaningful only while valid holds and infinite does not.
    bool valid = true;
    bool infinite = false;
    double area = 0;
};

} // namespace mk
