// Draws every interval of a curve subset it is handed, one arc of the curve each.
#pragma once

#include "curves/curve.h"
#include "curves/segment-processor.h"

namespace mk {

class EdgeIntervalGraphicProcessor : public SegmentProcessor {
public:
    EdgeIntervalGraphicProcessor(Curve const* curve, MKGraphicDevice const* device, int precision);

    void operator()(int dimension, double const* start, double const* end, int edge) override;

    Curve const* curve;
    MKGraphicDevice const* device;
    int precision;
};

} // namespace mk
