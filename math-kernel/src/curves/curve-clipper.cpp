/*
 * Finds the stretches of each edge outside the box from events sorted by parameter. Each edge
 * begins with a start and an end event, insertions append crossings and known positions, and
 * buildClippingState sorts the lists and sweeps the edges forward and backward until the states
 * agree. Edges that meet at a vertex share its three states, which is how knowledge passes between
 * them. getClippedEdges relies on the sorted order and the settled states, so it comes last.
 */
#include "curves/curve-clipper.h"

namespace mk {

namespace {

using Info = CurveClipper::ClippingStateInfo;

// A position sorts before a crossing at the same parameter and so describes the side before it:
// inside followed by a leave at 0.5 is consistent, while the reverse order would be a conflict.
int orderAtSameParameter(int kind)
{
    switch (kind) {
    case CurveClipper::kEdgeStart:
        return 0;
    case CurveClipper::kPosition:
        return 1;
    case CurveClipper::kEdgeEnd:
        return 3;
    default:
        return 2;
    }
}

} // namespace

bool CurveClipper::StateInfoCompare::operator()(const ClippingStateInfo& a, const ClippingStateInfo& b) const
{
    if (a.t < b.t)
        return true;
    if (a.t != b.t)
        return false;
    return orderAtSameParameter(a.eventKind) < orderAtSameParameter(b.eventKind);
}

CurveClipper::CurveClipper(const CurveTopology& topology)
    : stateLists(static_cast<std::size_t>(topology.edgeCount)), topology(&topology)
{
    for (auto& events : stateLists) {
        events.push_back({-1.0, -1, kEdgeStart, {kUndecided, kUndecided, kUndecided}});
        events.push_back({1.0, -1, kEdgeEnd, {kUndecided, kUndecided, kUndecided}});
    }
}

void CurveClipper::insertClippingTransition(int edge, double const& t, int kind, int axis)
{
    stateLists[static_cast<std::size_t>(edge)].push_back({t, axis, kind, {kUndecided, kUndecided, kUndecided}});
}

void CurveClipper::insertClippingPosition(int edge, double const& t, short state, int axis)
{
    // The axis field stays -1; the axis shows only in which of the three states is filled, so it
    // must be 0, 1 or 2.
    Info event{t, -1, kPosition, {kUndecided, kUndecided, kUndecided}};
    event.axisStates[axis] = state;
    stateLists[static_cast<std::size_t>(edge)].push_back(event);
}

struct CurveClipper::Settling {
    bool changed = false;
    bool conflict = false;

    // A transition's states become the running ones; overwriting a known state is a conflict.
    void assign(Info& event, const short* running)
    {
        for (int k = 0; k < 3; ++k)
            if (event.axisStates[k] != running[k]) {
                if (event.axisStates[k] != kUndecided)
                    conflict = true;
                changed = true;
                event.axisStates[k] = running[k];
            }
    }

    // A position's known states override the running ones.
    void position(const Info& event, short* running)
    {
        for (int k = 0; k < 3; ++k)
            if (event.axisStates[k] != kUndecided && event.axisStates[k] != running[k]) {
                if (running[k] != kUndecided)
                    conflict = true;
                running[k] = event.axisStates[k];
                changed = true;
            }
    }

