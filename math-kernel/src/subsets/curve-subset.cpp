/*
 * Keeps one tree of parameters for each edge of a curve's topology, and answers membership and
 * interval queries by passing them to the tree of the edge concerned.
 */
#include "subsets/curve-subset.h"

#include <stdexcept>

namespace mk {

CurveSubset::CurveSubset(const CurveTopology& topology)
    : topology(&topology)
{
    trees.reserve(static_cast<std::size_t>(topology.edgeCount));
    for (int edge = 0; edge < topology.edgeCount; ++edge)
        trees.push_back(std::make_unique<BSPTree1>(true));
}

CurveSubset& CurveSubset::operator=(const CurveSubset& other)
{
    if (other.topology != topology)
        throw std::invalid_argument("curve subsets of different topologies");
    // Equal topologies give both vectors the same length, so one index serves both.
    for (std::size_t edge = 0; edge < trees.size(); ++edge)
        *trees[edge] = *other.trees[edge];
    return *this;
}

bool contains(const CurveSubset& subset, int edge, double t, int precision)
{
    // The range tests come first because they keep a bad edge number from indexing trees.
    return edge >= 0 && edge < subset.topology->edgeCount
        && subset.trees[static_cast<std::size_t>(edge)]->getPointPosition(t, precision) != BSPTree1::kOut;
}

void visitIntervals(const CurveSubset& subset, SegmentProcessor& processor)
{
    for (std::size_t edge = 0; edge < subset.trees.size(); ++edge)
        subset.trees[edge]->getSegments(processor, static_cast<int>(edge));
}

} // namespace mk
