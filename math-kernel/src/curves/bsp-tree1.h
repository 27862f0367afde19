// A set of parameters in [-1, 1], kept as a binary partition of the interval into inside and
// outside pieces. Leaves are never merged: repeated operations only deepen the tree, so every
// walk over it keeps its own stack instead of recursing.
#pragma once

#include "curves/segment-processor.h"

namespace mk {

class BSPTree1 {
public:
    struct NodeInfo {
        enum Type { kOutside = 0, kInside = 1, kSplit = 2 };
        int nodeType;
        double split;      // split nodes only
        NodeInfo* below;   // [lower bound, split]; null in leaves
        NodeInfo* above;   // [split, upper bound]; null in leaves
    };

    enum Operation { kUnion = 0, kDifference = 1, kSymmetricDifference = 2 };
    enum Position { kOut = 0, kIn = 1, kOnBoundary = 2 };

    explicit BSPTree1(bool full = true);
    BSPTree1(const BSPTree1& other);
    BSPTree1& operator=(const BSPTree1& other);
    virtual ~BSPTree1();

    void setTo(bool full);
    // Makes [a, b] inside (union), outside (difference) or flips it (symmetric difference).
    void combineSegment(double const& a, double const& b, int operation, int p);
    // kOut, kIn, or kOnBoundary at a border between inside and outside and at ±1 when inside.
    int getPointPosition(double const& t, int p) const;
    // Every maximal inside interval in ascending order, as (1, start, end, index).
    void getSegments(SegmentProcessor& processor, int index) const;

    NodeInfo* root;
};

} // namespace mk
