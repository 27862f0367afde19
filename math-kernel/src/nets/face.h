// A face of a net: a polygon in its own (u, v) plane, its ring of edges, its triangulation, and
// the mapping that places the plane in space. Vertices begin with the polygon's corners (so there
// are as many corners as edges) and may go on with auxiliary vertices that only the triangulation
// uses. A vertex's position is derived from its uv by the mapping and is current only after
// Face::map (placement.h).
#pragma once

#include <cmath>
#include <forward_list>
#include <iosfwd>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "kx3mk/mk-graphic-device.h"
#include "nets/nets.h"

namespace mk {

class NetTextReader;

// Rotation rows: the face's u axis, its v axis and its unit normal in space. A mirrored face keeps
// a proper rotation and carries the reflection as a negative scale.
template <class R>
struct NetsT<R>::Mapping {
    R translation[3] = {R(0), R(0), R(0)};
    R rotation[3][3] = {{R(1), R(0), R(0)}, {R(0), R(1), R(0)}, {R(0), R(0), R(1)}};
    R scale = R(1);
    // The quaternion a text gave and the rotation it was read as. Normalising it and taking a
    // rotation's quaternion again each round, so the quaternion of a rotation that was read need not
    // be the one read; while the rotation is still the one read, its text is the one read.
    R readQuaternion[4] = {R(0), R(0), R(0), R(0)};
    R readRotation[3][3] = {};

    void setIdentity() { *this = Mapping(); }
    // out (x, y, z, 1) := translation + scale·(u·row 0 + v·row 1).
    void map(R const* uv, R* out) const;
};

template <class R>
struct NetsT<R>::Vertex {
    R uv[2] = {R(0), R(0)};
    R position[4] = {R(0), R(0), R(0), R(1)};
    // The value of a plane's equation at the position and its sign under the tolerance rule.
    R splitValue = R(0);
    int splitSide = 0;
    // Serves the triangulation only: not a corner, never picked or drawn as a point.
    bool auxiliary = false;

    // This vertex becomes the point where the segment a b crosses the plane whose values a and b
    // hold (net-cut.h); unless forced, only when a and b lie strictly on opposite sides. The
    // auxiliary flag is the caller's.
    bool setToSplit(const Vertex& a, const Vertex& b, bool force, int precision);
};

template <class R>
struct NetsT<R>::Triangle {
    int vertices[3];
};

// The shape as the net text writes it, set by the shape builders; empty for a face given by its
// corners only. A polygon given by its corners names only its letter: its text spells out the
// corners' (u, v), which the face holds already, and is made from them the first time it is read,
// as a hull of many thousand faces seldom has its text written. Reading it is therefore not safe
// from two threads at once, like the traversals' marks.
template <class R>
class NetsT<R>::ShapeText {
public:
    // The text of the face that owns corners; it outlives the text.
    explicit ShapeText(const std::pmr::vector<Vertex>& corners)
        : corners(corners)
    {
    }
    ShapeText(const ShapeText&) = delete;
    // The text of another face, made from this face's own corners where it is yet to be made.
    ShapeText& operator=(const ShapeText& source);
    ShapeText& operator=(std::wstring given);

    // The polygon of the first n corners, as the convex (C) or general (P) builder wrote it.
    void setToPolygon(wchar_t letter, int n)
    {
        text.clear();
        pendingLetter = letter;
        pendingCount = n;
    }
    void clear() { setToPolygon(L'\0', 0); }
    bool empty() const { return pendingLetter == L'\0' && text.empty(); }
    // Makes the text now: before the corners change, or to be read.
    const std::wstring& str() const;
    operator const std::wstring&() const { return str(); }
    auto begin() const { return str().begin(); }
    auto end() const { return str().end(); }

