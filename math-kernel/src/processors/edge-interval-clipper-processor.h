// Removes every interval it is handed from the subset's tree of that edge; fed the clipper's
// outside intervals, it cuts a subset down to the view.
#pragma once

#include "curves/segment-processor.h"
#include "subsets/curve-subset.h"

namespace mk {

class EdgeIntervalClipperProcessor : public SegmentProcessor {
public:
    EdgeIntervalClipperProcessor(CurveSubset* subset, int precision);

    void operator()(int dimension, double const* start, double const* end, int edge) override;

    CurveSubset* subset;
    int precision;
};

} // namespace mk
