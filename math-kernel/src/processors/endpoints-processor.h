// Keeps the first three intervals of a subset; full tells the owner that the subset had none,
// or more than three.
#pragma once

#include "curves/curve.h"
#include "curves/segment-processor.h"

namespace mk {

class EndpointsProcessor : public SegmentProcessor {
public:
    struct Interval {
        int edge;
        double start;
        double end;
    };

    EndpointsProcessor(Curve const* curve, int coordinateCount, int precision);

    void operator()(int dimension, double const* start, double const* end, int edge) override;

    Curve const* curve;
    int coordinateCount;
    int precision;
    Interval intervals[3]{};
    bool full = true;
    int count = 0;
};

} // namespace mk
