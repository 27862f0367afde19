// The triangulation's records and their links: the face walk, creation and release of records,
// the first two triangles over the rectangle and the copy. Included only by triangulation.cpp,
// which instantiates them.
#pragma once

#include <cstdlib>
#include <new>

#include "triangulation/triangulation.h"

namespace mk::triangulation_detail {

// A list of plain entries grown by 32 at a time; a failed growth is reported, never thrown.
template <class T>
class WorkList {
public:
    WorkList() = default;
    WorkList(const WorkList&) = delete;
    WorkList& operator=(const WorkList&) = delete;
    ~WorkList() { std::free(items); }

    bool push(T const& entry)
    {
        if (count >= capacity) {
            void* grown = std::realloc(items, sizeof(T) * static_cast<std::size_t>(capacity + 32));
            if (!grown)
                return false;
            items = static_cast<T*>(grown);
            capacity += 32;
        }
        items[count++] = entry;
        return true;
    }

    // Hands the array to the caller, who frees it with std::free.
    T* release()
    {
        T* array = items;
        items = nullptr;
        count = capacity = 0;
        return array;
    }

    T* items = nullptr;
    int count = 0;
    int capacity = 0;
};

} // namespace mk::triangulation_detail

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

template <class R, class RT>
int TriangulationT<R, RT>::walkFace(const DCEL_Face* f, DCEL_Edge* start, DCEL_Edge* (&edges)[3], int (&sides)[3])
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
        if (++n > kRingLimit)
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

template <class R, class RT>
void TriangulationT<R, RT>::TriangulationProcessor::clear()
{
    while (vertexList) {
        DCEL_Vertex* next = vertexList->next;
        delete vertexList;
        vertexList = next;
    }
    while (edgeList) {
        DCEL_Edge* next = edgeList->next;
        delete edgeList;
        edgeList = next;
    }
    while (faceList) {
        DCEL_Face* next = faceList->next;
        delete faceList;
        faceList = next;
    }
    borderEdge = nullptr;
}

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
    return edge;
}

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::pushFace(DCEL_Face* face) -> DCEL_Face*
{
    face->next = faceList;
    faceList = face;
    return face;
}

namespace triangulation_detail {

template <class Vertex, class R>
Vertex* newVertex(R const& u, R const& v)
{
    return new (std::nothrow) Vertex{nullptr, nullptr, u, v, 0, -1, nullptr};
}

template <class Edge, class Vertex>
Edge* newEdge(Vertex* origin, Vertex* destination)
{
    return new (std::nothrow) Edge{nullptr, origin, destination, nullptr, nullptr, nullptr, nullptr, 0, -1, nullptr};
}

template <class Face>
Face* newFace(int flags)
{
    return new (std::nothrow) Face{nullptr, nullptr, flags, nullptr};
}

} // namespace triangulation_detail

// ---------------------------------------------------------------------------------------------
// Construction

template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::initialize(R const& ulow, R const& vlow, R const& uhigh,
                                                              R const& vhigh, int p)
{
    using namespace triangulation_detail;
    clear();
    if (RT::sign(ulow - uhigh, p) >= 0 || RT::sign(vlow - vhigh, p) >= 0)
        return 0;

    DCEL_Face* F[2] = {newFace<DCEL_Face>(kInside), newFace<DCEL_Face>(kInside)};
    DCEL_Vertex* V[4] = {newVertex<DCEL_Vertex>(ulow, vlow), newVertex<DCEL_Vertex>(uhigh, vlow),
                         newVertex<DCEL_Vertex>(uhigh, vhigh), newVertex<DCEL_Vertex>(ulow, vhigh)};
    DCEL_Edge* E[5] = {newEdge<DCEL_Edge>(V[0], V[1]), newEdge<DCEL_Edge>(V[1], V[2]), newEdge<DCEL_Edge>(V[2], V[3]),
                       newEdge<DCEL_Edge>(V[3], V[0]), newEdge<DCEL_Edge>(V[0], V[2])};
    bool complete = true;
    for (auto* f : F)
        complete = complete && f;
    for (auto* v : V)
        complete = complete && v;
    for (auto* e : E)
        complete = complete && e;
    if (!complete) {
        for (auto* f : F)
            delete f;
        for (auto* v : V)
            delete v;
        for (auto* e : E)
            delete e;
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
    static constexpr Links links[5] = {{4, 1, 1, -1}, {0, 2, 1, -1}, {4, 3, 0, -1}, {2, 0, 0, -1}, {3, 1, 0, 1}};
    for (int k = 0; k < 5; ++k) {
        E[k]->originNext = E[links[k].originNext];
        E[k]->destinationNext = E[links[k].destinationNext];
        E[k]->leftFace = F[links[k].leftFace];
        E[k]->rightFace = links[k].rightFace < 0 ? nullptr : F[links[k].rightFace];
    }
    V[0]->edge = V[1]->edge = E[0];
    V[2]->edge = V[3]->edge = E[2];
    F[0]->edge = F[1]->edge = E[4];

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
            v->copy = new (std::nothrow) DCEL_Vertex{nullptr, nullptr, v->u, v->v, v->flags, v->id, nullptr};
            ok = v->copy;
            if (ok) {
                *vertexTail = v->copy;
                vertexTail = &v->copy->next;
            }
        }
        DCEL_Edge** edgeTail = &edgeList;
        for (DCEL_Edge* e = from.edgeList; e && ok; e = e->next) {
            e->copy = new (std::nothrow) DCEL_Edge{};
            ok = e->copy;
            if (ok) {
                *edgeTail = e->copy;
                edgeTail = &e->copy->next;
            }
        }
        DCEL_Face** faceTail = &faceList;
        for (DCEL_Face* f = from.faceList; f && ok; f = f->next) {
            f->copy = new (std::nothrow) DCEL_Face{nullptr, nullptr, f->flags, nullptr};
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
