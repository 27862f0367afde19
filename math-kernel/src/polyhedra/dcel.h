// The DCEL records, the processor that owns them, and its translation into a net: one net face
// per DCEL face in list order, shaped in a frame of its own plane and placed by the similitude
// that carries that frame onto the face's corners, then glued edge to edge.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <memory_resource>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "linear/point.h"
#include "nets/face-shapes.h"
#include "nets/face.h"
#include "nets/net.h"
#include "nets/net-storage.h"
#include "nets/placement.h"
#include "polyhedra/polyhedron.h"
#include "transformations/projective-transformation.h"

namespace mk {

namespace polyhedron_detail {

// Records taken from blocks that grow with the polyhedron, and given back on deletion for the next
// record made: a hull makes and deletes records by the thousand, and the allocator's work for each
// would cost more than the hull's own. List order is the processor's, not the pool's.
template <class Record>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A record as new; null when memory runs out.
    Record* make() noexcept
    {
        Record* r = spare;
        if (r) {
            spare = r->next;
        } else {
            if (used == room && !grow())
                return nullptr;
            r = blocks[current].get() + used++;
        }
        *r = Record();
        return r;
    }
    void release(Record* r) noexcept
    {
        r->next = spare;
        spare = r;
    }
    // Every record given back; the blocks are kept for the next ones.
    void reset() noexcept
    {
        spare = nullptr;
        current = 0;
        used = 0;
        room = blocks.empty() ? 0 : sizes[0];
    }

private:
    // The next block, kept from before or made twice the size of the last.
    bool grow() noexcept
    {
        if (current + 1 < blocks.size()) {
            ++current;
            used = 0;
            room = sizes[current];
            return true;
        }
        const std::size_t size = blocks.empty() ? 64 : 2 * sizes.back();
        try {
            blocks.reserve(blocks.size() + 1);
            sizes.reserve(sizes.size() + 1);
        } catch (const std::bad_alloc&) {
            return false;
        }
        Record* records = nullptr;
        try {
            records = static_cast<Record*>(nets_detail::netStorage()->allocate(size * sizeof(Record), alignof(Record)));
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::uninitialized_default_construct_n(records, size);
        blocks.push_back(Block(records, Release{size}));
        sizes.push_back(size);
        current = blocks.size() - 1;
        used = 0;
        room = size;
        return true;
    }

    // The blocks come from the storage nets take theirs from: the large ones of a large hull are
    // then kept from one hull to the next instead of being faulted in afresh.
    struct Release {
        std::size_t size;
        void operator()(Record* records) const noexcept
        {
            std::destroy_n(records, size);
            nets_detail::netStorage()->deallocate(records, size * sizeof(Record), alignof(Record));
        }
    };
    using Block = std::unique_ptr<Record[], Release>;

    std::vector<Block> blocks;
    std::vector<std::size_t> sizes;
    // The block records are taken from, how many of it are taken and its size.
    std::size_t current = 0;
    std::size_t used = 0;
    std::size_t room = 0;
    // Records given back, chained through next.
    Record* spare = nullptr;
};

} // namespace polyhedron_detail

template <class R, class RT>
struct PolyhedronT<R, RT>::DCEL_Vertex {
    DCEL_Vertex* next = nullptr;
    // The record before this one in its list, so that one can leave the list at once.
    DCEL_Vertex* previous = nullptr;
    DCEL_Edge* edge = nullptr;
    R point[3] = {R(0), R(0), R(0)};
    int mark = 0;
};

template <class R, class RT>
struct PolyhedronT<R, RT>::DCEL_Edge {
    DCEL_Edge* next = nullptr;
    DCEL_Edge* previous = nullptr;
    DCEL_Vertex* vertex[2] = {nullptr, nullptr};
    DCEL_Edge* link[2] = {nullptr, nullptr};
    DCEL_Face* face[2] = {nullptr, nullptr};
    int mark = 0;
    // Numbers the edges in creation order: of two edges the later made comes first in the list.
    long serial = 0;

