// Finds the point of a subset's inside triangles nearest to a target point, by a pattern search
// in barycentric weights on each triangle.
#pragma once

#include <vector>

#include "triangulation/triangle-processor.h"

namespace mk {

class Surface;
class SurfaceParameter;

class TriangleProjectionProcessor : public TriangleProcessor {
public:
    // target: a point of coordinateCount (4) doubles with weight 1; result receives the nearest
    // (face, u, v) found.
    TriangleProjectionProcessor(Surface const* surface, SurfaceParameter* result, double const* target, int precision);
    void process3(Triangle const* triangle, void* data) override;

    Surface const* surface;
    SurfaceParameter* result;
    int coordinateCount = 4;
    int precision;
    double* target = nullptr;
    double* work = nullptr;
    double bestDistance = 0; // squared
    bool first = true;
    // Cleared when a surface point cannot be computed; the search then stops for good.
    bool active = true;

private:
    // The squared distance to the target of the surface point at the weights w of the corners;
    // false when the surface point cannot be computed.
    bool distanceAt(int face, double const* corners, double const* w, double& distance);

    std::vector<double> storage; // target, then work
};

} // namespace mk
