// mk::Nets: polyhedral nets. A net is a list of planar polygon faces; each face keeps its shape in
// its own (u, v) plane and a mapping that places that plane in space, and its edges may be glued
// to edges of other faces. Folding changes the mappings, never the shapes. A folding context is a
// tree of hinges over a net that names faces and edges by index only, so it outlives copies.
//
// Between operations: face i has index i; the edges of a face form one ring in polygon order,
// edge i starting at vertex i; glued edges come in pairs, each the other's twin, never within one
// face; no face is marked visited.
//
// The records are defined in face.h, net.h and folding-context.h; the operations by theme in
// face-shapes.h, placement.h, folding.h, net-text.h, net-drawing.h, net-queries.h, net-picking.h,
// net-measures.h and net-cut.h.
#pragma once

#include "core/object.h"
#include "core/real-traits.h"
#include "kx3mk/mk-nets.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
struct NetsT {
    using Traits = RealTraits<R>;
    using Point3 = typename LinearSystemsT<R>::Point3;
    using Plane3 = typename LinearSystemsT<R>::Plane3;

    struct Mapping;
    struct Vertex;
    struct Triangle;
    class ShapeText;
    class Edge;
    class Face;
    class Net;
    struct LinkInfo;
    class FoldingContext;
    class NetEdgeProcessor;
    class CreateFoldingContextNEP;
    class PickFoldingEdgeNEP;
    class GeneralFaceTriangleProcessor;
    struct SplitVertexInfo;

    // Homogeneous points coincide when the mean of |p_i·q_j − p_j·q_i| over i < j is zero at half
    // the precision: gluing must survive the rounding of a whole chain of folds.
    static bool coincide(R const* p, R const* q, int precision);

    // The reference face becomes the first face lying in the plane through the first three points;
    // -1, and no reference face, when there are fewer or they are dependent.
    static int setReferenceFaceFromPoints(Net* net, int n, Point3 const* const* points, int precision);

    // The exact volume of a pyramid (mode 0, extra its apex, a Point3) or a prism (mode 1, extra
    // its vector, a Vector3) over the polygon of the base points, stored in the net: 1 stored, 0
    // not (the net or an argument missing, fewer than three points, or no height), -1 when the
    // base has no area or extra is not of the mode's kind (net-measures.h).
    static int computeGeometricVolume(Net* net, int mode, int n, Point3 const* const* base, Object const* extra,
                                      int precision);
};

extern template struct NetsT<double>;

using Nets = NetsT<double>;

} // namespace mk
