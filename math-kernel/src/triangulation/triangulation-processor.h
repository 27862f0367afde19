// The triangulation's predicates, construction, insertions and read-out; the cuts and floods
// are in triangulation-regions.h. Included only by triangulation.cpp, which instantiates them.
#pragma once

#include <cstdlib>
#include <new>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "curves/segment-processor.h"
#include "triangulation/triangulation.h"

namespace mk::triangulation_detail {

// out := norm(to − from); a difference of zero length stays as it is.
template <class R>
void unitDifference(R const* from, R const* to, R* out, int p)
{
    // Left at its raw length, a difference too short to normalise is below the tolerance itself,
    // so its cross with a unit vector reads as sign 0.
    out[0] = to[0] - from[0];
    out[1] = to[1] - from[1];
    BasicLinearAlgebraT<R>::normalize(2, out, 1, p);
}

// For unit vectors this is the sine of the angle from a to b, positive when b lies
// counterclockwise of a: a = (1, 0) and b = (0, 1) give 1·1 − 0·0 = 1.
template <class R>
R cross2(R const* a, R const* b)
{
    return a[0] * b[1] - b[0] * a[1];
}

// cross(norm(a − origin), norm(b − origin)): its sign tells on which side of origin→a b lies.
template <class R>
R crossAbout(R const* origin, R const* a, R const* b, int p)
{
    // Both arms are normalised so that the tolerance 2^−p bounds an angle rather than an area;
    // without that, the same sign test would turn stricter or looser with the distance of the
    // points.
    R da[2];
    R db[2];
    unitDifference(origin, a, da, p);
    unitDifference(origin, b, db, p);
    return cross2(da, db);
}

// A list of plain entries grown by 32 at a time; a failed growth is reported, never thrown.
template <class T>
class WorkList {
public:
    WorkList() = default;
    // The destructor frees items, so a copied list would free the same array twice.
    WorkList(const WorkList&) = delete;
    WorkList& operator=(const WorkList&) = delete;
    ~WorkList() { std::free(items); }

