// The triangulation's records and their links: the face walk, creation and release of records,
// the first two triangles over the rectangle and the copy. Included only by triangulation.cpp,
// which instantiates them.
#pragma once

#include <cstdlib>
#include <new>

#include "triangulation/triangulation.h"

namespace mk {

// ---------------------------------------------------------------------------------------------
// Links

template <class R, class RT>
int TriangulationT<R, RT>::sideOf(const DCEL_Edge* e, const DCEL_Face* f)
{
    if (e->leftFace == f)
        return 0;
    if (e->rightFace == f)
        return 1;
    return -1;
}

// Follows the next links of f from start, or from f->edge when start is null, until the first edge
// comes round again, and returns the number of edges passed. Only the first three are stored, so
// the result must be compared with 3: a loop of four edges returns 4 with three entries filled. A
// missing face or link, an edge that does not border f, or more than limit steps gives -1.
template <class R, class RT>
int TriangulationT<R, RT>::walkFace(const DCEL_Face* f, DCEL_Edge* start, DCEL_Edge* (&edges)[3], int (&sides)[3],
                                    long limit)
{
    if (!f)
        return -1;
    DCEL_Edge* first = start ? start : f->edge;
    if (!first)
        return -1;
    DCEL_Edge* e = first;
    int n = 0;
    do {
        int side = sideOf(e, f);
        if (side < 0)
            return -1;
        if (n < 3) {
            edges[n] = e;
            sides[n] = side;
        }
        if (++n > limit)
            return -1;
        e = nextInFace(e, side);
        if (!e)
            return -1;
    } while (e != first);
    return n;
}

namespace triangulation_detail {

// Makes f the face on the side of e whose walk reaches `end`, followed by `next`.
template <class Edge, class Vertex, class Face>
void linkCorner(Edge* e, const Vertex* end, Face* f, Edge* next)
{
    // The clockwise walk keeps its face on the right of the direction of travel. Reaching the
    // origin means going against the edge, so the face is on the edge's left and the walk goes on
    // through originNext; reaching the destination means the right face and destinationNext.
    if (e->origin == end) {
        e->leftFace = f;
        e->originNext = next;
    } else {
        e->rightFace = f;
        e->destinationNext = next;
    }
}

// f becomes the triangle whose clockwise walk is e0 (reaching v0), e1 (v1), e2 (v2).
template <class Edge, class Vertex, class Face>
void setTriangle(Face* f, Edge* e0, const Vertex* v0, Edge* e1, const Vertex* v1, Edge* e2, const Vertex* v2)
{
    linkCorner(e0, v0, f, e1);
    linkCorner(e1, v1, f, e2);
    linkCorner(e2, v2, f, e0);
    f->edge = e0;
}

} // namespace triangulation_detail

// ---------------------------------------------------------------------------------------------
// Records

template <class R, class RT>
TriangulationT<R, RT>::TriangulationProcessor::TriangulationProcessor(bool delaunay)
    : delaunay(delaunay)
{
}

template <class R, class RT>
TriangulationT<R, RT>::TriangulationProcessor::~TriangulationProcessor()
{
    clear();
}

// Leaves an empty structure that can be filled again, with the limits umin to vmax and the
// delaunay flag as they were. deleteStrangers is given the list heads, so it must run before they
// are set to null.
template <class R, class RT>
void TriangulationT<R, RT>::TriangulationProcessor::clear()
{
    vertexPool.deleteStrangers(vertexList);
    edgePool.deleteStrangers(edgeList);
    facePool.deleteStrangers(faceList);
    vertexList = nullptr;
    edgeList = nullptr;
    faceList = nullptr;
    borderEdge = nullptr;
    edgeCount = 0;
    vertexPool.reset();
    edgePool.reset();
    facePool.reset();
}

// Puts the record at the head, so a list runs from newest to oldest. A second push of the same
// record would overwrite its next link and could close the list into a cycle.
template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::pushVertex(DCEL_Vertex* vertex) -> DCEL_Vertex*
{
    vertex->next = vertexList;
    vertexList = vertex;
    return vertex;
}

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::pushEdge(DCEL_Edge* edge) -> DCEL_Edge*
{
    edge->next = edgeList;
    edgeList = edge;
    // copyFrom appends edges without this method and has to keep the count itself.
    ++edgeCount;
    return edge;
}

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::pushFace(DCEL_Face* face) -> DCEL_Face*
{
    face->next = faceList;
    faceList = face;
    return face;
}

// Builds the vertex in room taken from the pool, or returns null when there is none. It is on no
// list yet, so the caller must link it. Its id starts at -1, which findBorderCrossings takes as
// not yet numbered.
template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::newVertex(R const& u, R const& v) -> DCEL_Vertex*
{
    void* room = vertexPool.acquire();
    return room ? ::new (room) DCEL_Vertex{nullptr, nullptr, u, v, 0, -1, nullptr} : nullptr;
}

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::newEdge(DCEL_Vertex* origin, DCEL_Vertex* destination)
    -> DCEL_Edge*
{
    void* room = edgePool.acquire();
    return room ? ::new (room)
                      DCEL_Edge{nullptr, origin, destination, nullptr, nullptr, nullptr, nullptr, 0, -1, nullptr}
                : nullptr;
}

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::newFace(int flags) -> DCEL_Face*
{
    void* room = facePool.acquire();
    return room ? ::new (room) DCEL_Face{nullptr, nullptr, flags, nullptr} : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Construction

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::initialize(R const& ulow, R const& vlow, R const& uhigh,
                                                              R const& vhigh, int p)
{
    using namespace triangulation_detail;
    clear();
    // Both sides must have a positive length at precision p; a flat or reversed rectangle is
    // refused with 0, and the structure stays empty.
    if (RT::sign(ulow - uhigh, p) >= 0 || RT::sign(vlow - vhigh, p) >= 0)
        return 0;

    DCEL_Face* F[2] = {newFace(kInside), newFace(kInside)};
    DCEL_Vertex* V[4] = {newVertex(ulow, vlow), newVertex(uhigh, vlow), newVertex(uhigh, vhigh),
                         newVertex(ulow, vhigh)};
    DCEL_Edge* E[5] = {newEdge(V[0], V[1]), newEdge(V[1], V[2]), newEdge(V[2], V[3]), newEdge(V[3], V[0]),
                       newEdge(V[0], V[2])};
    bool complete = true;
    for (auto* f : F)
        complete = complete && f;
    for (auto* v : V)
        complete = complete && v;
    for (auto* e : E)
        complete = complete && e;
    // All eleven records are made before any is linked, so a failure is noticed while the lists
    // are still empty.
    if (!complete) {
        clear();
        return -1;
    }
    for (auto* f : F)
        pushFace(f);
    for (auto* e : E)
        pushEdge(e);
    for (auto* v : V)
        pushVertex(v);

    struct Links {
        int originNext, destinationNext, leftFace, rightFace;
    };
    // The entries are indices into E and F, with -1 for the outside. E[4] is the diagonal from
    // V[0] to V[2], with F[0] on its left and F[1] on its right. The clockwise walk of F[1] is
    // E[4] to V[2], E[1] to V[1], E[0] to V[0]; around the outside the destinationNext links run
    // E[0], E[1], E[2], E[3] and back.
    static constexpr Links links[5] = {{4, 1, 1, -1}, {0, 2, 1, -1}, {4, 3, 0, -1}, {2, 0, 0, -1}, {3, 1, 0, 1}};
    for (int k = 0; k < 5; ++k) {
        E[k]->originNext = E[links[k].originNext];
        E[k]->destinationNext = E[links[k].destinationNext];
        E[k]->leftFace = F[links[k].leftFace];
        E[k]->rightFace = links[k].rightFace < 0 ? nullptr : F[links[k].rightFace];
    }
    // Each vertex needs an edge that touches it as the way into its ring; E[0] and E[2] cover the
    // four corners, and the diagonal borders both faces.
    V[0]->edge = V[1]->edge = E[0];
    V[2]->edge = V[3]->edge = E[2];
    F[0]->edge = F[1]->edge = E[4];

    // Pushing reversed the order, so the search passes E[4], which has two faces, and stops at
    // E[3].
    for (DCEL_Edge* e = edgeList; e; e = e->next)
        if (!e->leftFace || !e->rightFace) {
            borderEdge = e;
            break;
        }
    umin = ulow;
    umax = uhigh;
    vmin = vlow;
    vmax = vhigh;
    return 1;
}

// Makes a twin of every record first and links the twins afterwards, since records point at each
// other in circles. The copy field of a source record leads to its twin, so the source's records
// are written although from is const. A failed allocation leaves this structure empty with zero
// limits and returns false; a source with an empty list passes on only its limits and the delaunay
// flag.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::copyFrom(const TriangulationProcessor& from)
{
    if (&from == this)
        return true;
    clear();
    umin = umax = vmin = vmax = R(0);

    bool ok = true;
    if (from.vertexList && from.edgeList && from.faceList) {
        // Built in the source's order by appending, which is what pushing and then reversing gives.
        DCEL_Vertex** vertexTail = &vertexList;
        for (DCEL_Vertex* v = from.vertexList; v && ok; v = v->next) {
            v->copy = newVertex(v->u, v->v);
            if (v->copy) {
                v->copy->flags = v->flags;
                v->copy->id = v->id;
            }
            ok = v->copy;
            if (ok) {
                *vertexTail = v->copy;
                vertexTail = &v->copy->next;
            }
        }
        DCEL_Edge** edgeTail = &edgeList;
        for (DCEL_Edge* e = from.edgeList; e && ok; e = e->next) {
            e->copy = newEdge(nullptr, nullptr);
            ok = e->copy;
            if (ok) {
                *edgeTail = e->copy;
                edgeTail = &e->copy->next;
                ++edgeCount;
            }
        }
        DCEL_Face** faceTail = &faceList;
        for (DCEL_Face* f = from.faceList; f && ok; f = f->next) {
            f->copy = newFace(f->flags);
            ok = f->copy;
            if (ok) {
                *faceTail = f->copy;
                faceTail = &f->copy->next;
            }
        }
        if (!ok) {
            clear();
            return false;
        }
        // Null links stay null, such as the missing face of an open edge. Every listed record has
        // its new twin by now, so no pointer from an earlier copy is followed.
        auto copyOf = [](auto* record) { return record ? record->copy : nullptr; };
        for (DCEL_Vertex* v = from.vertexList; v; v = v->next)
            v->copy->edge = copyOf(v->edge);
        for (DCEL_Edge* e = from.edgeList; e; e = e->next) {
            DCEL_Edge* c = e->copy;
            c->origin = copyOf(e->origin);
            c->destination = copyOf(e->destination);
            c->originNext = copyOf(e->originNext);
            c->destinationNext = copyOf(e->destinationNext);
            c->leftFace = copyOf(e->leftFace);
            c->rightFace = copyOf(e->rightFace);
            c->flags = e->flags;
            c->id = e->id;
        }
        for (DCEL_Face* f = from.faceList; f; f = f->next)
            f->copy->edge = copyOf(f->edge);
        borderEdge = copyOf(from.borderEdge);
    }
    umin = from.umin;
    umax = from.umax;
    vmin = from.vmin;
    vmax = from.vmax;
    delaunay = from.delaunay;
    return true;
}

} // namespace mk
