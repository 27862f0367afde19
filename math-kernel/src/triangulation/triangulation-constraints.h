// Constrained edges: the elements a segment meets, and its insertion by flips or by splitting
// at a vertex or at a crossing constrained edge. Included only by triangulation.cpp, which
// instantiates them.
#pragma once

#include <cstdlib>
#include <cstring>

#include "triangulation/triangulation-predicates.h"
#include "triangulation/triangulation-records.h"

namespace mk {

// Makes the segment between two vertices exist as edges of the triangulation. insertEdge first
// looks for an edge that is already there, then has overlappedElements walk from a towards b and
// record in overlapScratch what lies between. If just unconstrained edges are in the way,
// flipAcross turns them until a and b are joined; otherwise the segment is cut at the first vertex
// or constrained edge and both parts are inserted recursively. The scratch lists belong to the
// processor and are reused, so a list must be read before the next search refills it.
template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::findEdge(DCEL_Vertex* a, DCEL_Vertex* b) const -> DCEL_Edge*
{
    DCEL_Edge* first = a->edge;
    DCEL_Edge* e = first;
    for (int steps = 0; e && steps < ringLimit(); ++steps) {
        if ((e->origin == a && e->destination == b) || (e->origin == b && e->destination == a))
            return e;
        if (e->origin != a && e->destination != a)
            return nullptr;
        e = nextAround(e, a);
        if (e == first)
            return nullptr;
    }
    return nullptr;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::setEdgeFlags(DCEL_Edge* e, int flags, int id, DCEL_Edge** out)
{
    e->flags |= flags;
    // The first id given to an edge stays: an edge with id 7 keeps it when a second constraint
    // arrives with id 9, while the flags of both are joined.
    if (id >= 0 && e->id == -1)
        e->id = id;
    if (out)
        *out = e;
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::getOverlappedElements(DCEL_Vertex* a, DCEL_Vertex* b, int* count,
                                                                         overlapElementInfo** list, int p)
{
    if (count)
        *count = 0;
    // The caller must pass a null *list, since a list from an earlier call would be lost by the
    // assignment below.
    if (list && *list)
        return -99;
    if (!a || !b || !count || !list)
        return 0;
    if (a == b)
        return -1;
    const int result = overlappedElements(a, b, p);
    // A result of 1 with nothing in between leaves *list null and *count at 0, as happens when the
    // segment runs along one existing edge.
    if (result != 1 || overlapScratch.count == 0)
        return result;
    // The copy comes from malloc, so the caller owns it and releases it with free.
    const std::size_t bytes = sizeof(overlapElementInfo) * static_cast<std::size_t>(overlapScratch.count);
    *list = static_cast<overlapElementInfo*>(std::malloc(bytes));
    if (!*list)
        return -4;
    std::memcpy(*list, overlapScratch.items, bytes);
    *count = overlapScratch.count;
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::overlappedElements(DCEL_Vertex* a, DCEL_Vertex* b, int p)
{
    using namespace triangulation_detail;
    const R A[2] = {a->u, a->v};
    const R B[2] = {b->u, b->v};

    WorkList<overlapElementInfo>& found = overlapScratch;
    found.count = 0;
    auto append = [&](int kind, void* element) {
        if (!found.push(overlapElementInfo{kind, element}))
            return -4;
        // The search for a repeated element runs only when the count reaches a multiple of
        // kGrowth, so a walk that goes in circles is caught without comparing at each step.
        if (found.count % kGrowth == 0) {
            const overlapElementInfo& last = found.items[found.count - 1];
            for (int i = 0; i + 1 < found.count; ++i)
                if (found.items[i].element == last.element)
                    return -98;
        }
        return found.count > kSegmentLimit ? -99 : 1;
    };
    auto hasEnd = [](const DCEL_Edge* e, const DCEL_Vertex* x) { return e->origin == x || e->destination == x; };

    DCEL_Vertex* x = a;
    for (;;) {
        // The edges facing x across the faces around it.
        WorkList<DCEL_Edge*>& facing = facingScratch;
        facing.count = 0;
        DCEL_Edge* first = x->edge;
        if (!first)
            return -2;
        DCEL_Edge* e = first;
        for (int steps = 0; steps < ringLimit(); ++steps) {
            // In the face clockwise of e, the edge that follows at e's far end is the one opposite
            // x. Without a face on that side there is nothing to cross.
            DCEL_Face* clockwiseFace = e->origin == x ? e->rightFace : e->leftFace;
            DCEL_Edge* opposite = e->origin == x ? e->destinationNext : e->originNext;
            if (clockwiseFace && opposite && !facing.push(opposite))
                return -4;
            e = nextAround(e, x);
            if (!e || e == first)
                break;
        }
        if (facing.count == 0)
            return -2;

        const R X[2] = {x->u, x->v};
        DCEL_Edge* o = nullptr;
        int flags = 0;
        for (int i = 0; i < facing.count && !o; ++i) {
            DCEL_Edge* candidate = facing.items[i];
            if (!candidate->origin || !candidate->destination)
                return -2;
            const R co[2] = {candidate->origin->u, candidate->origin->v};
            const R cd[2] = {candidate->destination->u, candidate->destination->v};
            R M[2];
            int result = P2_segmentsIntersect(A, B, co, cd, &flags, M, p);
            if (result < 0)
                return -2;
            if (result == 0)
                continue;
            // Along the line itself there is no meeting point to look ahead to.
            if (flags == 3) {
                o = candidate;
                continue;
            }
            // The segment is tested from A, not from x, so an edge behind x may meet it as well.
            // Only a meeting point ahead of x moves the walk towards b.
            if (aheadAbout<RT>(A, B, X, M, p) > 0)
                o = candidate;
        }
        if (!o || flags == 3)
            return -2;

        if (flags == 1 || flags == 2) {
            DCEL_Vertex* w = flags == 1 ? o->origin : o->destination;
            if (!findEdge(x, w))
                return -3;
            // b ends the walk without being appended, so the list holds only what lies between the
            // two ends.
            if (w == b)
                return 1;
            int appended = append(overlapElementInfo::kVertex, w);
            if (appended != 1)
                return appended;
            x = w;
            continue;
        }

        DCEL_Face* f = nullptr;
        // x must lie opposite o in one of its two faces. That face is the one being left, and the
        // walk crosses o into the other.
        if (o->originNext && hasEnd(o->originNext, x))
            f = o->leftFace;
        else if (o->destinationNext && hasEnd(o->destinationNext, x))
            f = o->rightFace;
        else
            return -2;

        DCEL_Vertex* restart = nullptr;
        DCEL_Edge* crossing = o;
        while (!restart) {
            if (hasEnd(crossing, b))
                return 1;
            int appended = append(overlapElementInfo::kEdge, crossing);
            if (appended != 1)
                return appended;
            if (crossing->leftFace != f && crossing->rightFace != f)
                return -5;
            DCEL_Face* g = otherFace(crossing, f);
            if (!g)
                return -9;
            int side = sideOf(crossing, g);
            DCEL_Edge* next = nullptr;
            DCEL_Edge* ge = nextInFace(crossing, side);
            for (int steps = 0; !next && !restart; ++steps) {
                if (!ge || steps >= ringLimit())
                    return -9;
                if (ge == crossing)
                    return -10;
                side = sideOf(ge, g);
                if (side < 0 || !ge->origin || !ge->destination)
                    return -9;
                // With a = (0, 0), b = (1, 1) and a diagonal from (1, 0) to (0, 1), the diagonal
                // is appended, then the next edge of the far triangle ends at b and the walk
                // returns 1 with one element.
                if (hasEnd(ge, b))
                    return 1;
                const R go[2] = {ge->origin->u, ge->origin->v};
                const R gd[2] = {ge->destination->u, ge->destination->v};
                int meet = P2_segmentsIntersect(A, B, go, gd, &flags, static_cast<R*>(nullptr), p);
                if (meet == 1) {
                    // The flag tells where the segment meets ge: 0 is inside it, so the walk goes
                    // on across that edge; 1 is at its origin and 2 at its destination, so the
                    // walk starts afresh from that vertex.
                    if (flags == 0) {
                        next = ge;
                    } else if (flags == 1 || flags == 2) {
                        restart = flags == 1 ? ge->origin : ge->destination;
                        appended = append(overlapElementInfo::kVertex, restart);
                        if (appended != 1)
                            return appended;
                    } else {
                        return flags == 3 ? -6 : -7;
                    }
                } else if (meet < 0) {
                    return -7;
                }
                ge = nextInFace(ge, side);
            }
            f = g;
            crossing = next;
        }
        x = restart;
    }
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::insertEdge(DCEL_Vertex* a, DCEL_Vertex* b, int flags, int id,
                                                              DCEL_Edge** out, int depth, int p)
{
    if (out)
        *out = nullptr;
    if (!a || !b)
        return 0;
    if (a == b)
        return -1;
    if (depth > kSplitDepthLimit)
        return -999;
    if (DCEL_Edge* existing = findEdge(a, b))
        return setEdgeFlags(existing, flags, id, out);

    // The list lives in the processor's room until the next search along a segment, which
    // comes only after it has been read.
    if (overlappedElements(a, b, p) != 1)
        return -3;
    const int count = overlapScratch.count;
    overlapElementInfo* list = overlapScratch.items;
    if (count == 0)
        return -6;
    if (!list)
        return -5;

    DCEL_Vertex* w = nullptr;
    DCEL_Edge* blocking = nullptr;
    // The list runs from a to b, so the first vertex or constrained edge found is the one nearest
    // a. Plain edges before it are passed over here and dealt with when the part from a to w is
    // inserted.
    for (int i = 0; i < count && !w && !blocking; ++i) {
        if (list[i].elementKind == overlapElementInfo::kVertex) {
            if (!list[i].element)
                return -7;
            w = static_cast<DCEL_Vertex*>(list[i].element);
        } else if (list[i].elementKind == overlapElementInfo::kEdge) {
            if (!list[i].element)
                return -8;
            DCEL_Edge* e = static_cast<DCEL_Edge*>(list[i].element);
            if (e->flags & kEdgeConstraints)
                blocking = e;
        } else {
            return -9;
        }
    }
    if (!w && !blocking) {
        int flipped = flipAcross(a, b, list, count, p);
        return flipped == 1 ? setEdgeFlags(findEdge(a, b), flags, id, out) : flipped;
    }

    if (blocking) {
        const R A[2] = {a->u, a->v};
        const R B[2] = {b->u, b->v};
        const R go[2] = {blocking->origin->u, blocking->origin->v};
        const R gd[2] = {blocking->destination->u, blocking->destination->v};
        R M[2];
        int meet = 0;
        if (P2_segmentsIntersect(A, B, go, gd, &meet, M, p) != 1 || meet == 3)
            return -10;
        // The crossing of two constrained edges is placed more loosely than the edges themselves.
        if (insertVertex(M[0], M[1], &w, (3 * p) / 4) != 1)
            return -11;
        if (!w)
            return -12;
    }
    // A cut at one of the ends would hand the same segment to the recursion again.
    if (w == a || w == b)
        return -13;
    // out is filled by the second part alone, so the caller receives the piece that ends at b. If
    // the second part fails, the first one stays inserted.
    int first = insertEdge(a, w, flags, id, nullptr, depth + 1, p);
    if (first != 1)
        return first;
    return insertEdge(w, b, flags, id, out, depth + 1, p);
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::flipAcross(DCEL_Vertex* a, DCEL_Vertex* b,
                                                              overlapElementInfo* list, int count, int p)
{
    using namespace triangulation_detail;
    const R A[2] = {a->u, a->v};
    const R B[2] = {b->u, b->v};
    WorkList<DCEL_Edge*>& work = flipWork;
    work.count = 0;
    auto clearMarks = [&] {
        for (int i = 0; i < work.count; ++i)
            if (work.items[i])
                work.items[i]->flags &= ~kQueuedForFlip;
    };
    for (int i = 0; i < count; ++i) {
        if (list[i].elementKind != overlapElementInfo::kEdge) {
            clearMarks();
            return -15;
        }
        DCEL_Edge* e = static_cast<DCEL_Edge*>(list[i].element);
        if (!work.push(e)) {
            clearMarks();
            return -14;
        }
        // The mark, not the list entry, says whether an edge is waiting. An edge may stand in the
        // list twice, and once its mark is cleared the other entry is skipped.
        e->flags |= kQueuedForFlip;
    }

    bool failed = false;
    while (!failed) {
        bool met = false;
        bool flipped = false;
        for (int i = 0; i < work.count && !failed; ++i) {
            DCEL_Edge* e = work.items[i];
            if (!e || !(e->flags & kQueuedForFlip))
                continue;
            met = true;
            DCEL_Vertex* C = nullptr;
            DCEL_Vertex* D = nullptr;
            if (!e->leftFace || !e->rightFace || (e->flags & kEdgeConstraints) || !quadrilateral(e, C, D)) {
                failed = true;
                break;
            }
            // In a quadrilateral that is not strictly convex the other diagonal would not lie
            // inside, so the edge keeps its mark and waits for flips nearby to change the shape.
            if (!diagonalsCross(e->origin, e->destination, C, D, p))
                continue;
            work.items[i] = nullptr;
            e->flags &= ~kQueuedForFlip;
            if (!flipEdge(e)) {
                failed = true;
                break;
            }
            flipped = true;
            DCEL_Edge* le[3];
            int ls[3];
            DCEL_Edge* re[3];
            int rs[3];
            if (walkFace(e->rightFace, e, le, ls, ringLimit()) != 3 || walkFace(e->leftFace, e, re, rs, ringLimit()) != 3) {
                failed = true;
                break;
            }
            // The four sides and the new diagonal are tested again. meet must be 0, so an edge
            // that only touches the segment at an end, or lies along it, is not queued.
            for (DCEL_Edge* q : {le[1], le[2], re[1], re[2], e}) {
                const R qo[2] = {q->origin->u, q->origin->v};
                const R qd[2] = {q->destination->u, q->destination->v};
                int meet = 0;
                if (P2_segmentsIntersect(A, B, qo, qd, &meet, static_cast<R*>(nullptr), p) == 1 && meet == 0) {
                    if (!work.push(q)) {
                        failed = true;
                        break;
                    }
                    q->flags |= kQueuedForFlip;
                }
            }
        }
        // A pass that met waiting edges but could flip none of them would repeat without end.
        // Flips made before the failure are kept.
        if (failed || (met && !flipped)) {
            failed = true;
            break;
        }
        while (work.count > 0 &&
               (!work.items[work.count - 1] || !(work.items[work.count - 1]->flags & kQueuedForFlip)))
            --work.count;
        if (work.count == 0)
            break;
    }
    clearMarks();
    if (failed)
        return -16;
    return findEdge(a, b) ? 1 : -17;
}

} // namespace mk