    // The side whose face, or vertex, is the one given; -1 when neither is.
    int sideOf(const DCEL_Face* f) const { return face[0] == f ? 0 : face[1] == f ? 1 : -1; }
    int sideAt(const DCEL_Vertex* v) const { return vertex[0] == v ? 0 : vertex[1] == v ? 1 : -1; }
};

template <class R, class RT>
struct PolyhedronT<R, RT>::DCEL_Face {
    DCEL_Face* next = nullptr;
    DCEL_Face* previous = nullptr;
    DCEL_Edge* edge = nullptr;
    // Outward when the solid's boundary was given the right way round; the walk turns clockwise
    // about it.
    R normal[3] = {R(0), R(0), R(0)};
    bool convex = false;
    int mark = 0;
    // The convex hull's entry for the points that see the face, while it keeps such entries; -1
    // when the face is made.
    int conflicts = -1;
};

template <class R, class RT>
class PolyhedronT<R, RT>::DCELProcessor {
public:
    // An edge on the side of one face.
    struct Side {
        DCEL_Edge* edge;
        int side;
        const DCEL_Vertex* corner() const { return edge->vertex[side]; }
    };

    DCELProcessor() = default;
    DCELProcessor(const DCELProcessor&) = delete;
    DCELProcessor& operator=(const DCELProcessor&) = delete;
    ~DCELProcessor() { clear(); }

    bool isEmpty() const { return !vertices && !edges && !faces; }
    // Zeroed records put at the front of their lists; null when memory runs out.
    DCEL_Vertex* newVertex(R const* point);
    DCEL_Edge* newEdge();
    DCEL_Face* newFace(bool convex);
    void clear();
    // Deletes, faces first, then edges, then vertices, every record whose mark is not the tag.
    void destroyUnmarked(int tag);
    // Each takes one record out of its list, keeping the others in their order, and deletes it.
    void deleteVertex(DCEL_Vertex* v);
    void deleteEdge(DCEL_Edge* e);
    void deleteFace(DCEL_Face* f);

    // The next edge of the walk of the face on side s of e, and its side there; false when the
    // link is missing or does not have that face.
    static bool step(Side& at);
    // The face's boundary from its first edge: 0, -13 when it runs longer than there are edges,
    // -14 when it breaks off.
    int walk(const DCEL_Face* f, std::vector<Side>& out) const;
    // The same walk put after what out holds already.
    int appendWalk(const DCEL_Face* f, std::vector<Side>& out) const;
    // The side of the same face's walk that comes before the given one.
    bool predecessor(Side at, Side& before) const;
    // The face's normal, (X − V) × (W − V) normalised, at the first edge of its walk where that
    // is not zero: V the edge's corner, X its other vertex, W the next edge's corner.
    bool formNormal(DCEL_Face* f, int eps) const;
    // Twice the area vector of the corners as walked (about which they turn counter-clockwise);
    // false when the walk is broken.
    bool areaVector(const DCEL_Face* f, R* out) const;
    // Whether the vertices span exactly a plane.
    bool isFlat(int eps) const;

    // 1 done, 0 nothing to translate, negative on failure (the net is then partly filled).
    int translateToNet(Net* net, int eps);

    // The rules a sound polyhedron keeps, in the order checkSoundness checks them; it answers the
    // first one broken. Every walk is bounded, so a broken structure gets an answer, never a hang.
    static constexpr int kSound = 0;
    // A list runs in a cycle.
    static constexpr int kRecordListEndless = 1;
    // A record points to a record missing from the lists, or an edge lacks a vertex, link or face
    // or has one face or one vertex on both sides.
    static constexpr int kRecordAstray = 2;
    // Link i does not hand the walk of face i on at vertex i.
    static constexpr int kLinkAstray = 3;
    // A face's walk does not close within the number of edges or has fewer than three corners.
    static constexpr int kFaceWalkOpen = 4;
    // An edge's side is on no face's walk, or on two.
    static constexpr int kSideNotOnOneWalk = 5;
    // A vertex's edge does not end at it.
    static constexpr int kVertexEdgeAstray = 6;
    // V − E + F is not 2.
    static constexpr int kEulerCharacteristic = 7;
    // A face's normal is not of unit length, a corner lies off the face's plane, or the walk does
    // not turn clockwise about the normal.
    static constexpr int kNormalAstray = 8;
    int checkSoundness(int eps) const;
    static const char* soundnessRule(int code);

