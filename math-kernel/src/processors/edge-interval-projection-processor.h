// Finds, among the ends of the intervals of a subset, the one whose curve point is nearest to a
// target point.
#pragma once

#include <vector>

#include "curves/curve.h"
#include "curves/parameters.h"
#include "curves/segment-processor.h"

namespace mk {

class EdgeIntervalProjectionProcessor : public SegmentProcessor {
public:
    // coordinateCount: 3 for a plane curve, 4 for a space curve. The owner writes the normalised
    // target and sets active once it has one.
    EdgeIntervalProjectionProcessor(Curve const* curve, CurveParameter* result, int coordinateCount, int precision);
    EdgeIntervalProjectionProcessor(const EdgeIntervalProjectionProcessor&) = delete;
    EdgeIntervalProjectionProcessor& operator=(const EdgeIntervalProjectionProcessor&) = delete;

    void operator()(int dimension, double const* start, double const* end, int edge) override;

private:
    // Declared before the pointers below, which are carved from it.
    std::vector<double> storage;

public:
    Curve const* curve;
    CurveParameter* result;
    int coordinateCount;
    int precision;
    double* target;
    double* work;
    double bestDistance = 0.0;
    bool first = true;
    bool active = false;
};

} // namespace mk
