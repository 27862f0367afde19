// Reading the region out: the inside triangles, the border edges one by one or chain by chain,
// and the callbacks that gather them. Included only by triangulation.cpp, which instantiates
// them.
#pragma once

#include <cstdlib>
#include <vector>

#include "curves/segment-processor.h"
#include "triangulation/triangulation-records.h"

namespace mk {

// ---------------------------------------------------------------------------------------------
// Reading the region

namespace triangulation_detail {

// The order of the tests sets the priority when several flags are set: flags of 5 (1 and 4) give
// 1, and an edge with flag 8 and a missing face gives 4, not 3. Only an edge with none of these
// flags and a face on both sides gives 0.
template <class Edge>
int edgeKind(const Edge* e)
{
    if (e->flags & 1)
        return 1;
    if (e->flags & 4)
        return 2;
    if (e->flags & 8)
        return 4;
    if (!e->leftFace || !e->rightFace)
        return 3;
    return 0;
}

// Both ends must be non-null, which the callers check first. Start and end follow the edge's
// stored direction, whichever side the region lies on.
template <class Edge, class BorderEdge>
void fillBorderEdge(const Edge* e, BorderEdge& border)
{
    border.start[0] = e->origin->u;
    border.start[1] = e->origin->v;
    border.end[0] = e->destination->u;
    border.end[1] = e->destination->v;
    border.startId = e->origin->id;
    border.endId = e->destination->id;
    border.edgeId = e->id;
}

} // namespace triangulation_detail

// Returns the number of triangles handed out, including one the callback refuses, or a negative
// code. An error on a later face loses the count, although earlier triangles have already reached
// the callback.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processTriangles(TriangleCallback callback, void* context) const
{
    if (!callback)
        return -1;
    int count = 0;
    for (DCEL_Face* f = faceList; f; f = f->next) {
        // Comparing with the whole mask demands that all of its bits be set, should kInside hold
        // more than one.
        if ((f->flags & kInside) != kInside)
            continue;
        ++count;
        DCEL_Edge* e[3];
        int s[3];
        if (walkFace(f, nullptr, e, s, ringLimit()) != 3)
            return -2;
        // The triangle only points at this local array, so a callback that keeps the corners has
        // to copy them, as genTrianglesCB does.
        double corners[6];
        Triangle triangle{2, corners, {}, {}, {}};
        for (int k = 0; k < 3; ++k) {
            DCEL_Vertex* corner = walkEnd(e[k], s[k]);
            if (!corner)
                return -3;
            corners[2 * k] = corner->u;
            corners[2 * k + 1] = corner->v;
            triangle.vertexIds[k] = corner->id;
            // Corner k comes from side k but is paired with the side after it in the walk; for k =
            // 2 the index wraps to side 0.
            const DCEL_Edge* side = e[(k + 1) % 3];
            triangle.edgeIds[k] = side->id;
            triangle.edgeKinds[k] = triangulation_detail::edgeKind(side);
        }
        if (!callback(&triangle, context))
            break;
    }
    return count;
}

template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::isBorderEdge(const DCEL_Edge* e)
{
    if (e->flags & kRegionBorder)
        return true;
    // A missing face counts as not inside.
    bool leftInside = e->leftFace && (e->leftFace->flags & kInside) == kInside;
    bool rightInside = e->rightFace && (e->rightFace->flags & kInside) == kInside;
    if (e->flags & (kCutChannel1 | kCutChannel0))
        return leftInside != rightInside;
    // Without those flags an edge qualifies only where exactly one face is missing and the other
    // is inside, so an inside face next to an outside one is not enough here.
    return (!e->leftFace != !e->rightFace) && (leftInside || rightInside);
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processBorderEdges(BorderEdgeCallback callback,
                                                                      void* context) const
{
    int count = 0;
    // A null callback gives 0, and an edge lacking an end stops the loop with the count so far. No
    // marks are used, which lets this method stay const.
    for (DCEL_Edge* e = edgeList; e && callback; e = e->next) {
        if (!isBorderEdge(e))
            continue;
        if (!e->origin || !e->destination)
            break;
        BorderEdge border;
        triangulation_detail::fillBorderEdge(e, border);
        ++count;
        if (!callback(&border, context))
            break;
    }
    return count;
}

// Relies on marks cleared beforehand by processBorderEdgeChains. Returns 1 when the chain is
// exhausted, 0 when the callback stops it, and a negative code on failure.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::OEBEC_process_edge(DCEL_Edge* e, int& count,
                                                                      BorderEdgeCallback callback, void* context)
{
    // Visits e and hands it out when it is a border edge: 1 to go on into its ends (2), 1 when
    // there is nothing more to do, or the result to return at once.
    auto visit = [&](DCEL_Edge* edge) {
        if (!edge)
            return -1;
        if (!edge->origin || !edge->destination)
            return -2;
        if (edge->flags & kMark)
            return 1;
        // Marked before the border test, so an inner edge met from both of its ends is tested
        // once.
        edge->flags |= kMark;
        if (!isBorderEdge(edge))
            return 1;
        ++count;
        if (!callback)
            return -3;
        BorderEdge border;
        triangulation_detail::fillBorderEdge(edge, border);
        return callback(&border, context) ? 2 : 0;
    };

    // Depth first along the chain; the stack stands for the nesting of the walk around each end.
    struct Frame {
        DCEL_Edge* edge;
        int nextEnd;           // 0 origin, 1 destination, 2 both done
        DCEL_Vertex* vertex;   // the end being turned around, null between ends
        DCEL_Edge* turn;       // the edge around vertex being or about to be processed
        bool turnProcessed;
        int steps;
    };
    int entered = visit(e);
    if (entered != 2)
        return entered;
    std::vector<Frame> stack{Frame{e, 0, nullptr, nullptr, false, 0}};
    while (!stack.empty()) {
        // Fetched anew on each pass because push_back below may move the frames; top must not be
        // used after a push.
        Frame& top = stack.back();
        if (!top.vertex) {
            if (top.nextEnd == 2) {
                stack.pop_back();
                continue;
            }
            // The end index advances before the mark test, so a skipped origin leads on to the
            // destination in the next pass.
            DCEL_Vertex* x = top.nextEnd++ == 0 ? top.edge->origin : top.edge->destination;
            if (x->flags & kMark)
                continue;
            // Each vertex is turned around once, which ends closed loops. For a border A-B, B-C,
            // C-A started at A-B, turning at A finds C-A, then turning at C finds B-C; B then
            // yields only marked edges.
            x->flags |= kMark;
            top.vertex = x;
            top.turn = nextAround(top.edge, x);
            top.turnProcessed = false;
            top.steps = 0;
            if (!top.turn)
                return -1;
            continue;
        }
        if (top.turnProcessed) {
            top.turn = nextAround(top.turn, top.vertex);
            top.turnProcessed = false;
            // The step limit stops a damaged ring that never comes back to its starting edge.
            if (!top.turn || ++top.steps >= ringLimit())
                return -1;
            continue;
        }
        // Back at the starting edge, the turn is complete; clearing vertex sends the frame to its
        // next end.
        if (top.turn == top.edge) {
            top.vertex = nullptr;
            continue;
        }
        if (top.turn->origin != top.vertex && top.turn->destination != top.vertex)
            return -4;
        // Set before the push, so that when the nested frames are popped this frame moves on
        // instead of visiting the same edge again.
        top.turnProcessed = true;
        DCEL_Edge* edge = top.turn;
        entered = visit(edge);
        if (entered == 2)
            stack.push_back(Frame{edge, 0, nullptr, nullptr, false, 0});
        else if (entered != 1)
            return entered;
    }
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processBorderEdgeChains(int& count, BorderEdgeCallback callback,
                                                                           void* context)
{
    // Marks from an earlier walk would hide edges and vertices, so both lists are cleared first.
    // The marks set here remain after the return.
    for (DCEL_Vertex* v = vertexList; v; v = v->next)
        v->flags &= ~kMark;
    for (DCEL_Edge* e = edgeList; e; e = e->next)
        e->flags &= ~kMark;
    count = 0;
    for (DCEL_Edge* e = edgeList; e; e = e->next) {
        if (!e->origin || !e->destination)
            return -2;
        // Edges already reached through an earlier chain return 1 at once, so each unmarked border
        // edge found here begins a new chain.
        int result = OEBEC_process_edge(e, count, callback, context);
        if (result != 1)
            return result;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Callbacks

template <class R, class RT>
TriangulationT<R, RT>::GeneratedTriangles::~GeneratedTriangles()
{
    for (int i = 0; i < count; ++i)
        std::free(const_cast<double*>(triangles[i].corners));
    std::free(triangles);
}

// The walker returns a plain count even when this callback stops it, so running out of memory
// shows only in status.
template <class R, class RT>
bool TriangulationT<R, RT>::genTrianglesCB(Triangle const* triangle, void* context)
{
    if (!context || !triangle)
        return false;
    auto* gathered = static_cast<GeneratedTriangles*>(context);
    if (gathered->count >= gathered->capacity) {
        void* grown = std::realloc(gathered->triangles,
                                   sizeof(Triangle) * static_cast<std::size_t>(gathered->capacity + kGrowth));
        // A failed realloc leaves the old block intact, so the stored pointer and capacity stay as
        // they were and the destructor can still free everything.
        if (!grown) {
            gathered->status = -1;
            return false;
        }
        gathered->triangles = static_cast<Triangle*>(grown);
        gathered->capacity += kGrowth;
    }
    // Allocated before count is raised, so the destructor never meets an entry without its own
    // corners.
    auto* corners = static_cast<double*>(std::malloc(6 * sizeof(double)));
    if (!corners) {
        gathered->status = -1;
        return false;
    }
    for (int i = 0; i < 6; ++i)
        corners[i] = triangle->corners[i];
    Triangle& copy = gathered->triangles[gathered->count++];
    copy = *triangle;
    // The struct copy brought along the pointer to the walker's local array, which must be
    // replaced by the owned block.
    copy.corners = corners;
    return true;
}

// Forwards the segment during the call and stores nothing, since edge points at a local of the
// walker. A missing processor ends the walk.
template <class R, class RT>
bool TriangulationT<R, RT>::genBorderSegmentsCB(BorderEdge const* edge, void* context)
{
    auto* segments = static_cast<BorderSegments*>(context);
    if (!edge || !segments || !segments->processor)
        return false;
    (*segments->processor)(2, edge->start, edge->end, segments->index);
    return true;
}

} // namespace mk
