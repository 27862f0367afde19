// The part of a curve that an object shows: for every edge of the curve's topology, the set of
// its parameters that belong to the part.
#pragma once

#include <memory>
#include <vector>

#include "core/object.h"
#include "curves/bsp-tree1.h"
#include "curves/segment-processor.h"
#include "curves/topology.h"

namespace mk {

class CurveSubset : public Object {
public:
    // Full: every edge wholly inside.
    explicit CurveSubset(const CurveTopology& topology);
    CurveSubset(const CurveSubset&) = delete;
    // Deep copy of every tree into the trees already there. Throws std::invalid_argument for a
    // subset of another topology: the edges would not match, and the shared class cannot tell
    // a line subset from a conic subset otherwise.
    CurveSubset& operator=(const CurveSubset& other);

    const CurveTopology* topology;
    std::vector<std::unique_ptr<BSPTree1>> trees; // one per edge
};

// Whether the parameter t of the edge lies in the subset, an interval's end included; an edge
// the subset's topology does not have lies outside.
bool contains(const CurveSubset& subset, int edge, double t, int precision);

// Every inside interval, edge by edge in edge order and in ascending order on each edge, which
// is the order every answer taken from a subset's intervals depends on.
void visitIntervals(const CurveSubset& subset, SegmentProcessor& processor);

} // namespace mk
