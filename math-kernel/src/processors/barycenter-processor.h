// Accumulates the centre of mass of the intervals of a subset, each taken as the straight
// segment between the curve's points at its ends and weighted by its length. An end at
// infinity makes the result that point itself.
#pragma once

#include <vector>

#include "curves/curve.h"
#include "curves/segment-processor.h"

namespace mk {

class BarycenterProcessor : public SegmentProcessor {
public:
    // coordinateCount: 3 for a plane curve, 4 for a space curve.
    BarycenterProcessor(Curve const* curve, int coordinateCount, int precision);
    BarycenterProcessor(const BarycenterProcessor&) = delete;
    BarycenterProcessor& operator=(const BarycenterProcessor&) = delete;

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
    // Affine parts weighted by length; once infinite, the point at infinity, all coordinates.
    double* sum;
    double totalLength = 0.0;
    bool infinite = false;
};

} // namespace mk