    // Appends a copy of entry and returns false when memory runs out. The entry must not refer
    // into this list's own array, because growth can move that array before the copy is taken.
    bool push(T const& entry)
    {
        if (count >= capacity) {
            // realloc of the initial null pointer acts as malloc. It moves entries as raw bytes,
            // so T must be trivially copyable. On failure the old block stays valid, still held by
            // items, and the destructor frees it.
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
        // The list is empty again afterwards, so its destructor frees nothing and it may be
        // reused. The count is reset too, so a caller that needs it must read it before this call.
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
// Predicates

template <class R, class RT>
int TriangulationT<R, RT>::P2_vector(R const* a, R const* b, R* out)
{
    out[0] = b[0] - a[0];
    out[1] = b[1] - a[1];
    return 1;
}

// Returns 1 when x lies strictly inside the circle through a, b, c, 0 when it lies on or outside
// it, −1 for a null point and −2 when x coincides with a corner. The corners must run clockwise.
// With x = (0, 0) and a = (1, 0), b = (−1, −1), c = (0, 1) the unscaled determinant is −4, so the
// answer is 1; the counterclockwise order gives +4 and 0.
template <class R, class RT>
int TriangulationT<R, RT>::P2_isPointInCCT(R const* x, R const* a, R const* b, R const* c, int p)
{
    if (!x || !a || !b || !c)
        return -1;
    R rows[3][3];
    R const* corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        R const* y = corners[k];
        rows[k][0] = y[0] - x[0];
        rows[k][1] = y[1] - x[1];
        // This is |y|² − |x|², the corner's height above x once both are lifted onto a paraboloid.
        // Written as sum times difference, it loses fewer digits to cancellation when x and y are
        // close together.
        rows[k][2] = (y[0] + x[0]) * (y[0] - x[0]) + (y[1] + x[1]) * (y[1] - x[1]);
        if (!BasicLinearAlgebraT<R>::normalize(3, rows[k], 1, p))
            return -2;
    }
    R const* A = rows[0];
    R const* B = rows[1];
    R const* C = rows[2];
    // The triple product of the rows, expanded along C. Scaling the rows to unit length changes
    // its size but not its sign.
    R det = (A[0] * B[1] - A[1] * B[0]) * C[2] + (A[1] * B[2] - A[2] * B[1]) * C[0] +
            (A[2] * B[0] - A[0] * B[2]) * C[1];
    // The rows are unit vectors, so twice the precision separates a point on the circle.
    return RT::sign(det, 2 * p) < 0 ? 1 : 0;
}

// Tests the infinite line through p1 and p2 against the segment a–b. The result is 1 when they
// meet, 0 when both ends lie strictly on one side and −1 for a null point. In flags, bit 1 says
// that a is on the line and bit 2 that b is; out is written only when the result is 1 and flags is
// not 3.
template <class R, class RT>
int TriangulationT<R, RT>::P2_lineSegmentIntersect(R const* p1, R const* p2, R const* a, R const* b, int* flags,
                                                   R* out, int p)
{
    using namespace triangulation_detail;
    if (flags)
        *flags = 0;
    if (!p1 || !p2 || !a || !b)
        return -1;
    R d[2];
    // When p1 and p2 coincide within the tolerance, d stays too short for either cross to count,
    // both ends read as on the line and the result is 1 with flags 3.
    unitDifference(p1, p2, d, p);
    R da[2];
    R db[2];
    unitDifference(p1, a, da, p);
    unitDifference(p1, b, db, p);
    int sideA = RT::sign(cross2(d, da), p);
    int sideB = RT::sign(cross2(d, db), p);
    // The product is 1 only for two ends strictly on the same side; a zero, meaning an end on the
    // line, goes on as a meeting.
    if (sideA * sideB == 1)
        return 0;
    int onLine = (sideA == 0 ? 1 : 0) | (sideB == 0 ? 2 : 0);
    if (flags)
        *flags = onLine;
    // With both ends on the line the divisor vanishes and no point is defined.
    if (out && onLine != 3) {
        // n is normal to the line and t the fraction of a–b at which the line is met. For p1 = (0,
        // 0), p2 = (2, 0), a = (1, −1), b = (1, 3): n = (0, 2), t = 2·1 / (2·4) = 0.25 and out =
        // (1, 0).
        R n[2] = {-(p2[1] - p1[1]), p2[0] - p1[0]};
        R t = (n[0] * (p1[0] - a[0]) + n[1] * (p1[1] - a[1])) / (n[0] * (b[0] - a[0]) + n[1] * (b[1] - a[1]));
        out[0] = a[0] + t * (b[0] - a[0]);
        out[1] = a[1] + t * (b[1] - a[1]);
    }
    return 1;
}

// Two segments meet when each one's ends are not strictly on one side of the other's line. This
// method checks p1 and p2 against the line a–b and leaves the opposite check, the flags and the
// point to P2_lineSegmentIntersect. The flags therefore speak of a and b only: p1 or p2 touching
// a–b is not reported there.
template <class R, class RT>
int TriangulationT<R, RT>::P2_segmentsIntersect(R const* p1, R const* p2, R const* a, R const* b, int* flags, R* out,
                                                int p)
{
    using namespace triangulation_detail;
    if (flags)
        *flags = 0;
    if (!p1 || !p2 || !a || !b)
        return -1;
    R e[2];
    unitDifference(a, b, e, p);
    R d1[2];
    R d2[2];
    unitDifference(a, p1, d1, p);
    unitDifference(a, p2, d2, p);
    if (RT::sign(cross2(e, d1), p) * RT::sign(cross2(e, d2), p) == 1)
        return 0;
    return P2_lineSegmentIntersect(p1, p2, a, b, flags, out, p);
}

// ---------------------------------------------------------------------------------------------
// Links

template <class R, class RT>
int TriangulationT<R, RT>::sideOf(const DCEL_Edge* e, const DCEL_Face* f)
{
    // Side 0 is the left face and side 1 the right; these numbers select the links in the walks.
    // The left is tested first, so it wins if both sides hold the same face.
    if (e->leftFace == f)
        return 0;
    if (e->rightFace == f)
        return 1;
    return -1;
}

// Follows the ring of f from start, or from the face's own edge when start is null, and returns
// its length, or −1 when the links are broken. Callers compare the result with 3, and only then
// are all entries of edges and sides filled. Passing start puts that edge at index 0, which
// splitEdge and flipEdge rely on.
template <class R, class RT>
int TriangulationT<R, RT>::walkFace(const DCEL_Face* f, DCEL_Edge* start, DCEL_Edge* (&edges)[3], int (&sides)[3])
{
    // A null face must stop here, because sideOf would match it with the empty side of a border
    // edge.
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
        // Longer rings are still counted to their end, so a face that is not a triangle is
        // reported by its length and does not overrun the arrays.
        if (n < 3) {
            edges[n] = e;
            sides[n] = side;
        }
        // Damaged links can enter a loop that never comes back to the first edge; the limit ends
        // such a walk.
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
    // A left face is walked towards the origin of its edges and a right face towards the
    // destination, so the vertex reached decides both the side and the link to set. Here end must
    // be one of the edge's two ends, since anything but the origin is taken as the destination.
    // The other side of e keeps its links.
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
    // The three links close the ring e0 → e1 → e2 → e0. Vertex records are not touched, so a
    // caller that moves an edge away from a vertex must repair that vertex's edge itself.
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

// Deletes every record through the three lists, which own them; the links between records play no
// part. The bounds and the delaunay setting are kept, and a second call finds empty lists and does
// nothing.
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
    // It pointed into the edges just deleted.
    borderEdge = nullptr;
}

// From here on the list owns the record. New records go to the front, so a loop already running
// along the list does not meet them.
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

// Returns null when memory runs out instead of throwing. The caller owns the record until it is
// pushed, and −1 means that no id has been given.
template <class Vertex, class R>
Vertex* newVertex(R const& u, R const& v)
{
    return new (std::nothrow) Vertex{nullptr, nullptr, u, v, 0, -1, nullptr};
}

// Ends are set but links and faces are null, so the edge takes no part in a walk until it is
// linked. The id −1 is what setEdgeFlags accepts as still free.
template <class Edge, class Vertex>
Edge* newEdge(Vertex* origin, Vertex* destination)
{
    return new (std::nothrow) Edge{nullptr, origin, destination, nullptr, nullptr, nullptr, nullptr, 0, -1, nullptr};
}

// The flags are passed in so that a split can give the new face those of the face it came from.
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
    // The previous triangulation is dropped before the bounds are checked, so a result of 0 or −1
    // leaves this object empty.
    clear();
    // Each side must exceed the tolerance, as a thinner rectangle would give triangles whose
    // orientation reads as zero.
    if (RT::sign(ulow - uhigh, p) >= 0 || RT::sign(vlow - vhigh, p) >= 0)
        return 0;

    // The rectangle is cut along the diagonal V0–V2, with F[0] above it and F[1] below. All eleven
    // records are allocated before any is pushed, so a failure can delete them here without
    // touching the lists; deleting the null ones does nothing.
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
    // Indices into E and F, with −1 for the outside. F[1] is walked E0 → E4 → E1 and F[0] E4 → E3
    // → E2. The destinationNext entries of the rim edges, 0 → 1 → 2 → 3 → 0, link the outside as a
    // ring as well, so that turning around a corner vertex does not stop at the rim.
    static constexpr Links links[5] = {{4, 1, 1, -1}, {0, 2, 1, -1}, {4, 3, 0, -1}, {2, 0, 0, -1}, {3, 1, 0, 1}};
    for (int k = 0; k < 5; ++k) {
        E[k]->originNext = E[links[k].originNext];
        E[k]->destinationNext = E[links[k].destinationNext];
        E[k]->leftFace = F[links[k].leftFace];
        E[k]->rightFace = links[k].rightFace < 0 ? nullptr : F[links[k].rightFace];
    }
    // Every vertex needs one edge that ends at it as the starting point for turning around it.
    V[0]->edge = V[1]->edge = E[0];
    V[2]->edge = V[3]->edge = E[2];
    F[0]->edge = F[1]->edge = E[4];

    // Pushing to the front has reversed the order, so the diagonal E4 comes first, has two faces
    // and is skipped; E3 becomes the border edge.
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

// Copies in two passes: the first makes a record for each source record and notes it in the
// source's copy field, the second translates each link through that field. The source is therefore
// written to although it is const, and two copies from it must not run at once. Returns false,
// leaving this object empty, when memory runs out.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::copyFrom(const TriangulationProcessor& from)
{
    // Clearing first would destroy the source when an object is copied onto itself.
    if (&from == this)
        return true;
    clear();
    umin = umax = vmin = vmax = R(0);

    bool ok = true;
    // A source lacking any of the three lists is copied as empty: only its bounds and its delaunay
    // setting are taken over, and the result is still true.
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
        // Each copy was chained into this object's lists as soon as it was made, so clear reaches
        // all of them. The links have not been translated yet, but clear does not follow them.
        if (!ok) {
            clear();
            return false;
        }
        // Null links stay null. Any other link must lead to a record in the source's lists,
        // because only those had their copy field set above.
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

// ---------------------------------------------------------------------------------------------
// Point location and vertex insertion

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::locatePoint(R u, R v, int p) const -> PointLocation
{
    using namespace triangulation_detail;
    // Walks from face to face towards the point, starting at the newest face. In each triangle it
    // takes the sine of the angle under which the point sees each side. A side with a positive
    // sign has the point beyond it, and the walk crosses there. It ends in a face, on an edge, at
    // a vertex, or outside once it crosses the rim.
    PointLocation where{PointLocation::kOutside, nullptr, nullptr, nullptr};
    const R P[2] = {u, v};
    DCEL_Face* f = faceList;
    for (int examined = 0; f; ++examined) {
        // Rounding or bad links could send the walk round in circles; at the limit it reports a
        // failure rather than claiming that the point is outside.
        if (examined >= kLocationLimit) {
            where.kind = PointLocation::kFailed;
            return where;
        }
        DCEL_Edge* e[3];
        int s[3];
        if (walkFace(f, nullptr, e, s) != 3) {
            where.kind = PointLocation::kFailed;
            return where;
        }
        R cross[3];
        int sigma[3];
        int m = 0;
        for (int k = 0; k < 3; ++k) {
            DCEL_Vertex* A = walkStart(e[k], s[k]);
            DCEL_Vertex* B = walkEnd(e[k], s[k]);
            if (!A || !B) {
                where.kind = PointLocation::kFailed;
                return where;
            }
            const R a[2] = {A->u, A->v};
            const R b[2] = {B->u, B->v};
            cross[k] = crossAbout(P, a, b, p);
            // Sides run clockwise, so a negative sign puts the point on the triangle's side of
            // this one. For the side (0, 0) → (0, 2) the point (−1, 1) sees (1, −1) and (1, 1),
            // whose normalised cross is +1: it lies beyond. Zero means on the side's line or at
            // one of its ends.
            sigma[k] = RT::sign(cross[k], p);
            // m counts the sides that do not have the point strictly on their inner hand: none
            // means inside, one means on or beyond that side, two means near or beyond a corner.
            // Three cannot arise in a sound triangle and is a failure.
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
            // n is the one side the point is properly inside of; i and j follow it in walk order,
            // so they meet at the end of i.
            int n = sigma[0] < 0 ? 0 : sigma[1] < 0 ? 1 : 2;
            int i = (n + 1) % 3;
            int j = (n + 2) % 3;
            if (sigma[i] > 0 && sigma[j] > 0) {
                // The point is beyond both sides and either would lead towards it; the one with
                // the larger sine is taken.
                across = cross[j] > cross[i] ? e[j] : e[i];
            } else if (sigma[i] > 0) {
                across = e[i];
            } else if (sigma[j] > 0) {
                across = e[j];
            } else {
                // On both lines at once, so the point is their common corner. The check that j
                // really ends there catches a ring whose links do not fit together.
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
            return where;
        }
        // Crossing a rim edge gives null, which ends the loop with the kind still set to outside.
        f = otherFace(across, f);
    }
    return where;
}

// Returns 1 with the vertex at (u, v) in out, 0 when the point is outside the rectangle and a
// negative code on failure. A point within the tolerance of an existing vertex gets that vertex,
// and nothing is added. Otherwise the face or edge found is split.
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
    // The new vertex counts as inserted however far legalise gets, since that method reports
    // nothing back.
    if (delaunay)
        legalise(vertex, p);
    return 1;
}

// Replaces f by three triangles around a new vertex: f itself is kept as the one at A–B, while g
// and h take the other two sides and copy its flags. The point must lie strictly inside f, as
// locatePoint reports it; on a side, one of the triangles would have no area.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::splitFace(DCEL_Face* f, R const& u, R const& v, DCEL_Vertex** out)
{
    using namespace triangulation_detail;
    if (!f)
        return -10;
    DCEL_Edge* e[3];
    int s[3];
    if (walkFace(f, nullptr, e, s) != 3)
        return -11;
    // In walk order e[0] reaches A, e[1] runs from A to B and e[2] from B to C.
    DCEL_Vertex* A = walkEnd(e[0], s[0]);
    DCEL_Vertex* B = walkEnd(e[1], s[1]);
    DCEL_Vertex* C = walkEnd(e[2], s[2]);
    if (!A || !B || !C)
        return -12;

    // Everything is allocated before any link changes, so running out of memory leaves the
    // triangulation as it was.
    DCEL_Vertex* P = newVertex<DCEL_Vertex>(u, v);
    DCEL_Edge* a = newEdge<DCEL_Edge>(P, A);
    DCEL_Edge* b = newEdge<DCEL_Edge>(P, B);
    DCEL_Edge* c = newEdge<DCEL_Edge>(P, C);
    DCEL_Face* g = newFace<DCEL_Face>(f->flags);
    DCEL_Face* h = newFace<DCEL_Face>(f->flags);
    if (!P || !a || !b || !c || !g || !h) {
        delete P;
        delete a;
        delete b;
        delete c;
        delete g;
        delete h;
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
    // This takes e[2] over from f, whose own ring has just been closed without it. The outer
    // corners need no new edge, as none of their edges has moved.
    setTriangle(g, e[2], C, c, P, b, B);
    setTriangle(h, e[0], A, a, P, c, C);
    P->edge = a;
    *out = P;
    return 1;
}

// Cuts e at a new vertex P: e keeps the half O–P, a new edge n becomes P–D, and the triangle on
// each existing side is cut in two by an edge from P to its far corner. On the rim only one side
// exists, and on the other the ring of the outside is mended by hand.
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
        // Starting the walk at e fixes the indices: le[1] leads from O to X and le[2] from X to D.
        if (walkFace(L, e, le, ls) != 3)
            return -21;
        X = walkEnd(le[1], ls[1]);
        if (!X)
            return -23;
    }
    if (Rt) {
        if (walkFace(Rt, e, re, rs) != 3)
            return -21;
        Y = walkEnd(re[1], rs[1]);
        if (!Y)
            return -23;
    }
    // On the rectangle's side the edge that turns into e around D across the outside must turn
    // into the new half of e instead.
    DCEL_Edge* beforeAtD = nullptr;
    // Only an edge with the outside on its left needs this search, because the link into it at D
    // belongs to another edge. With the outside on the right, that link belongs to e itself.
    if (!L) {
        DCEL_Edge* turn = e;
        for (int steps = 0;; ++steps) {
            DCEL_Edge* next = nextAround(turn, D);
            if (!next || steps >= kRingLimit)
                return -24;
            if (next == e)
                break;
            turn = next;
        }
        beforeAtD = turn;
    }

    DCEL_Vertex* P = newVertex<DCEL_Vertex>(u, v);
    DCEL_Edge* n = newEdge<DCEL_Edge>(P, D);
    DCEL_Edge* x = L ? newEdge<DCEL_Edge>(P, X) : nullptr;
    DCEL_Edge* y = Rt ? newEdge<DCEL_Edge>(P, Y) : nullptr;
    DCEL_Face* L2 = L ? newFace<DCEL_Face>(L->flags) : nullptr;
    DCEL_Face* R2 = Rt ? newFace<DCEL_Face>(Rt->flags) : nullptr;
    // Edges and faces for a missing side are null on purpose, so their absence counts as a failure
    // only where that side exists.
    if (!P || !n || (L && (!x || !L2)) || (Rt && (!y || !R2))) {
        delete P;
        delete n;
        delete x;
        delete y;
        delete L2;
        delete R2;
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

    // Both halves keep the flags and the id, so a constrained edge stays constrained along its
    // whole length.
    n->flags = e->flags;
    n->id = e->id;
    // Saved before the links at this end are rewritten; on a right-hand rim it becomes the
    // successor of n at D.
    DCEL_Edge* outsideAtD = e->destinationNext;
    e->destination = P;
    if (L) {
        // L keeps the half at O and L2 takes the half at D, with x between them: it reaches P in L
        // and X in L2.
        setTriangle(L, e, O, le[1], X, x, P);
        setTriangle(L2, n, P, x, X, le[2], D);
    } else {
        // Walked along the outside on the left, n comes before e, so the ring now runs from the
        // edge found above to n and on to e.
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
        // On the right the outside is walked the other way: e, then n, then what followed e
        // before.
        e->destinationNext = n;
        n->destinationNext = outsideAtD;
    }
    P->edge = e;
    // e no longer ends at D, so it cannot remain the edge from which turns around D begin. At O
    // nothing changes.
    if (D->edge == e)
        D->edge = n;
    *out = P;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Flips and legalisation

template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::quadrilateral(const DCEL_Edge* c, DCEL_Vertex*& C,
                                                                   DCEL_Vertex*& D)
{
    // C is the far corner of the left triangle and D that of the right, each read off the edge
    // that follows c in its face. At a rim edge one of these links runs along the outside, so
    // callers check that both faces exist first.
    if (!c->originNext || !c->destinationNext)
        return false;
    C = otherEnd(c->originNext, c->origin);
    D = otherEnd(c->destinationNext, c->destination);
    return C && D;
}

// True when C–D passes strictly between A and B as seen from C, so that it can replace A–B as
// diagonal. With A = (0, 0), B = (2, 0), C = (1, 1), the corner D = (1, −1) qualifies, while D =
// (3, −1) lies on the line C–B, gives a zero sign and is refused: the flip would leave a triangle
// without area.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::diagonalsCross(const DCEL_Vertex* A, const DCEL_Vertex* B,
                                                                    const DCEL_Vertex* C, const DCEL_Vertex* D, int p)
{
    using namespace triangulation_detail;
    const R a[2] = {A->u, A->v};
    const R b[2] = {B->u, B->v};
    const R c[2] = {C->u, C->v};
    const R d[2] = {D->u, D->v};
    return RT::sign(crossAbout(c, a, d, p), p) == 1 && RT::sign(crossAbout(c, d, b, p), p) == 1;
}

// An edge may be flipped when it has two faces, carries no constraint, has crossing diagonals and
// C lies inside the circle through the other triangle. The order matters: quadrilateral needs both
// faces, and the circle test needs its corners clockwise, as A, B, D are.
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
    // Only a point strictly inside counts. Four corners on one circle, as in a square, leave the
    // edge alone, so it is not flipped back and forth.
    return P2_isPointInCCT(x, a, b, d, p) == 1;
}

// Turns the diagonal A–B of two triangles into C–D, reusing the edge and both faces, so pointers
// to them stay valid and c keeps its flags and id. It does not look at the geometry; the caller
// must have had diagonalsCross confirm the flip. Each false return comes before the first change.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::flipEdge(DCEL_Edge* c)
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
    if (walkFace(L, c, le, ls) != 3 || walkFace(Rt, c, re, rs) != 3)
        return false;
    DCEL_Vertex* A = c->origin;
    DCEL_Vertex* B = c->destination;
    DCEL_Vertex* C = walkEnd(le[1], ls[1]);
    DCEL_Vertex* D = walkEnd(re[1], rs[1]);
    if (!C || !D)
        return false;
    c->origin = C;
    c->destination = D;
    // L now lies around A and Rt around B. Because c is walked towards D in L, L ends up on its
    // right and Rt on its left, the reverse of before.
    setTriangle(L, le[1], C, c, D, re[2], A);
    setTriangle(Rt, re[1], D, c, C, le[2], B);
    // A and B may have used c as their edge, and it no longer touches them. The two edges set here
    // still do.
    A->edge = le[1];
    B->edge = re[1];
    L->edge = c;
    Rt->edge = c;
    return true;
}

// Restores the circle condition around a new vertex: edges that fail it go on a stack, and each
// flip puts the outer edges of its quadrilateral to the test again. It returns early on missing
// memory or broken links; each flip is completed before the next begins, so the triangles then
// stand as the last flip left them.
template <class R, class RT>
void TriangulationT<R, RT>::TriangulationProcessor::legalise(DCEL_Vertex* vertex, int p)
{
    using namespace triangulation_detail;
    WorkList<DCEL_Edge*> stack;
    // False only when memory runs out; an edge that needs no flip is simply passed over with true.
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
        // The edge across the face from the vertex. Its quadrilateral has the new vertex as a
        // corner, so the insertion may have broken its circle condition.
        DCEL_Edge* opposite = e->origin == vertex ? e->destinationNext : e->originNext;
        if (!opposite || steps >= kRingLimit)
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
        // An edge may have been pushed more than once. The first entry popped clears the mark, and
        // a later one without a mark is skipped; otherwise it would flip the edge back.
        if (!(c->flags & kQueuedForLegalisation))
            continue;
        c->flags &= ~kQueuedForLegalisation;
        if (!flipEdge(c))
            return;
        DCEL_Edge* le[3];
        int ls[3];
        DCEL_Edge* re[3];
        int rs[3];
        // The flip swapped the faces of c, so le holds the ring of what was its left face; for the
        // loop below only the four outer edges matter.
        if (walkFace(c->rightFace, c, le, ls) != 3 || walkFace(c->leftFace, c, re, rs) != 3)
            return;
        // These four edges have a new triangle on one side, so an earlier verdict on them no
        // longer holds. The edge flipped just before this one is left out.
        for (DCEL_Edge* q : {le[1], le[2], re[1], re[2]})
            if (q != lastFlipped && !consider(q))
                return;
        lastFlipped = c;
    }
}

// ---------------------------------------------------------------------------------------------
// Constrained edges

template <class R, class RT>
auto TriangulationT<R, RT>::TriangulationProcessor::findEdge(DCEL_Vertex* a, DCEL_Vertex* b) -> DCEL_Edge*
{
    DCEL_Edge* first = a->edge;
    DCEL_Edge* e = first;
    for (int steps = 0; e && steps < kRingLimit; ++steps) {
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
    // Flags are only added, so an edge that serves two constraints keeps both. The id is given
    // once: an edge with id 7 stays 7 when 9 is offered, and a negative id is ignored.
    e->flags |= flags;
    if (id >= 0 && e->id == -1)
        e->id = id;
    if (out)
        *out = e;
    return 1;
}

// Lists in order from a to b what the segment meets on its way: vertices it runs through and edges
// it crosses, without a and b themselves. It alternates between two steps: at a vertex it looks
// for the facing edge through which the line leaves, then it goes from triangle to triangle until
// it hits another vertex or reaches b. Returns 1 and hands over the list, to be freed with
// std::free; on other results nothing is handed over.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::getOverlappedElements(DCEL_Vertex* a, DCEL_Vertex* b, int* count,
                                                                         overlapElementInfo** list, int p)
{
    using namespace triangulation_detail;
    if (count)
        *count = 0;
    // A list already present would be overwritten and lost, so *list must be null on entry.
    if (list && *list)
        return -99;
    if (!a || !b || !count || !list)
        return 0;
    if (a == b)
        return -1;

    const R A[2] = {a->u, a->v};
    const R B[2] = {b->u, b->v};
    R direction[2];
    unitDifference(A, B, direction, p);

    WorkList<overlapElementInfo> found;
    auto append = [&](int kind, void* element) {
        if (!found.push(overlapElementInfo{kind, element}))
            return -4;
        // Looking for repeats is done only once per kGrowth entries, which keeps the cost low and
        // still catches a walk that goes round in circles.
        if (found.count % kGrowth == 0) {
            const overlapElementInfo& last = found.items[found.count - 1];
            for (int i = 0; i + 1 < found.count; ++i)
                if (found.items[i].element == last.element)
                    return -98;
        }
        return found.count > kSegmentLimit ? -99 : 1;
    };
    // An empty result is possible, when b is reached before anything has been noted.
    auto finish = [&] {
        *count = found.count;
        *list = found.release();
        return 1;
    };
    auto hasEnd = [](const DCEL_Edge* e, const DCEL_Vertex* x) { return e->origin == x || e->destination == x; };

    DCEL_Vertex* x = a;
    for (;;) {
        // The edges facing x across the faces around it.
        WorkList<DCEL_Edge*> facing;
        DCEL_Edge* first = x->edge;
        if (!first)
            return -2;
        DCEL_Edge* e = first;
        for (int steps = 0; steps < kRingLimit; ++steps) {
            DCEL_Face* clockwiseFace = e->origin == x ? e->rightFace : e->leftFace;
            DCEL_Edge* opposite = e->origin == x ? e->destinationNext : e->originNext;
            // Where the outside lies on this side, the link follows the rim and not a triangle, so
            // that edge is not one facing x.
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
            // The whole segment a–b is tested and not just the part from x on, so edges already
            // behind x can answer too; the direction test below sorts them out.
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
            R toward[2];
            unitDifference(X, M, toward, p);
            // Positive only when the meeting point lies ahead of x in the direction of b. Without
            // it the walk could turn back at an intermediate vertex.
            if (RT::sign(direction[0] * toward[0] + direction[1] * toward[1], p) > 0)
                o = candidate;
        }
        // The loop stops at the edge it picks, so flags still describes o here. An edge lying
        // along the line gives no way onwards and is a failure.
        if (!o || flags == 3)
            return -2;

        // The line leaves through an end of the facing edge, so it runs along the edge from x to
        // that vertex w. The walk starts again from w, or is finished if w is b.
        if (flags == 1 || flags == 2) {
            DCEL_Vertex* w = flags == 1 ? o->origin : o->destination;
            if (!findEdge(x, w))
                return -3;
            if (w == b)
                return finish();
            int appended = append(overlapElementInfo::kVertex, w);
            if (appended != 1)
                return appended;
            x = w;
            continue;
        }

        // Finds on which side of o the vertex x lies, and so the triangle the line is coming from.
        // The edge after o in its left face is reached through originNext, the one in its right
        // face through destinationNext.
        DCEL_Face* f = nullptr;
        if (o->originNext && hasEnd(o->originNext, x))
            f = o->leftFace;
        else if (o->destinationNext && hasEnd(o->destinationNext, x))
            f = o->rightFace;
        else
            return -2;

        DCEL_Vertex* restart = nullptr;
        DCEL_Edge* crossing = o;
        while (!restart) {
            // An edge that ends at b is not crossed by the segment but only touched there, so the
            // walk is over before it is listed.
            if (hasEnd(crossing, b))
                return finish();
            int appended = append(overlapElementInfo::kEdge, crossing);
            if (appended != 1)
                return appended;
            if (crossing->leftFace != f && crossing->rightFace != f)
                return -5;
            DCEL_Face* g = otherFace(crossing, f);
            // No triangle beyond the crossing means that the line has left the rectangle before
            // reaching b.
            if (!g)
                return -9;
            int side = sideOf(crossing, g);
            DCEL_Edge* next = nullptr;
            DCEL_Edge* ge = nextInFace(crossing, side);
            for (int steps = 0; !next && !restart; ++steps) {
                if (!ge || steps >= kRingLimit)
                    return -9;
                // Back at the edge of entry without having found a way out of the triangle.
                if (ge == crossing)
                    return -10;
                side = sideOf(ge, g);
                if (side < 0 || !ge->origin || !ge->destination)
                    return -9;
                if (hasEnd(ge, b))
                    return finish();
                const R go[2] = {ge->origin->u, ge->origin->v};
                const R gd[2] = {ge->destination->u, ge->destination->v};
                int meet = P2_segmentsIntersect(A, B, go, gd, &flags, static_cast<R*>(nullptr), p);
                if (meet == 1) {
                    // With neither end on the line the edge is properly crossed and leads into the
                    // next triangle. With one end on it the line passes through that vertex, and
                    // the search around a vertex takes over from there.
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

// Makes a–b an edge or a chain of edges carrying flags and id, and returns 1 or a code other than
// 1 on failure. An existing edge is only marked. If nothing but free edges lie in between they are
// flipped away; otherwise the segment is cut at the first vertex or constrained edge it meets, and
// both parts are inserted by recursion. Parts already inserted stay when a later one fails.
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
    // Every cut goes one level deeper, so the limit bounds the recursion when crossings keep
    // producing new points.
    if (depth > kSplitDepthLimit)
        return -999;
    if (DCEL_Edge* existing = findEdge(a, b))
        return setEdgeFlags(existing, flags, id, out);

    int count = 0;
    overlapElementInfo* list = nullptr;
    if (getOverlappedElements(a, b, &count, &list, p) != 1) {
        std::free(list);
        return -3;
    }
    // Frees the list on each of the returns below, including those after the recursive calls.
    struct ListOwner {
        overlapElementInfo*& list;
        ~ListOwner() { std::free(list); }
    } owner{list};
    if (count < 0)
        return -4;
    // With no edge a–b found, something must lie between the two; an empty list contradicts that.
    if (count == 0)
        return -6;
    if (!list)
        return -5;

    // The list runs from a to b, so the first vertex or constrained edge is the one nearest to a
    // along the walk. Free edges before it are passed over; the recursion on a–w deals with them.
    DCEL_Vertex* w = nullptr;
    DCEL_Edge* blocking = nullptr;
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
    // flipAcross returns 1 only after findEdge has found a–b, so the edge handed to setEdgeFlags
    // here is not null.
    if (!w && !blocking) {
        int flipped = flipAcross(a, b, list, count, p);
        return flipped == 1 ? setEdgeFlags(findEdge(a, b), flags, id, out) : flipped;
    }

    if (blocking) {
        // A constrained edge must not be flipped, so the two share a vertex at their crossing.
        // Insertion at precision 3p/4, for example 30 for p = 40, lets the computed point be
        // recognised as lying on the blocking edge, which splitEdge then cuts with its flags kept
        // on both halves.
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
    // Cutting at an end would hand the recursion the same segment again.
    if (w == a || w == b)
        return -13;
    int first = insertEdge(a, w, flags, id, nullptr, depth + 1, p);
    if (first != 1)
        return first;
    // Only this last part is reported through out, so after a cut the caller gets the edge that
    // ends at b, not the whole chain.
    return insertEdge(w, b, flags, id, out, depth + 1, p);
}

// Flips the listed edges until none crosses a–b, which then is an edge itself. An edge whose
// quadrilateral is not convex has to wait until flips around it change its shape, so the work list
// is gone through in passes. The list may hold edges only; the cuts in insertEdge see to that.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::flipAcross(DCEL_Vertex* a, DCEL_Vertex* b,
                                                              overlapElementInfo* list, int count, int p)
{
    using namespace triangulation_detail;
    const R A[2] = {a->u, a->v};
    const R B[2] = {b->u, b->v};
    WorkList<DCEL_Edge*> work;
    // The marks live in the edges and outlast this call, so they are cleared on every way out.
    // Emptied slots hold null and are skipped.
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
            if (!diagonalsCross(e->origin, e->destination, C, D, p))
                continue;
            // The slot is emptied before the flip; if the edge still crosses a–b afterwards, it is
            // appended again below.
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
            if (walkFace(e->rightFace, e, le, ls) != 3 || walkFace(e->leftFace, e, re, rs) != 3) {
                failed = true;
                break;
            }
            // Besides the flipped edge, its four neighbours are tested again. Only a proper
            // crossing, with flags 0, counts: an edge that ends at a or b has that end on the line
            // and is left alone.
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
        // A whole pass that met marked edges but could flip none would repeat itself for ever, so
        // it counts as a failure.
        if (failed || (met && !flipped)) {
            failed = true;
            break;
        }
        // Trims finished entries from the end only; those further in are skipped by the null and
        // mark tests. The list is empty exactly when no marked edge remains.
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

// ---------------------------------------------------------------------------------------------
// Reading the region

namespace triangulation_detail {

// One kind per edge, although several conditions can hold: flag 1 comes before 4, 4 before 8, and
// the flags before a missing face. Flags 5 thus give kind 1, and a rim edge with flag 8 gives 4,
// not 3.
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

// Reads both ends without a check, so callers must have seen that neither is null.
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

// Hands the triangles inside the region to the callback one by one and returns how many were
// handed out, counting the one at which the callback asked to stop. Negative results mean no
// callback (−1), a face that is not a triangle (−2) or a missing corner (−3); triangles delivered
// before such an error are not taken back.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processTriangles(TriangleCallback callback, void* context) const
{
    if (!callback)
        return -1;
    int count = 0;
    for (DCEL_Face* f = faceList; f; f = f->next) {
        // Compared with the full mask, so a face counts only when every bit of kInside is set.
        if ((f->flags & kInside) != kInside)
            continue;
        ++count;
        DCEL_Edge* e[3];
        int s[3];
        if (walkFace(f, nullptr, e, s) != 3)
            return -2;
        // The corners live on this stack frame, so a callback that keeps a triangle must copy
        // them, as genTrianglesCB does.
        double corners[6];
        Triangle triangle{2, corners, {}, {}, {}};
        for (int k = 0; k < 3; ++k) {
            DCEL_Vertex* corner = walkEnd(e[k], s[k]);
            if (!corner)
                return -3;
            corners[2 * k] = corner->u;
            corners[2 * k + 1] = corner->v;
            triangle.vertexIds[k] = corner->id;
            // Corner k is where e[k] ends, so the side leaving it is the next one: entry 0
            // describes e[1], from corner 0 to corner 1, and entry 2 wraps round to e[0].
            const DCEL_Edge* side = e[(k + 1) % 3];
            triangle.edgeIds[k] = side->id;
            triangle.edgeKinds[k] = triangulation_detail::edgeKind(side);
        }
        if (!callback(&triangle, context))
            break;
    }
    return count;
}

// An edge marked as region border always counts. A cut channel edge counts when exactly one side
// is inside the region, and any other edge only on the rim of the rectangle with its one face
// inside. A plain edge between an inside and an outside face is therefore not a border.
template <class R, class RT>
bool TriangulationT<R, RT>::TriangulationProcessor::isBorderEdge(const DCEL_Edge* e)
{
    if (e->flags & kRegionBorder)
        return true;
    bool leftInside = e->leftFace && (e->leftFace->flags & kInside) == kInside;
    bool rightInside = e->rightFace && (e->rightFace->flags & kInside) == kInside;
    if (e->flags & (kCutChannel1 | kCutChannel0))
        return leftInside != rightInside;
    return (!e->leftFace != !e->rightFace) && (leftInside || rightInside);
}

// Goes through the edges in list order, so neighbours in the output need not touch;
// processBorderEdgeChains gives them connected. The count includes the edge at which the callback
// stopped, and a null callback gives 0.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processBorderEdges(BorderEdgeCallback callback,
                                                                      void* context) const
{
    int count = 0;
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

// Hands out e and the border edges connected to it through shared vertices. Returns 1 when the
// chain is done, 0 when the callback stopped it and a negative code on a fault. Marks on edges and
// vertices keep each from being handled twice, so they must be cleared before the first call of a
// run and kept between calls.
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
        // Marked before the border test, so an edge that is no border is not tested again from its
        // other end.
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
        Frame& top = stack.back();
        if (!top.vertex) {
            if (top.nextEnd == 2) {
                stack.pop_back();
                continue;
            }
            DCEL_Vertex* x = top.nextEnd++ == 0 ? top.edge->origin : top.edge->destination;
            // A marked vertex has been turned around already, or is being turned around further
            // down the stack.
            if (x->flags & kMark)
                continue;
            x->flags |= kMark;
            top.vertex = x;
            top.turn = nextAround(top.edge, x);
            top.turnProcessed = false;
            top.steps = 0;
            if (!top.turn)
                return -1;
            continue;
        }
        // The step to the next edge is put off until the edge just processed, with everything
        // pushed for it, is done; that keeps the output in depth-first order.
        if (top.turnProcessed) {
            top.turn = nextAround(top.turn, top.vertex);
            top.turnProcessed = false;
            if (!top.turn || ++top.steps >= kRingLimit)
                return -1;
            continue;
        }
        // The turn has come back to the edge it started from, so this end is finished and the
        // frame goes on to the next one.
        if (top.turn == top.edge) {
            top.vertex = nullptr;
            continue;
        }
        if (top.turn->origin != top.vertex && top.turn->destination != top.vertex)
            return -4;
        top.turnProcessed = true;
        // Copied out because push_back may move the frames, after which top no longer refers to
        // anything; nothing uses it after the push.
        DCEL_Edge* edge = top.turn;
        entered = visit(edge);
        if (entered == 2)
            stack.push_back(Frame{edge, 0, nullptr, nullptr, false, 0});
        else if (entered != 1)
            return entered;
    }
    return 1;
}

// Reports all border edges chain by chain. Each edge in the list is offered as a start, and those
// an earlier chain has reached are turned away by their mark. The first result other than 1 ends
// the run and is returned, with count telling how many edges were reached.
template <class R, class RT>
int TriangulationT<R, RT>::TriangulationProcessor::processBorderEdgeChains(int& count, BorderEdgeCallback callback,
                                                                           void* context)
{
    // Marks left by an earlier run would hide edges and vertices from this one.
    for (DCEL_Vertex* v = vertexList; v; v = v->next)
        v->flags &= ~kMark;
    for (DCEL_Edge* e = edgeList; e; e = e->next)
        e->flags &= ~kMark;
    count = 0;
    for (DCEL_Edge* e = edgeList; e; e = e->next) {
        if (!e->origin || !e->destination)
            return -2;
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
    // Each gathered triangle owns its own corner array; the const belongs to the Triangle type
    // shared with the callbacks and is cast away only to free it.
    for (int i = 0; i < count; ++i)
        std::free(const_cast<double*>(triangles[i].corners));
    std::free(triangles);
}

// Callback for processTriangles that gathers deep copies in a GeneratedTriangles. Returning false
// stops the run; status −1 tells that memory ran out, which the returned count alone would not
// show.
template <class R, class RT>
bool TriangulationT<R, RT>::genTrianglesCB(Triangle const* triangle, void* context)
{
    if (!context || !triangle)
        return false;
    auto* gathered = static_cast<GeneratedTriangles*>(context);
    if (gathered->count >= gathered->capacity) {
        void* grown = std::realloc(gathered->triangles,
                                   sizeof(Triangle) * static_cast<std::size_t>(gathered->capacity + kGrowth));
        if (!grown) {
            gathered->status = -1;
            return false;
        }
        gathered->triangles = static_cast<Triangle*>(grown);
        gathered->capacity += kGrowth;
    }
    // Allocated before the count goes up, so the destructor never meets an entry without its own
    // corners.
    auto* corners = static_cast<double*>(std::malloc(6 * sizeof(double)));
    if (!corners) {
        gathered->status = -1;
        return false;
    }
    for (int i = 0; i < 6; ++i)
        corners[i] = triangle->corners[i];
    Triangle& copy = gathered->triangles[gathered->count++];
    // The assignment also copies the pointer to the sender's temporary corners, which the next
    // line replaces with the copy owned here.
    copy = *triangle;
    copy.corners = corners;
    return true;
}

// Callback for the border edge walks that passes each edge on as a two-dimensional segment with
// the index from the context. A missing edge, context or processor returns false and so ends the
// walk.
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
