// Edge flips and the Delaunay legalisation around a new vertex; constrained edges are never
// flipped. Included only by triangulation.cpp, which instantiates them.
#pragma once

#include "triangulation/triangulation-predicates.h"
#include "triangulation/triangulation-records.h"

namespace mk {

// Replaces an edge by the other diagonal of the two triangles beside it, and spreads such flips
// outward from a new vertex. quadrilateral finds the two far corners, diagonalsCross checks the
// shape, and qualifiesForLegalisation adds the constraint and Delaunay conditions before legalise
// queues an edge. flipEdge itself tests neither shape nor constraints, so its callers must do so
// first. legalise keeps pending edges in legalisationStack with a mark on each, and ends when the
// stack is empty or a step fails.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::quadrilateral(const DCEL_Edge* c, DCEL_Vertex*& C,
                                                                   DCEL_Vertex*& D)
{
    if (!c->originNext || !c->destinationNext)
        return false;
    C = otherEnd(c->originNext, c->origin);
    D = otherEnd(c->destinationNext, c->destination);
    return C && D;
}

template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::diagonalsCross(const DCEL_Vertex* A, const DCEL_Vertex* B,
                                                                    const DCEL_Vertex* C, const DCEL_Vertex* D, int p)
{
    using namespace triangulation_detail;
    const R a[2] = {A->u, A->v};
    const R b[2] = {B->u, B->v};
    const R c[2] = {C->u, C->v};
    const R d[2] = {D->u, D->v};
    // The two tests cover the triangles A, D, C and D, B, C that a flip would make; a 0 would mean
    // a flat one and is refused. With A = (0, 0), B = (0, 2) and C = (-1, 1), D = (1, 1) passes,
    // but D = (1, 4) fails the second test because C to D then passes beyond B.
    return sideAbout<RT>(c, a, d, p) == 1 && sideAbout<RT>(c, d, b, p) == 1;
}

template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::qualifiesForLegalisation(DCEL_Edge* c, int p) const
{
    if (!c->leftFace || !c->rightFace || (c->flags & kEdgeConstraints))
        return false;
    DCEL_Vertex* C = nullptr;
    DCEL_Vertex* D = nullptr;
    if (!c->origin || !c->destination || !quadrilateral(c, C, D))
        return false;
    if (!diagonalsCross(c->origin, c->destination, C, D, p))
        return false;
    const R x[2] = {C->u, C->v};
    const R a[2] = {c->origin->u, c->origin->v};
    const R b[2] = {c->destination->u, c->destination->v};
    const R d[2] = {D->u, D->v};
    return P2_isPointInCCT(x, a, b, d, p) == 1;
}

template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::flipEdge(DCEL_Edge* c) const
{
    using namespace triangulation_detail;
    if (!c || !c->leftFace || !c->rightFace || !c->origin || !c->destination)
        return false;
    DCEL_Face* L = c->leftFace;
    DCEL_Face* Rt = c->rightFace;
    // L from c: c (reaching A), A–C, C–B; Rt from c: c (reaching B), B–D, D–A.
    DCEL_Edge* le[3];
    int ls[3];
    DCEL_Edge* re[3];
    int rs[3];
    // What can fail comes before the first write, so a false return leaves the links as they were.
    if (walkFace(L, c, le, ls, ringLimit()) != 3 || walkFace(Rt, c, re, rs, ringLimit()) != 3)
        return false;
    DCEL_Vertex* A = c->origin;
    DCEL_Vertex* B = c->destination;
    DCEL_Vertex* C = walkEnd(le[1], ls[1]);
    DCEL_Vertex* D = walkEnd(re[1], rs[1]);
    if (!C || !D)
        return false;
    c->origin = C;
    c->destination = D;
    setTriangle(L, le[1], C, c, D, re[2], A);
    setTriangle(Rt, re[1], D, c, C, le[2], B);
    // c no longer touches A or B, so their edge pointers move to sides that still do. C and D can
    // keep theirs.
    A->edge = le[1];
    B->edge = re[1];
    L->edge = c;
    Rt->edge = c;
    return true;
}

template <class R, class RT>
void TriangulationT<R, RT>::TriangulationProcessor::legalise(DCEL_Vertex* vertex, int p)
{
    using namespace triangulation_detail;
    WorkList<DCEL_Edge*>& stack = legalisationStack;
    stack.count = 0;
    // false means only that the stack could not grow; an edge that does not qualify gives true.
    auto consider = [&](DCEL_Edge* c) {
        if (!qualifiesForLegalisation(c, p))
            return true;
        if (!stack.push(c))
            return false;
        c->flags |= kQueuedForLegalisation;
        return true;
    };

    DCEL_Edge* first = vertex->edge;
    if (!first)
        return;
    DCEL_Edge* e = first;
    for (int steps = 0;; ++steps) {
        DCEL_Edge* opposite = e->origin == vertex ? e->destinationNext : e->originNext;
        if (!opposite || steps >= ringLimit())
            return;
        if (!consider(e) || !consider(opposite))
            return;
        e = nextAround(e, vertex);
        if (!e)
            return;
        if (e == first)
            break;
    }

    DCEL_Edge* lastFlipped = nullptr;
    while (stack.count > 0) {
        DCEL_Edge* c = stack.items[--stack.count];
        // An edge can be pushed twice before it is handled. The first pop clears the mark and the
        // second is dropped here.
        if (!(c->flags & kQueuedForLegalisation))
            continue;
        c->flags &= ~kQueuedForLegalisation;
        if (!flipEdge(c))
            return;
        DCEL_Edge* le[3];
        int ls[3];
        DCEL_Edge* re[3];
        int rs[3];
        if (walkFace(c->rightFace, c, le, ls, ringLimit()) != 3 || walkFace(c->leftFace, c, re, rs, ringLimit()) != 3)
            return;
        // The flip gave these four sides a new far corner, so they are tested again, except for
        // the edge flipped just before this one.
        for (DCEL_Edge* q : {le[1], le[2], re[1], re[2]})
            if (q != lastFlipped && !consider(q))
                return;
        lastFlipped = c;
    }
}

} // namespace mk
