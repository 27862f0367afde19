/*
 * Subtracts each interval from one edge's tree in place; the edge number indexes the trees
 * directly, so it must be in range.
 */
#include "processors/edge-interval-clipper-processor.h"

namespace mk {

EdgeIntervalClipperProcessor::EdgeIntervalClipperProcessor(CurveSubset* subset, int precision)
    : subset(subset), precision(precision)
{
}

void EdgeIntervalClipperProcessor::operator()(int, double const* start, double const* end, int edge)
{
    subset->trees[static_cast<std::size_t>(edge)]->combineSegment(*start, *end, BSPTree1::kDifference, precision);
}

} // namespace mk
