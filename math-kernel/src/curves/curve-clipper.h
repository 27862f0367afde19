// Works out which parameters of a curve lie inside the view box from the events the curve's
// kind reports on each edge: crossings of the box planes and positions known to be in or out.
// The states of the events are settled by propagation along the edges and across the shared
// vertices of the topology.
#pragma once

#include <list>
#include <vector>

#include "curves/segment-processor.h"
#include "curves/topology.h"

namespace mk {

class CurveClipper {
public:
    // Per axis: 0 inside, 1 outside, 2 not known.
    enum State : short { kIn = 0, kOut = 1, kUndecided = 2 };
    enum EventKind { kLeave = 0, kEnter = 1, kEdgeStart = 2, kEdgeEnd = 3, kPosition = 4 };

    struct ClippingStateInfo {
        double t;
        int axis;      // the box axis (0, 1, 2) of a transition or position; -1 otherwise
        int eventKind;
        short axisStates[3]; // the curve's state on each axis just after t
    };

    // Events in order of t; at one t (no tolerance): edge start, positions, transitions, edge
    // end. Equal events keep their insertion order, which the list's stable sort preserves.
    struct StateInfoCompare {
        bool operator()(const ClippingStateInfo& a, const ClippingStateInfo& b) const;
    };

    explicit CurveClipper(const CurveTopology& topology);
    virtual ~CurveClipper() = default;

    // kind: kLeave or kEnter across a plane of axis.
    void insertClippingTransition(int edge, double const& t, int kind, int axis);
    void insertClippingPosition(int edge, double const& t, short state, int axis);
    // False when no consistent assignment was reached within the iteration limit.
    bool buildClippingState();
    // Every outside interval of every edge in ascending order, as (1, start, end, edge); an
    // undecided state counts as outside.
    void getClippedEdges(SegmentProcessor& processor) const;

    static constexpr int kIterationLimit = 20;

    std::vector<std::list<ClippingStateInfo>> stateLists; // one per edge
    const CurveTopology* topology;

private:
    // The marks of one iteration of the propagation.
    struct Settling;

    // running: the states just after the event being visited, carried from edge to edge.
    static void forwardPass(std::list<ClippingStateInfo>& events, short* first, short* last, short* running,
                            Settling& marks);
    static void backwardPass(std::list<ClippingStateInfo>& events, short* first, short* last, short* running,
                             Settling& marks);
};

} // namespace mk
