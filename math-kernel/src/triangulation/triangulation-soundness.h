// The structure's check of its own invariants; the rules and their codes are listed with
// checkSoundness in triangulation.h. Included only by triangulation.cpp, which instantiates it.
#pragma once

#include "triangulation/triangulation-records.h"

namespace mk::triangulation_detail {

// The number of records on a list, or -1 when it runs in a cycle: a second pointer going twice
// as fast meets the first one only on a cycle.
template <class Record>
long listLength(const Record* head)
{
    for (const Record *slow = head, *fast = head; fast && fast->next;) {
        slow = slow->next;
        fast = fast->next->next;
        if (slow == fast)
            return -1;
    }
    long n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

} // namespace mk::triangulation_detail

namespace mk {

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::checkSoundness(int p) const
{
    const long vertices = triangulation_detail::listLength(vertexList);
    const long edges = triangulation_detail::listLength(edgeList);
    const long faces = triangulation_detail::listLength(faceList);
    if (vertices < 0 || edges < 0 || faces < 0)
        return kRecordListEndless;
    if (vertices == 0 && edges == 0 && faces == 0 && !borderEdge)
        return kSound;

    R twiceArea = R(0);
    if (int broken = checkFaces(twiceArea))
        return broken;
    if (int broken = checkVertexRings(edges))
        return broken;
    if (int broken = checkBoundary())
        return broken;
    if (vertices - edges + faces != 1)
        return kEulerCharacteristic;
    for (const DCEL_Edge* e = edgeList; e; e = e->next)
        if (e->flags & (kQueuedForFlip | kQueuedForLegalisation))
            return kWorkMarkLeft;

    // Vertices on the rectangle's sides sit there only to within the precision, and crossings
    // of constrained edges more loosely still: the sum is held to the looser of the two.
    const R rectangle = (umax - umin) * (vmax - vmin);
    if (!(rectangle > R(0)) || !RT::isZero((twiceArea / 2 - rectangle) / rectangle, (3 * p) / 4))
        return kRectangleNotTiled;
    return kSound;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::checkFaces(R& twiceArea) const
{
    for (const DCEL_Face* f = faceList; f; f = f->next) {
        DCEL_Edge* e[3];
        int s[3];
        if (walkFace(f, nullptr, e, s, ringLimit()) != 3)
            return kFaceNotTriangle;
        const DCEL_Vertex* c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = walkEnd(e[k], s[k]);
            if (!c[k] || walkStart(e[(k + 1) % 3], s[(k + 1) % 3]) != c[k])
                return kFaceNotTriangle;
        }
        const R twice = (c[1]->u - c[0]->u) * (c[2]->v - c[0]->v) - (c[2]->u - c[0]->u) * (c[1]->v - c[0]->v);
        if (!(twice < R(0)))
            return kFaceNotClockwise;
        twiceArea -= twice;
    }
    return kSound;
}

// A ring is as long as its vertex has edges, which may be far more than the walks of the
// operations allow themselves: only a ring longer than the edge list is broken.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::checkVertexRings(long edges) const
{
    for (const DCEL_Vertex* x = vertexList; x; x = x->next) {
        const DCEL_Edge* first = x->edge;
        if (!first)
            return kVertexRingOpen;
        const DCEL_Edge* e = first;
        long steps = 0;
        do {
            if (e->origin != x && e->destination != x)
                return kVertexRingOpen;
            const DCEL_Edge* next = nextAround(e, x);
            if (!next || ++steps > edges)
                return kVertexRingOpen;
            // The face between e and the next edge counter-clockwise lies on both; null outside.
            const DCEL_Face* between = e->origin == x ? e->leftFace : e->rightFace;
            const DCEL_Face* seen = next->origin == x ? next->rightFace : next->leftFace;
            if (between != seen)
                return kVertexRingOpen;
            e = next;
        } while (e != first);
    }
    return kSound;
}

// The open edges, walked as the face walk of the outside, make one loop through all of them.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::checkBoundary() const
{
    long open = 0;
    bool listed = false;
    for (const DCEL_Edge* e = edgeList; e; e = e->next) {
        if (!e->leftFace && !e->rightFace)
            return kBoundaryNotOneLoop;
        if (!e->leftFace || !e->rightFace)
            ++open;
        listed = listed || e == borderEdge;
    }
    if (!listed)
        return kBoundaryNotOneLoop;
    long loop = 0;
    const DCEL_Edge* e = borderEdge;
    do {
        if (!e || (e->leftFace && e->rightFace) || ++loop > open)
            return kBoundaryNotOneLoop;
        e = e->leftFace ? e->destinationNext : e->originNext;
    } while (e != borderEdge);
    return loop == open ? kSound : kBoundaryNotOneLoop;
}

template <class R, class RT>
const char* TriangulationT<R, RT>::TriangulationProcessor::soundnessRule(int code)
{
    switch (code) {
    case kSound: return "sound";
    case kRecordListEndless: return "a record list runs in a cycle";
    case kFaceNotTriangle: return "a face is not a triangle";
    case kFaceNotClockwise: return "a face is not clockwise";
    case kVertexRingOpen: return "a ring around a vertex is not closed";
    case kBoundaryNotOneLoop: return "the boundary is not one loop";
    case kEulerCharacteristic: return "V - E + F is not 1";
    case kWorkMarkLeft: return "a work mark was left behind";
    case kRectangleNotTiled: return "the triangles do not tile the rectangle";
    default: return "unknown rule";
    }
}

} // namespace mk
