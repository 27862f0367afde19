// Sums the length of the straight segments through the surface points of a subset's border.
#pragma once

#include "curves/segment-processor.h"

namespace mk {

class Surface;

class PolygonLengthProcessor : public SegmentProcessor {
public:
    PolygonLengthProcessor(Surface const* surface, int precision);
    // start and end are (u, v) pairs of the face given by index.
    void operator()(int dimension, double const* start, double const* end, int index) override;

    Surface const* surface;
    int precision;
    // length is meaningful only while valid holds and infinite does not.
    bool valid = true;
    bool infinite = false;
    double length = 0;
};

} // namespace mk
