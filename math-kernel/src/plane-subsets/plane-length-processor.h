// Sums the length of a plane region's border segments, and finds the region unbounded as soon as
// a segment passes through the line at infinity.
#pragma once

#include "processors/polygon-length-processor.h"

namespace mk {

class PlaneLengthProcessor : public PolygonLengthProcessor {
public:
    using PolygonLengthProcessor::PolygonLengthProcessor;
    // The sides of a whole plane's chart squares, finite at both ends, cross the line at
    // infinity: the whole plane is so measured unbounded (chartWeightSign).
    void operator()(int dimension, double const* start, double const* end, int index) override;
};

} // namespace mk
