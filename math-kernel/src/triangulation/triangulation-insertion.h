// Point location by walking across faces, and vertex insertion by splitting a face or an edge.
// Included only by triangulation.cpp, which instantiates them.
#pragma once

#include "triangulation/triangulation-predicates.h"
#include "triangulation/triangulation-records.h"

namespace mk {

// Finds where a point falls in the triangulation and adds it there as a vertex. locatePoint walks
// from the head of faceList across sides that have the point beyond them, and its answer sends
// insertVertex to splitFace, to splitEdge or to an existing vertex. Both splits allocate their
// records first and link them only when all are there, so running out of memory leaves the
// triangulation unchanged. With delaunay set, legalise then works outward from the new vertex.
template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::locatePoint(R u, R v, int p) const -> PointLocation
{
    using namespace triangulation_detail;
    PointLocation where{PointLocation::kOutside, nullptr, nullptr, nullptr};
    const R P[2] = {u, v};
    DCEL_Face* f = faceList;
    for (int examined = 0; f; ++examined) {
        // Rounded side tests can lead the walk in a circle, so the number of faces is bounded, and
        // reaching the bound counts as a failure, not as outside.
        if (examined >= kLocationLimit) {
            where.kind = PointLocation::kFailed;
            return where;
        }
        DCEL_Edge* e[3];
        int s[3];
        if (walkFace(f, nullptr, e, s, ringLimit()) != 3) {
            where.kind = PointLocation::kFailed;
            return where;
        }
        R ends[3][2][2];
        int sigma[3];
        int m = 0;
        for (int k = 0; k < 3; ++k) {
            DCEL_Vertex* A = walkStart(e[k], s[k]);
            DCEL_Vertex* B = walkEnd(e[k], s[k]);
            if (!A || !B) {
                where.kind = PointLocation::kFailed;
                return where;
            }
            ends[k][0][0] = A->u;
            ends[k][0][1] = A->v;
            ends[k][1][0] = B->u;
            ends[k][1][1] = B->v;
            // sigma is negative when P is clearly on the inner side of edge k, 0 when it is on the
            // edge's line at this precision and positive when it is beyond. m counts the sides
            // that are not negative.
            sigma[k] = sideAbout<RT>(P, ends[k][0], ends[k][1], p);
            if (sigma[k] >= 0)
                ++m;
        }
        DCEL_Edge* across = nullptr;
        if (m == 0) {
            where.kind = PointLocation::kInFace;
            where.face = f;
            return where;
        }
        if (m == 1) {
            int k = sigma[0] >= 0 ? 0 : sigma[1] >= 0 ? 1 : 2;
            if (sigma[k] == 0) {
                where.kind = PointLocation::kOnEdge;
                where.face = f;
                where.edge = e[k];
                return where;
            }
            across = e[k];
        } else if (m == 2) {
            // n is the one side with P clearly inside, and i and j follow it in walk order. For
            // sigma = (-1, 0, 1), n = 0, i = 1 and j = 2, and the walk crosses e[2]. For (-1, 0,
            // 0) P is at the corner where e[1] ends and e[2] begins.
            int n = sigma[0] < 0 ? 0 : sigma[1] < 0 ? 1 : 2;
            int i = (n + 1) % 3;
            int j = (n + 2) % 3;
            if (sigma[i] > 0 && sigma[j] > 0) {
                across = crossExceeds(P, ends[i][0], ends[i][1], ends[j][0], ends[j][1], p) ? e[j] : e[i];
            } else if (sigma[i] > 0) {
                across = e[i];
            } else if (sigma[j] > 0) {
                across = e[j];
            } else {
                DCEL_Vertex* shared = walkEnd(e[i], s[i]);
                if (shared != e[j]->origin && shared != e[j]->destination) {
                    where.kind = PointLocation::kFailed;
                    return where;
                }
                where.kind = PointLocation::kAtVertex;
                where.face = f;
                where.vertex = shared;
                return where;
            }
        } else {
            where.kind = PointLocation::kFailed;
            // A proper triangle has no point on or beyond all three sides at once.
            return where;
        }
        // With no face beyond the side, f becomes null, the loop ends and the initial kOutside is
        // returned.
        f = otherFace(across, f);
    }
    return where;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::insertVertex(R const& u, R const& v, DCEL_Vertex** out, int p)
{
    if (out)
        *out = nullptr;
    PointLocation where = locatePoint(u, v, p);
    DCEL_Vertex* vertex = nullptr;
    int result = -4;
    switch (where.kind) {
    case PointLocation::kOutside:
        return 0;
    case PointLocation::kFailed:
        return -1;
    case PointLocation::kAtVertex:
        if (!where.vertex)
            return -30;
        // No vertex is made and u and v are dropped; the existing vertex keeps its own
        // coordinates.
        if (out)
            *out = where.vertex;
        return 1;
    case PointLocation::kInFace:
        result = splitFace(where.face, u, v, &vertex);
        break;
    case PointLocation::kOnEdge:
        result = splitEdge(where.edge, u, v, &vertex);
        break;
    }
    if (result != 1)
        return result;
    if (out)
        *out = vertex;
    // The vertex is already linked in, so 1 is returned however far legalise gets.
    if (delaunay)
        legalise(vertex, p);
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::splitFace(DCEL_Face* f, R const& u, R const& v, DCEL_Vertex** out)
{
    using namespace triangulation_detail;
    if (!f)
        return -10;
    DCEL_Edge* e[3];
    int s[3];
    if (walkFace(f, nullptr, e, s, ringLimit()) != 3)
        return -11;
    // Corners are named by where the sides end: e[0] runs from C to A, e[1] from A to B and e[2]
    // from B to C.
    DCEL_Vertex* A = walkEnd(e[0], s[0]);
    DCEL_Vertex* B = walkEnd(e[1], s[1]);
    DCEL_Vertex* C = walkEnd(e[2], s[2]);
    if (!A || !B || !C)
        return -12;

    DCEL_Vertex* P = newVertex(u, v);
    DCEL_Edge* a = newEdge(P, A);
    DCEL_Edge* b = newEdge(P, B);
    DCEL_Edge* c = newEdge(P, C);
    DCEL_Face* g = newFace(f->flags);
    DCEL_Face* h = newFace(f->flags);
    if (!P || !a || !b || !c || !g || !h) {
        discard(P);
        discard(a);
        discard(b);
        discard(c);
        discard(g);
        discard(h);
        return -16;
    }
    pushVertex(P);
    pushEdge(a);
    pushEdge(b);
    pushEdge(c);
    pushFace(g);
    pushFace(h);

    // The walk A → B → C is clockwise; each new triangle keeps one side of f.
    setTriangle(f, e[1], B, b, P, a, A);
    setTriangle(g, e[2], C, c, P, b, B);
    setTriangle(h, e[0], A, a, P, c, C);
    P->edge = a;
    *out = P;
    return 1;
}

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::splitEdge(DCEL_Edge* e, R const& u, R const& v, DCEL_Vertex** out)
{
    using namespace triangulation_detail;
    if (!e || !e->origin || !e->destination)
        return -20;
    DCEL_Vertex* O = e->origin;
    DCEL_Vertex* D = e->destination;
    DCEL_Face* L = e->leftFace;
    DCEL_Face* Rt = e->rightFace;
    if (!L && !Rt)
        return -22;
    // Walked from e: in L, e (reaching O), O–X, X–D; in Rt, e (reaching D), D–Y, Y–O.
    DCEL_Edge* le[3];
    int ls[3];
    DCEL_Edge* re[3];
    int rs[3];
    DCEL_Vertex* X = nullptr;
    DCEL_Vertex* Y = nullptr;
    if (L) {
        if (walkFace(L, e, le, ls, ringLimit()) != 3)
            return -21;
        X = walkEnd(le[1], ls[1]);
        if (!X)
            return -23;
    }
    if (Rt) {
        if (walkFace(Rt, e, re, rs, ringLimit()) != 3)
            return -21;
        Y = walkEnd(re[1], rs[1]);
        if (!Y)
            return -23;
    }
    // On the rectangle's side the edge that turns into e around D across the outside must turn
    // into the new half of e instead.
    DCEL_Edge* beforeAtD = nullptr;
    if (!L) {
        DCEL_Edge* turn = e;
        // The links lead one way round D, so the edge before e is found by going round until the
        // next one is e.
        for (int steps = 0;; ++steps) {
            DCEL_Edge* next = nextAround(turn, D);
            if (!next || steps >= ringLimit())
                return -24;
            if (next == e)
                break;
            turn = next;
        }
        beforeAtD = turn;
    }

    DCEL_Vertex* P = newVertex(u, v);
    DCEL_Edge* n = newEdge(P, D);
    DCEL_Edge* x = L ? newEdge(P, X) : nullptr;
    DCEL_Edge* y = Rt ? newEdge(P, Y) : nullptr;
    DCEL_Face* L2 = L ? newFace(L->flags) : nullptr;
    DCEL_Face* R2 = Rt ? newFace(Rt->flags) : nullptr;
    if (!P || !n || (L && (!x || !L2)) || (Rt && (!y || !R2))) {
        discard(P);
        discard(n);
        discard(x);
        discard(y);
        discard(L2);
        discard(R2);
        return -25;
    }
    pushVertex(P);
    pushEdge(n);
    if (x)
        pushEdge(x);
    if (y)
        pushEdge(y);
    if (L2)
        pushFace(L2);
    if (R2)
        pushFace(R2);

    // Both halves carry the same flags and id, so a constrained edge stays constrained along its
    // whole length.
    n->flags = e->flags;
    n->id = e->id;
    // Read before e is relinked. With no right face this is the edge that followed e round D
    // across the outside, and n takes it over.
    DCEL_Edge* outsideAtD = e->destinationNext;
    e->destination = P;
    if (L) {
        // L keeps the part at O with corners O, X and P, and L2 takes P, X and D.
        setTriangle(L, e, O, le[1], X, x, P);
        setTriangle(L2, n, P, x, X, le[2], D);
    } else {
        n->originNext = e;
        if (beforeAtD->origin == D)
            beforeAtD->originNext = n;
        else
            beforeAtD->destinationNext = n;
    }
    if (Rt) {
        setTriangle(Rt, e, P, y, Y, re[2], O);
        setTriangle(R2, n, D, re[1], Y, y, P);
    } else {
        // Round P the outside is bridged from e to n, and round D from n to the old successor of
        // e.
        e->destinationNext = n;
        n->destinationNext = outsideAtD;
    }
    P->edge = e;
    // e now ends at P, so D needs another edge to start its ring from; O can keep e.
    if (D->edge == e)
        D->edge = n;
    *out = P;
    return 1;
}

} // namespace mk