    DCEL_Vertex* vertices = nullptr;
    DCEL_Edge* edges = nullptr;
    DCEL_Face* faces = nullptr;

protected:
    polyhedron_detail::RecordPool<DCEL_Vertex> vertexPool;
    polyhedron_detail::RecordPool<DCEL_Edge> edgePool;
    polyhedron_detail::RecordPool<DCEL_Face> facePool;
    // The records on the edge and face lists: walks are bounded by the first.
    long edgeCount = 0;
    long faceCount = 0;
    // The serial of the next edge made.
    long edgeSerial = 0;
};

namespace polyhedron_detail {

// The number of records on a list, or -1 when it runs in a cycle: a second pointer going twice as
// fast meets the first one only on a cycle.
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

template <class Record>
void pushFront(Record*& head, Record* r)
{
    r->next = head;
    if (head)
        head->previous = r;
    head = r;
}

template <class Record>
void unlinkFromList(Record*& head, Record* r)
{
    (r->previous ? r->previous->next : head) = r->next;
    if (r->next)
        r->next->previous = r->previous;
}

// Hands every record of the list the test picks to release, keeping the others in their order.
template <class Record, class Test, class Release>
long eraseFromList(Record*& head, Test&& doomed, Release&& release)
{
    long erased = 0;
    Record* before = nullptr;
    for (Record** at = &head; *at;) {
        if (doomed(*at)) {
            Record* gone = *at;
            *at = gone->next;
            if (gone->next)
                gone->next->previous = before;
            release(gone);
            ++erased;
        } else {
            before = *at;
            at = &(*at)->next;
        }
    }
    return erased;
}

template <class R>
R dot3(R const* a, R const* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <class R>
void difference3(R const* a, R const* b, R* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

// BasicLinearAlgebraT::normalize of three components, to the bit, for the hull's many normals: the
// sum of squares is formed in the same order, and while it is finite the scale it divides by is 1.
template <class R, class RT>
bool normalize3(R* x, int eps)
{
    const R sum = R(0) + x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    if (std::isinf(sum))
        return BasicLinearAlgebraT<R>::normalize(3, x, 1, eps);
    const R length = std::sqrt(sum);
    if (RT::isZero(length, eps))
        return false;
    const R inverse = R(1) / length;
    for (int k = 0; k < 3; ++k)
        x[k] = x[k] * inverse;
    return true;
}

} // namespace polyhedron_detail

template <class R, class RT>
typename PolyhedronT<R, RT>::DCEL_Vertex* PolyhedronT<R, RT>::DCELProcessor::newVertex(R const* point)
{
    auto* v = vertexPool.make();
    if (!v)
        return nullptr;
    for (int k = 0; k < 3; ++k)
        v->point[k] = point[k];
    polyhedron_detail::pushFront(vertices, v);
    return v;
}

template <class R, class RT>
typename PolyhedronT<R, RT>::DCEL_Edge* PolyhedronT<R, RT>::DCELProcessor::newEdge()
{
    auto* e = edgePool.make();
    if (!e)
        return nullptr;
    e->serial = edgeSerial++;
    polyhedron_detail::pushFront(edges, e);
    ++edgeCount;
    return e;
}

template <class R, class RT>
typename PolyhedronT<R, RT>::DCEL_Face* PolyhedronT<R, RT>::DCELProcessor::newFace(bool convex)
{
    auto* f = facePool.make();
    if (!f)
        return nullptr;
    f->convex = convex;
    polyhedron_detail::pushFront(faces, f);
    ++faceCount;
    return f;
}

template <class R, class RT>
void PolyhedronT<R, RT>::DCELProcessor::clear()
{
    faces = nullptr;
    edges = nullptr;
    vertices = nullptr;
    facePool.reset();
    edgePool.reset();
    vertexPool.reset();
    edgeCount = 0;
    faceCount = 0;
}

template <class R, class RT>
void PolyhedronT<R, RT>::DCELProcessor::destroyUnmarked(int tag)
{
    auto unmarked = [tag](const auto* record) { return record->mark != tag; };
    faceCount -= polyhedron_detail::eraseFromList(faces, unmarked, [this](DCEL_Face* f) { facePool.release(f); });
    edgeCount -= polyhedron_detail::eraseFromList(edges, unmarked, [this](DCEL_Edge* e) { edgePool.release(e); });
    polyhedron_detail::eraseFromList(vertices, unmarked, [this](DCEL_Vertex* v) { vertexPool.release(v); });
}

template <class R, class RT>
void PolyhedronT<R, RT>::DCELProcessor::deleteVertex(DCEL_Vertex* v)
{
    polyhedron_detail::unlinkFromList(vertices, v);
    vertexPool.release(v);
}

template <class R, class RT>
void PolyhedronT<R, RT>::DCELProcessor::deleteEdge(DCEL_Edge* e)
{
    polyhedron_detail::unlinkFromList(edges, e);
    edgePool.release(e);
    --edgeCount;
}

template <class R, class RT>
void PolyhedronT<R, RT>::DCELProcessor::deleteFace(DCEL_Face* f)
{
    polyhedron_detail::unlinkFromList(faces, f);
    facePool.release(f);
    --faceCount;
}

template <class R, class RT>
bool PolyhedronT<R, RT>::DCELProcessor::step(Side& at)
{
    DCEL_Edge* next = at.edge->link[at.side];
    const DCEL_Face* f = at.edge->face[at.side];
    if (!next || !f)
        return false;
    const int side = next->sideOf(f);
    if (side < 0)
        return false;
    at = {next, side};
    return true;
}

template <class R, class RT>
int PolyhedronT<R, RT>::DCELProcessor::walk(const DCEL_Face* f, std::vector<Side>& out) const
{
    out.clear();
    return appendWalk(f, out);
}

template <class R, class RT>
int PolyhedronT<R, RT>::DCELProcessor::appendWalk(const DCEL_Face* f, std::vector<Side>& out) const
{
    if (!f || !f->edge)
        return -14;
    const int first = f->edge->sideOf(f);
    if (first < 0)
        return -14;
    const std::size_t before = out.size();
    Side at{f->edge, first};
    do {
        if (static_cast<long>(out.size() - before) > edgeCount)
            return -13;
        if (!at.corner())
            return -14;
        out.push_back(at);
        if (!step(at))
            return -14;
    } while (at.edge != f->edge || at.side != first);
    return 0;
}

template <class R, class RT>
bool PolyhedronT<R, RT>::DCELProcessor::predecessor(Side at, Side& before) const
{
    Side walker = at;
    for (long steps = 0; steps <= edgeCount; ++steps) {
        Side ahead = walker;
        if (!step(ahead))
            return false;
        if (ahead.edge == at.edge && ahead.side == at.side) {
            before = walker;
            return true;
        }
        walker = ahead;
    }
    return false;
}

template <class R, class RT>
bool PolyhedronT<R, RT>::DCELProcessor::formNormal(DCEL_Face* f, int eps) const
{
    using BLA = BasicLinearAlgebraT<R>;
    if (!f || !f->edge)
        return false;
    const int first = f->edge->sideOf(f);
    if (first < 0)
        return false;
    Side at{f->edge, first};
    for (long steps = 0; steps <= edgeCount; ++steps) {
        Side next = at;
        if (!step(next))
            return false;
        const DCEL_Vertex* V = at.corner();
        const DCEL_Vertex* X = at.edge->vertex[1 - at.side];
        const DCEL_Vertex* W = next.corner();
        if (!V || !X || !W)
            return false;
        R a[3], b[3], n[3];
        polyhedron_detail::difference3(X->point, V->point, a);
        polyhedron_detail::difference3(W->point, V->point, b);
        BLA::cross3(a, 1, b, 1, n, 1);
        if (polyhedron_detail::normalize3<R, RT>(n, eps)) {
            for (int k = 0; k < 3; ++k)
                f->normal[k] = n[k];
            return true;
        }
        at = next;
        if (at.edge == f->edge && at.side == first)
            return false;
    }
    return false;
}

template <class R, class RT>
bool PolyhedronT<R, RT>::DCELProcessor::areaVector(const DCEL_Face* f, R* out) const
{
    std::vector<Side> w;
    if (walk(f, w) != 0)
        return false;
    out[0] = out[1] = out[2] = R(0);
    const R* V0 = w[0].corner()->point;
    for (std::size_t j = 0; j < w.size(); ++j) {
        R a[3], b[3], c[3];
        polyhedron_detail::difference3(w[j].corner()->point, V0, a);
        polyhedron_detail::difference3(w[(j + 1) % w.size()].corner()->point, V0, b);
        BasicLinearAlgebraT<R>::cross3(a, 1, b, 1, c, 1);
        for (int k = 0; k < 3; ++k)
            out[k] += c[k];
    }
    return true;
}

template <class R, class RT>
bool PolyhedronT<R, RT>::DCELProcessor::isFlat(int eps) const
{
    std::vector<R> rows;
    try {
        for (const DCEL_Vertex* v = vertices; v; v = v->next)
            rows.insert(rows.end(), {v->point[0], v->point[1], v->point[2], R(1)});
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (rows.empty())
        return false;
    R centre[3], axis1[3], axis2[3];
    return BasicLinearAlgebraT<R>::pproject3(static_cast<int>(rows.size() / 4), rows.data(), 4, centre, axis1, axis2,
                                             eps) == 1;
}

template <class R, class RT>
int PolyhedronT<R, RT>::DCELProcessor::translateToNet(Net* net, int eps)
{
    using BLA = BasicLinearAlgebraT<R>;
    using PT = ProjectiveTransformationsT<R>;
    using Face = typename NetsT<R>::Face;
    if (!net)
        return -1;
    net->clear();
    if (isEmpty())
        return 0;

    // Every side met so far, in walk order, with the net edge made for it and what its hinge
    // angle is computed from. An edge's mark holds where the walks met its first side, so that the
    // face walking the second side glues the pair at once from that one entry: the first face's
    // records are far apart in a large net, and each look-up of them is a miss of the cache, so
    // the entry names them all rather than one leading to the next. A mark the entries do not
    // confirm (a side of that edge at that place) is left from the hull's passes and means no side
    // yet.
    struct Met {
        DCEL_Edge* edge;
        int side;
        typename NetsT<R>::Edge* netEdge;
        const R* normal;
        const R* start;
        const R* end;
    };
    // Sides by the hundred thousand for a large hull: kept from one hull to the next, as the net's
    // storage is.
    std::pmr::vector<Met> met(nets_detail::netStorage());
    std::vector<Side> w;
    std::vector<R> uv;
    long glued = 0;
    const auto sides = 2 * static_cast<std::size_t>(edgeCount);
    const auto count = static_cast<std::size_t>(faceCount);
    try {
        met.reserve(sides);
        net->faces.reserve(count);
    } catch (const std::bad_alloc&) {
        return -12;
    }
    // The whole net in one block: per side a corner, an edge and at most a triangle, and per face
    // at most a centroid.
    net->reserveStorage(Net::storageFor(count, sides + count, sides, sides));
    for (DCEL_Face* f = faces; f; f = f->next) {
        if (!f->edge)
            return -10;
        // The records of a large hull lie all over memory, and each step of a walk or a gluing
        // would wait for the one before. So what comes next is asked for while this face is made,
        // each request once the record it reads has had time to arrive: the next face here, its
        // first edge once this face is placed, that edge's links and corners once it is shaped;
        // and the entries of the sides met before as soon as the walk names them.
        __builtin_prefetch(f->next);
        if (const int broken = walk(f, w))
            return broken;
        const std::size_t k = w.size();
        if (k < 3)
            return -11;
        const std::size_t start = met.size();
        if (start + k > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return -12;
        for (const Side& s : w)
            if (const int m = s.edge->mark; m >= 0 && static_cast<std::size_t>(m) < start)
                __builtin_prefetch(&met[static_cast<std::size_t>(m)]);

        // The frame (u, v) at the first corner, u towards the last one, v = u × normal: the
        // corners, clockwise about the normal, run counter-clockwise in it.
        const R* O = w[0].corner()->point;
        R u[3], v[3];
        polyhedron_detail::difference3(w[0].edge->vertex[1 - w[0].side]->point, O, u);
        BLA::normalize(3, u, 1, eps);
        BLA::cross3(u, 1, f->normal, 1, v, 1);
        BLA::normalize(3, v, 1, eps);
        try {
            uv.resize(2 * k);
        } catch (const std::bad_alloc&) {
            return -12;
        }
        for (std::size_t j = 0; j < k; ++j) {
            R d[3];
            polyhedron_detail::difference3(w[j].corner()->point, O, d);
            uv[2 * j] = polyhedron_detail::dot3(u, d);
            uv[2 * j + 1] = polyhedron_detail::dot3(v, d);
        }

        Point3 from[3], to[3];
        auto set = [&](int slot, std::size_t j) {
            from[slot].x = uv[2 * j];
            from[slot].y = uv[2 * j + 1];
            from[slot].z = R(0);
            from[slot].w = R(1);
            const R* p = w[j].corner()->point;
            to[slot].x = p[0];
            to[slot].y = p[1];
            to[slot].z = p[2];
            to[slot].w = R(1);
        };
        set(0, 0);
        set(1, 1);
        Point3 const* fromPointers[3] = {&from[0], &from[1], &from[2]};
        Point3 const* toPointers[3] = {&to[0], &to[1], &to[2]};
        typename PT::ProjectiveTransformation3 placement;
        bool placed = false;
        for (std::size_t i = 2; i < k && !placed; ++i) {
            set(2, i);
            placed = PT::similitudeByTwoTriangles(fromPointers, toPointers, placement, eps);
        }
        if (!placed)
            return -15;
        const DCEL_Face* ahead = f->next;
        if (ahead)
            __builtin_prefetch(ahead->edge);

        Face* face = nullptr;
        try {
            face = &net->appendFace();
        } catch (const std::bad_alloc&) {
            return -16;
        }
        const int corners = static_cast<int>(k);
        const bool shaped = f->convex || k == 3 ? face->setToConvexPolygon(corners, uv.data(), eps)
                                               : face->setToGeneralPolygon(corners, uv.data(), eps);
        if (!shaped)
            return -17;
        // Row r of the face's rotation is the image of local axis r: column r of the map.
        const R* M = placement.matrix;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                face->mapping.rotation[r][c] = M[c + 4 * r];
            face->mapping.translation[r] = M[r + 12];
        }
        face->mapping.scale = R(1);
        if (const DCEL_Edge* e = ahead ? ahead->edge : nullptr)
            for (int i = 0; i < 2; ++i) {
                __builtin_prefetch(e->link[i]);
                __builtin_prefetch(e->vertex[i]);
            }
        face->map();

        // Net edge j of a face runs from corner j to corner j + 1, which is walk side j + 1; so
        // walk side q is net edge q − 1. The pair's angle is set from the edge of the face made
        // first.
        for (std::size_t q = 0; q < k; ++q) {
            const Side& s = w[q];
            const int position = static_cast<int>(start + q);
            typename NetsT<R>::Edge* e = face->edge(static_cast<int>((q + k - 1) % k));
            if (!e)
                return -27;
            met.push_back({s.edge, s.side, e, face->mapping.rotation[2], e->start().position, e->end().position});
            const int m = s.edge->mark;
            if (m < 0 || m >= position || met[static_cast<std::size_t>(m)].edge != s.edge ||
                met[static_cast<std::size_t>(m)].side != 1 - s.side) {
                s.edge->mark = position;
                continue;
            }
            const Met& first = met[static_cast<std::size_t>(m)];
            typename NetsT<R>::Edge* t = first.netEdge;
            e->twin = t;
            t->twin = e;
            t->angle = t->foldedAngle = e->angle = e->foldedAngle =
                NetsT<R>::Edge::hingeAngle(first.normal, face->mapping.rotation[2], first.start, first.end);
            glued += 2;
        }
    }
    // Every side glued to the other side of its edge, or some side's neighbour was never walked.
    return glued == static_cast<long>(met.size()) ? 1 : -26;
}

template <class R, class RT>
int PolyhedronT<R, RT>::DCELProcessor::checkSoundness(int eps) const
{
    using namespace polyhedron_detail;
    const long V = listLength(vertices);
    const long E = listLength(edges);
    const long F = listLength(faces);
    if (V < 0 || E < 0 || F < 0)
        return kRecordListEndless;
    if (V == 0 && E == 0 && F == 0)
        return kSound;

    std::unordered_set<const void*> known;
    for (const DCEL_Vertex* v = vertices; v; v = v->next)
        known.insert(v);
    for (const DCEL_Edge* e = edges; e; e = e->next)
        known.insert(e);
    for (const DCEL_Face* f = faces; f; f = f->next)
        known.insert(f);
    auto listed = [&known](const void* record) { return record && known.count(record) > 0; };
    for (const DCEL_Vertex* v = vertices; v; v = v->next)
        if (!listed(v->edge))
            return kRecordAstray;
    for (const DCEL_Face* f = faces; f; f = f->next)
        if (!listed(f->edge))
            return kRecordAstray;
    for (const DCEL_Edge* e = edges; e; e = e->next)
        for (int i = 0; i < 2; ++i)
            if (!listed(e->vertex[i]) || !listed(e->link[i]) || !listed(e->face[i]) || e->vertex[0] == e->vertex[1] ||
                e->face[0] == e->face[1])
                return kRecordAstray;

    for (const DCEL_Edge* e = edges; e; e = e->next)
        for (int i = 0; i < 2; ++i) {
            const DCEL_Edge* l = e->link[i];
            const int t = l->sideOf(e->face[i]);
            if (t < 0 || l->vertex[1 - t] != e->vertex[i])
                return kLinkAstray;
        }

    std::unordered_set<const void*> sides;
    std::vector<Side> w;
    for (const DCEL_Face* f = faces; f; f = f->next) {
        if (walk(f, w) != 0 || w.size() < 3)
            return kFaceWalkOpen;
        for (const Side& s : w)
            if (!sides.insert(reinterpret_cast<const char*>(s.edge) + s.side).second)
                return kSideNotOnOneWalk;
    }
    if (static_cast<long>(sides.size()) != 2 * E)
        return kSideNotOnOneWalk;

    for (const DCEL_Vertex* v = vertices; v; v = v->next)
        if (v->edge->sideAt(v) < 0)
            return kVertexEdgeAstray;
    if (V - E + F != 2)
        return kEulerCharacteristic;

    R largest = R(1);
    for (const DCEL_Vertex* v = vertices; v; v = v->next)
        for (R x : v->point)
            largest = std::fmax(largest, std::fabs(x));
    for (const DCEL_Face* f = faces; f; f = f->next) {
        if (!RT::isZero(dot3(f->normal, f->normal) - R(1), eps / 2))
            return kNormalAstray;
        walk(f, w);
        const R* V0 = w[0].corner()->point;
        for (const Side& s : w) {
            R a[3];
            difference3(s.corner()->point, V0, a);
            if (!RT::isZero(dot3(f->normal, a) / largest, eps / 2))
                return kNormalAstray;
        }
        // A clockwise walk turns its area vector against the normal.
        R area[3];
        if (!areaVector(f, area) || !(dot3(area, f->normal) < R(0)))
            return kNormalAstray;
    }
    return kSound;
}

template <class R, class RT>
const char* PolyhedronT<R, RT>::DCELProcessor::soundnessRule(int code)
{
    switch (code) {
    case kSound:
        return "sound";
    case kRecordListEndless:
        return "a record list runs in a cycle";
    case kRecordAstray:
        return "a record points outside the lists or an edge is incomplete";
    case kLinkAstray:
        return "a link does not hand the face walk on";
    case kFaceWalkOpen:
        return "a face walk does not close or has fewer than three corners";
    case kSideNotOnOneWalk:
        return "an edge side is on no face walk or on two";
    case kVertexEdgeAstray:
        return "a vertex's edge does not end at it";
    case kEulerCharacteristic:
        return "V - E + F is not 2";
    case kNormalAstray:
        return "a face normal is not unit, not the corners' plane's, or the walk is not clockwise about it";
    default:
        return "unknown rule";
    }
}

} // namespace mk
