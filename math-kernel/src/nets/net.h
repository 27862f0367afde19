// The net: its faces, owned, in index order; the reference face on which it stands and from which
// it folds; and a stored algebraic volume that builders fill (-1 when not computed). Edges refer
// to edges of other faces, so a copy is deep and re-points every twin into itself. The faces and
// their lists live in the net's own storage, taken in large blocks and given back all at once
// when the net is cleared, to the pool of nets' storage (net-storage.h).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <memory_resource>
#include <optional>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "core/object.h"
#include "kx3mk/mk-graphic-device.h"
#include "linear/point.h"
#include "nets/face.h"
#include "nets/net-storage.h"

namespace mk {

template <class R>
class NetsT<R>::Net : public Object {
    // Before the faces, which go back to it as they are destroyed.
    std::optional<std::pmr::monotonic_buffer_resource> storage{std::in_place, nets_detail::netStorage()};

public:
    // A face goes back to the storage it was made in.
    struct FaceDeleter {
        void operator()(Face* face) const noexcept
        {
            std::pmr::polymorphic_allocator<Face>(face->storage()).delete_object(face);
        }
    };
    using FacePointer = std::unique_ptr<Face, FaceDeleter>;

    std::vector<FacePointer> faces;
    int referenceFace = -1;
    R volume = R(-1);

    Net() = default;
    Net(const Net& source) { setTo(source); }
    Net& operator=(const Net& source)
    {
        setTo(source);
        return *this;
    }
    ~Net() override = default;

    // No faces, no reference face, no volume; the storage given back.
    void clear();
    // Storage for faces and their lists of about bytes in all, taken at once when the first face
    // is made; only for a net without faces.
    void reserveStorage(std::size_t bytes);
    // The bytes of that many faces holding that many vertices, edges and triangles in all.
    static std::size_t storageFor(std::size_t faces, std::size_t vertices, std::size_t edges, std::size_t triangles);
    // A deep copy; nothing at all when source is this net.
    void setTo(const Net& source);
    bool isClosed() const;
    int faceCount() const { return static_cast<int>(faces.size()); }
    // Null when index is not a face's.
    Face* face(int index) const;
    // As face, with -1 naming the reference face.
    Face* faceOrReference(int index) const { return face(index == -1 ? referenceFace : index); }
    bool getFaceSymbol(int index, MKRegularPolygonSymbol& out) const;
    // -1 clears it; any other index that is not a face's is refused, and a refusal never leaves an
    // invalid reference face behind.
    bool setReferenceFaceIndex(int index);
    // The first face whose vertices all lie in the plane (4 coefficients) becomes the reference
    // face; its index, or -1 with no reference face. The vertices' split fields keep the values.
    int setReferenceFace(R const* plane, int precision);
    // A new empty face appended with its index.
    Face& appendFace();
    // A new empty face in the net's storage, in no list yet.
    FacePointer makeFace();

    // Moves the net by the similarity M (placement.h).
    bool apply(R const* matrix, int ld, int precision);

    // Folding (folding.h). The traversals only read the net; their marks are scratch state.
    void processEdges(const Face* root, NetEdgeProcessor& processor) const;
    void createFoldingContext(const Face* root, FoldingContext& context, int precision) const;
    void updateEdgeConnections(bool glue, int precision);

    void discretizeGraphic(MKGraphicDevice const* device) const;

    // Queries (net-queries.h); face indices are plain, -1 is not the reference face here.
    bool getVertex(int face, int vertex, R* out, int stride) const;
    bool getEdge(int face, int edge, R* start, int startStride, R* end, int endStride) const;
    // The face as a plane polygon through its corners in ring order; kind (required) and symbol
    // (optional) are cleared first.
    bool getFace(int face, Plane3& plane, PolygonalSurfaceSubset& subset, int* kind, MKRegularPolygonSymbol* symbol,
                 int precision) const;
    // The number of corners, told apart by the gluing; the first n are written into the points.
    int getUniqueVertices(int n, Point3* const* points) const;
    bool getNearestVertex(R const* point, sMKNetElement& element, int precision) const;
    bool getNearestEdge(R const* a, R const* b, sMKNetElement& element, int precision) const;

    // Picking (net-picking.h): the ray's distance and depth carry over from face to face.
    bool pickElement(int kind, sMKPickingRay& ray, sMKNetElement& element, int precision) const;
    bool pickFoldingEdge(sMKPickingRay& ray, sMKNetFoldingEdge& record, int precision) const;

    // Measures (net-measures.h): 1 with the value, 0 (area) when a face reaches infinity, -1 on
    // failure.
    int getArea(R& out, int precision) const;
    int getAlgebraicVolume(R& out, int precision) const;