    // A known running state settles an undecided one and contradicts a different known one.
    void settle(short& state, short running)
    {
        if (state == kUndecided) {
            state = running;
            changed = true;
        } else if (state != running) {
            conflict = true;
        }
    }
};

void CurveClipper::forwardPass(std::list<ClippingStateInfo>& events, short* first, short* last, short* running,
                               Settling& marks)
{
    for (Info& event : events) {
        switch (event.eventKind) {
        case kEdgeStart:
            // The states of the previous edge are dropped here: the start event sorts first among
            // parameters in [-1, 1] and reloads running from the vertex.
            for (int k = 0; k < 3; ++k)
                event.axisStates[k] = running[k] = first[k];
            break;
        case kLeave:
        case kEnter: {
            const short after = event.eventKind == kLeave ? kOut : kIn;
            if (running[event.axis] == after)
                marks.conflict = true;
            running[event.axis] = after;
            marks.assign(event, running);
            break;
        }
        case kEdgeEnd:
            for (int k = 0; k < 3; ++k) {
                if (running[k] == kUndecided)
                    continue;
                // A vertex state still unknown is filled in; a known one is kept, and a
                // disagreement is only marked.
                if (last[k] == kUndecided) {
                    last[k] = event.axisStates[k] = running[k];
                    marks.changed = true;
                } else if (last[k] != running[k]) {
                    marks.conflict = true;
                }
            }
            break;
        case kPosition:
            marks.position(event, running);
            break;
        }
    }
}

void CurveClipper::backwardPass(std::list<ClippingStateInfo>& events, short* first, short* last, short* running,
                                Settling& marks)
{
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        Info& event = *it;
        switch (event.eventKind) {
        case kEdgeEnd:
            for (int k = 0; k < 3; ++k)
                running[k] = last[k];
            break;
        case kLeave:
        case kEnter: {
            // Before a leave the curve was inside on that axis, before an enter outside.
            const short before = event.eventKind == kLeave ? kIn : kOut;
            if (running[event.axis] == before)
                marks.conflict = true;
            // The event holds the states after its parameter, so it is compared before running
            // steps back across the crossing.
            marks.assign(event, running);
            running[event.axis] = before;
            break;
        }
        case kEdgeStart:
            for (int k = 0; k < 3; ++k)
                if (running[k] != kUndecided) {
                    // This lets a crossing settle what lies before it: a lone leave at 0 makes
                    // running inside, and the first vertex learns it.
                    marks.settle(first[k], running[k]);
                    marks.settle(event.axisStates[k], running[k]);
                }
            break;
        case kPosition:
            marks.position(event, running);
            break;
        }
    }
}

bool CurveClipper::buildClippingState()
{
    for (auto& events : stateLists)
        events.sort(StateInfoCompare());

    std::vector<short> vertexStates(static_cast<std::size_t>(topology->vertexCount) * 3, kUndecided);
    auto vertex = [&](int v) { return &vertexStates[static_cast<std::size_t>(v) * 3]; };
    short running[3] = {kUndecided, kUndecided, kUndecided};

    // An edge that starts and ends at one vertex and has a leave as its only event on an axis
    // never settles: the vertex would have to be both inside and outside, so each round marks a
    // conflict until the limit ends the loop.
    for (int iteration = 0; iteration < kIterationLimit; ++iteration) {
        Settling marks;
        for (int edge = 0; edge < topology->edgeCount; ++edge) {
            auto& events = stateLists[static_cast<std::size_t>(edge)];
            const CurveTopology::Edge& ends = topology->edges[static_cast<std::size_t>(edge)];
            forwardPass(events, vertex(ends.firstVertex), vertex(ends.lastVertex), running, marks);
            backwardPass(events, vertex(ends.firstVertex), vertex(ends.lastVertex), running, marks);
        }
        // A change late in a round can alter a vertex that an earlier edge has already read, so
        // one full round without a mark is required.
        if (!marks.changed && !marks.conflict)
            return true;
    }
    return false;
}

void CurveClipper::getClippedEdges(SegmentProcessor& processor) const
{
    for (int edge = 0; edge < static_cast<int>(stateLists.size()); ++edge) {
        double start = -1.0;
        bool visible = true, wasVisible = true;
        for (const Info& event : stateLists[static_cast<std::size_t>(edge)]) {
            switch (event.eventKind) {
            case kPosition:
                continue;
            case kLeave:
                visible = false;
                break;
            case kEnter:
            case kEdgeStart:
                // Entering on one axis is not enough: after leaves on axis 0 at -0.5 and on axis 1
                // at 0, an enter on axis 1 at 0.2 still finds axis 0 outside.
                visible = event.axisStates[0] == kIn && event.axisStates[1] == kIn && event.axisStates[2] == kIn;
                break;
            default:
                // The edge end counts as visible, which closes an interval still open at 1.
                visible = true;
                break;
            }
            // Only a flip matters, so overlapping outside stretches on several axes are reported
            // as one.
            if (visible == wasVisible)
                continue;
            if (!visible)
                start = event.t;
            else
                processor(1, &start, &event.t, edge);
            wasVisible = visible;
        }
    }
}

} // namespace mk
