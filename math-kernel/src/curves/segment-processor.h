// Visitor over intervals: of a curve edge (dimension 1, start and end point at single parameters,
// index the edge) or of a triangulation border (dimension 2, (u, v) pairs, index the face).
#pragma once

namespace mk {

class SegmentProcessor {
public:
    virtual ~SegmentProcessor() = default;
    virtual void operator()(int dimension, double const* start, double const* end, int index) = 0;
};

} // namespace mk