    // The half-space cut (net-cut.h): the part on the positive side of the plane, closed again
    // by a cap face.
    int intersectWithHalfSpace(R const* plane, R const* point, int precision);
    void split(R const* plane, int precision);
    void removeSplitHalf();
    int insertSplitFace(int precision);

    void serialize(std::wostream& out) const;
    bool parse(NetTextReader& in, int precision);

    // The named solid's net folded closed (polyhedra/reference-polyhedra.h): its net kind, 0 when
    // it has none, the net then empty.
    int setToReferencePolyhedron(MKReferencePolyhedronSymbol const* symbol, R const& edgeLength, int eps);
};

template <class R>
void NetsT<R>::Net::clear()
{
    faces.clear();
    // Made anew rather than released, which would take the size reserved last time again.
    storage.emplace(nets_detail::netStorage());
    referenceFace = -1;
    volume = R(-1);
}

template <class R>
void NetsT<R>::Net::reserveStorage(std::size_t bytes)
{
    if (faces.empty() && bytes > 0)
        storage.emplace(bytes, nets_detail::netStorage());
}

template <class R>
std::size_t NetsT<R>::Net::storageFor(std::size_t faces, std::size_t vertices, std::size_t edges,
                                      std::size_t triangles)
{
    // Each edge is held in the block of its face and named in the face's ring; each face's
    // record and its four lists start aligned.
    return faces * (sizeof(Face) + 5 * alignof(std::max_align_t)) + vertices * sizeof(Vertex) +
        edges * (sizeof(Edge) + sizeof(Edge*)) + triangles * sizeof(Triangle);
}

template <class R>
void NetsT<R>::Net::setTo(const Net& source)
{
    if (&source == this)
        return;
    clear();
    faces.reserve(source.faces.size());
    std::size_t vertices = 0, edges = 0, triangles = 0;
    for (const auto& from : source.faces) {
        vertices += from->vertices.size();
        edges += from->edges.size();
        triangles += from->triangles.size();
    }
    reserveStorage(storageFor(source.faces.size(), vertices, edges, triangles));
    typename Face::EdgeMap map;
    for (const auto& from : source.faces) {
        FacePointer copy = makeFace();
        copy->setToPass1(*from, map);
        copy->index = static_cast<int>(faces.size());
        faces.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i]->setToPass2(*source.faces[i], map);
    referenceFace = source.referenceFace;
    volume = source.volume;
}

template <class R>
bool NetsT<R>::Net::isClosed() const
{
    for (const auto& f : faces)
        if (!f->isClosed())
            return false;
    return true;
}

template <class R>
typename NetsT<R>::Face* NetsT<R>::Net::face(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < faces.size() ? faces[static_cast<std::size_t>(index)].get()
                                                                         : nullptr;
}

template <class R>
bool NetsT<R>::Net::getFaceSymbol(int index, MKRegularPolygonSymbol& out) const
{
    const Face* f = face(index);
    return f && f->getSymbol(out);
}

template <class R>
bool NetsT<R>::Net::setReferenceFaceIndex(int index)
{
    if (index == -1 || face(index)) {
        referenceFace = index;
        return true;
    }
    if (!face(referenceFace))
        referenceFace = -1;
    return false;
}

template <class R>
int NetsT<R>::Net::setReferenceFace(R const* plane, int precision)
{
    for (const auto& f : faces) {
        f->updateSplitValues(plane, precision * 3 / 4);
        if (f->isOnSplitPlane())
            return referenceFace = f->index;
    }
    return referenceFace = -1;
}

template <class R>
typename NetsT<R>::Face& NetsT<R>::Net::appendFace()
{
    FacePointer added = makeFace();
    added->index = faceCount();
    faces.push_back(std::move(added));
    return *faces.back();
}

template <class R>
typename NetsT<R>::Net::FacePointer NetsT<R>::Net::makeFace()
{
    std::pmr::memory_resource* from = &*storage;
    return FacePointer(std::pmr::polymorphic_allocator<Face>(from).template new_object<Face>(from));
}

template <class R>
int NetsT<R>::setReferenceFaceFromPoints(Net* net, int n, Point3 const* const* points, int precision)
{
    if (!net || !points)
        return -1;
    net->referenceFace = -1;
    if (n < 3)
        return -1;
    // The three points as the columns of a 4 × 3 matrix; the plane through them is the unit vector
    // orthogonal to all three, the last column of its QR factor Q.
    R columns[12];
    for (int j = 0; j < 3; ++j) {
        const Point3& point = *points[j];
        R* column = columns + 4 * j;
        column[0] = point.x;
        column[1] = point.y;
        column[2] = point.z;
        column[3] = point.w;
    }
    R plane[4];
    R work[15];
    if (BasicLinearAlgebraT<R>::cbasis(4, columns, 4, plane, 1, work, precision) < 3)
        return -1;
    return net->setReferenceFace(plane, precision);
}

} // namespace mk
