// Sums the lengths of the intervals of a subset, measured as straight segments between the
// curve's points at their ends; an end at infinity makes the length infinite.
#pragma once

#include <vector>

#include "curves/curve.h"
#include "curves/segment-processor.h"

namespace mk {

class LengthProcessor : public SegmentProcessor {
public:
    // coordinateCount: 3 for a plane curve, 4 for a space curve.
    LengthProcessor(Curve const* curve, int coordinateCount, int precision);
    LengthProcessor(const LengthProcessor&) = delete;
    LengthProcessor& operator=(const LengthProcessor&) = delete;

    void operator()(int dimension, double const* start, double const* end, int edge) override;

private:
    // Declared before the pointers below, which are carved from it.
    std::vector<double> storage;

public:
    Curve const* curve;
    int coordinateCount;
    int precision;
    double* startPoint;
    double* endPoint;
    double length = 0.0;
    bool infinite = false;
};

} // namespace mk