    friend bool operator==(const ShapeText& a, const ShapeText& b) { return a.str() == b.str(); }
    friend bool operator==(const ShapeText& a, const std::wstring& b) { return a.str() == b; }
    friend bool operator==(const ShapeText& a, wchar_t const* b) { return a.str() == b; }

private:
    const std::pmr::vector<Vertex>& corners;
    mutable std::wstring text;
    // The letter of a polygon whose text is still to be made, 0 when there is none.
    mutable wchar_t pendingLetter = L'\0';
    mutable int pendingCount = 0;
};

template <class R>
class NetsT<R>::Edge {
public:
    Face* face = nullptr;
    // The start's index in the face's vertices; the end is next's start.
    int vertex = -1;
    // Beside vertex, so that the record fills a cache line and no more.
    int index = -1;
    Edge* next = nullptr;
    Edge* previous = nullptr;
    // The glued edge of another face, running the other way; null on the border of the net.
    Edge* twin = nullptr;
    // PI when the two faces lie flat; foldedAngle is the angle of the closed solid.
    R angle = R(0);
    R foldedAngle = R(0);
    bool splitMark = false;

    const Vertex& start() const { return face->vertices[static_cast<std::size_t>(vertex)]; }
    const Vertex& end() const { return next->start(); }

    // Both hinge angles of the edge and of its twin from the two faces' placements.
    void updateAngle();
    // The hinge angle of an edge from a to b (positions) of the face of unit normal n, glued to
    // a face of unit normal m: what updateAngle sets, for a caller that holds the four already.
    static R hingeAngle(R const* n, R const* m, R const* a, R const* b);
    // Places the twin's face about this edge at the edge's angle (folding.h).
    void operate(int precision);
};

template <class R>
class NetsT<R>::Face {
public:
    using EdgeMap = std::unordered_map<const Edge*, Edge*>;

    // The face's lists come from the storage it was made with, which is its net's for a face of a
    // net: a hull's net makes hundreds of thousands of faces, and a block of heap for each list of
    // each would cost more than the net's own work.
    std::pmr::vector<Vertex> vertices;
    // The ring in index order. The face owns the edges themselves in a block per shape, so that a
    // face of n edges costs one allocation rather than n; an edge left out of the ring stays in
    // its block until the face is shaped again or cleared.
    std::pmr::vector<Edge*> edges;
    std::pmr::vector<Triangle> triangles;
    ShapeText shapeText{vertices};
    // {p, q} for a regular or star polygon, p = 0 otherwise.
    MKRegularPolygonSymbol symbol{0, 0};
    Mapping mapping;
    int tag = 0;
    int index = -1;
    // Scratch mark of the traversals; they run on nets they only read.
    mutable bool visited = false;

    explicit Face(std::pmr::memory_resource* storage = std::pmr::get_default_resource())
        : vertices(storage)
        , edges(storage)
        , triangles(storage)
        , edgeBlock(storage)
    {
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    std::pmr::memory_resource* storage() const { return vertices.get_allocator().resource(); }

    // Exactly these sizes. New edges are blank (no face, no neighbours, index -1); the caller
    // fills every field.
    void resize(int vertexCount, int edgeCount, int triangleCount);
    // A blank edge put at the end of the ring.
    Edge* appendEdge();
    // Everything but the index.
    void clear();
    bool isEmpty() const { return triangles.empty(); }
    bool isClosed() const;
    bool getSymbol(MKRegularPolygonSymbol& out) const;
    // Null when i is not an edge index.
    Edge* edge(int i) const;

    // The deep copy of a face in two passes: twins lie in faces that may not be copied yet, so
    // they are set once every face's edges are in the map.
    void setToPass1(const Face& source, EdgeMap& map);
    void setToPass2(const Face& source, const EdgeMap& map);

    // Shapes (face-shapes.h): each refuses its input, leaving the face as it was, or fills the
    // corners, the edge ring and the triangles; none touches the mapping, tag or index.
    bool setToRegularPolygon(int p, int q, R const& side, int precision);
    bool setToTriangle(R const& a, R const& b, R const& c, int precision);
    bool setToRectangle(R const& width, R const& height, int precision);
    bool setToConvexPolygon(int n, R const* uv, int precision);
    bool setToGeneralPolygon(int n, R const* uv, int precision);

    // Placement (placement.h). translate, rotate and scale change the mapping only.
    void map();
    bool getVertex(int i, R* out, int stride) const;
    bool translate(R const* d, int stride, int precision);
    bool rotate(R const* m, int stride, int precision);
    bool scale(R const& f, int precision);

    // Queries (net-queries.h). Vertices and edges are named by their index in this face; an
    // element found is written as (index, vertex or edge) and the best value is carried in and out.
    bool getEdge(int i, R* start, int startStride, R* end, int endStride) const;
    bool getNearestVertex(R const* point, R& best, sMKNetElement& element, int precision) const;
    bool getNearestEdge(R const* a, R const* b, R& best, sMKNetElement& element, int precision) const;

    // Picking (net-picking.h): hit in the face's (u, v), direction the ray's there, depth along
    // the ray in units of its direction's length.
    bool projectPickingRay(sMKPickingRay const& ray, R* hit, R* direction, R& depth, int precision) const;
    bool pickElement(int kind, sMKPickingRay& ray, sMKNetElement& element, bool allFaces, int precision) const;
    bool pickFoldingEdge(sMKPickingRay& ray, sMKNetFoldingEdge& record, const Edge* hinge, int precision) const;
    // A corner shared by glued faces is named through the face of the lowest index met around it.
    sMKNetElement representative(int vertex) const;

    // The half-space cut (net-cut.h). Between split and removeSplitHalf a face holds both halves;
    // afterwards its edges and vertices are no longer in polygon order, only the ring is, until
    // setToRing gives the face again as its corners' builder makes it.
    void updateSplitValues(R const* plane, int precision);
    bool isOnSplitPlane() const;
    void split(R const* plane, int precision);
    void removeSplitHalf();
    bool setToRing(int precision);

    // Drawing (net-drawing.h): shared sends glued edges and shared corners once per net.
    void discretizeGraphic(MKGraphicDevice const* device, bool shared, bool) const;

    // Text (net-text.h).
    void serialize(std::wostream& out) const;
    bool parse(NetTextReader& in, int precision);

private:
    // As resize, every edge new: the builders shape the whole ring afresh, and the blocks of the
    // shape before are given back, however often a face is shaped.
    void reshape(int vertexCount, int edgeCount, int triangleCount);
    // Edge i starts at vertex i; the ring and the indices, as every builder leaves them.
    void linkEdges();

    // Where the edges live: the block of the ring as resize made it, and the edges added one by
    // one since (the cut's).
    std::pmr::vector<Edge> edgeBlock;
    std::forward_list<Edge> addedEdges;
};

template <class R>
void NetsT<R>::Edge::updateAngle()
{
    if (!twin)
        return;
    const R hinge = hingeAngle(face->mapping.rotation[2], twin->face->mapping.rotation[2], start().position,
                               end().position);
    angle = foldedAngle = twin->angle = twin->foldedAngle = hinge;
}

template <class R>
R NetsT<R>::Edge::hingeAngle(R const* nF, R const* nT, R const* a, R const* b)
{
    const R d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // Unit normals of faces lying flat can have a product a rounding beyond ±1, where acos fails.
    const R cosine = nF[0] * nT[0] + nF[1] * nT[1] + nF[2] * nT[2];
    R a0 = std::acos(std::fmax(R(-1), std::fmin(R(1), cosine)));
    const R det = nF[0] * (nT[1] * d[2] - nT[2] * d[1]) - nF[1] * (nT[0] * d[2] - nT[2] * d[0]) +
        nF[2] * (nT[0] * d[1] - nT[1] * d[0]);
    if (det < R(0))
        a0 = -a0;
    return Traits::PI - a0;
}

template <class R>
void NetsT<R>::Face::resize(int vertexCount, int edgeCount, int triangleCount)
{
    vertices.resize(static_cast<std::size_t>(vertexCount));
    const auto oldEdges = edges.size();
    const auto count = static_cast<std::size_t>(edgeCount);
    if (count <= oldEdges) {
        edges.resize(count);
    } else if (oldEdges == 0) {
        edgeBlock.clear();
        addedEdges.clear();
        edges.reserve(count);
        edgeBlock.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            edges.push_back(&edgeBlock[i]);
    } else {
        edges.reserve(count);
        while (edges.size() < count)
            appendEdge();
    }
    triangles.resize(static_cast<std::size_t>(triangleCount));
}

template <class R>
void NetsT<R>::Face::reshape(int vertexCount, int edgeCount, int triangleCount)
{
    edges.clear();
    resize(vertexCount, edgeCount, triangleCount);
}

template <class R>
typename NetsT<R>::Edge* NetsT<R>::Face::appendEdge()
{
    edges.reserve(edges.size() + 1);
    edges.push_back(&addedEdges.emplace_front());
    return edges.back();
}

template <class R>
void NetsT<R>::Face::clear()
{
    vertices.clear();
    edges.clear();
    edgeBlock.clear();
    addedEdges.clear();
    triangles.clear();
    mapping.setIdentity();
    shapeText.clear();
    tag = 0;
    symbol = {0, 0};
}

template <class R>
bool NetsT<R>::Face::isClosed() const
{
    for (const auto& e : edges)
        if (!e->twin)
            return false;
    return true;
}

template <class R>
bool NetsT<R>::Face::getSymbol(MKRegularPolygonSymbol& out) const
{
    out = symbol;
    return symbol.p > 0;
}

template <class R>
typename NetsT<R>::Edge* NetsT<R>::Face::edge(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < edges.size() ? edges[static_cast<std::size_t>(i)] : nullptr;
}

template <class R>
void NetsT<R>::Face::linkEdges()
{
    const int n = static_cast<int>(edges.size());
    for (int i = 0; i < n; ++i) {
        Edge& e = *edges[static_cast<std::size_t>(i)];
        e.face = this;
        e.vertex = i;
        e.next = edges[static_cast<std::size_t>((i + 1) % n)];
        e.previous = edges[static_cast<std::size_t>((i + n - 1) % n)];
        e.twin = nullptr;
    }
    for (int i = 0; i < n; ++i)
        edges[static_cast<std::size_t>(i)]->index = i;
}

template <class R>
void NetsT<R>::Face::setToPass1(const Face& source, EdgeMap& map)
{
    resize(static_cast<int>(source.vertices.size()), static_cast<int>(source.edges.size()),
           static_cast<int>(source.triangles.size()));
    vertices = source.vertices;
    triangles = source.triangles;
    for (std::size_t i = 0; i < edges.size(); ++i)
        map[source.edges[i]] = edges[i];
    auto image = [&map](const Edge* e) -> Edge* {
        const auto found = map.find(e);
        return found == map.end() ? nullptr : found->second;
    };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& from = *source.edges[i];
        Edge& to = *edges[i];
        to.face = this;
        to.vertex = from.vertex;
        to.next = image(from.next);
        to.previous = image(from.previous);
        to.twin = nullptr;
        to.angle = from.angle;
        to.foldedAngle = from.foldedAngle;
        to.index = from.index;
        to.splitMark = false;
    }
    shapeText = source.shapeText;
    mapping = source.mapping;
    tag = source.tag;
    symbol = source.symbol;
}

template <class R>
void NetsT<R>::Face::setToPass2(const Face& source, const EdgeMap& map)
{
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge* twin = source.edges[i]->twin;
        if (!twin)
            continue;
        const auto found = map.find(twin);
        edges[i]->twin = found == map.end() ? nullptr : found->second;
    }
}

} // namespace mk
