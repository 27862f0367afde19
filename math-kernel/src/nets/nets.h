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
// face-shapes.h, placement.h, folding.h, net-text.h and net-drawing.h.
#pragma once

#include "core/real-traits.h"
#include "kx3mk/mk-nets.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
struct NetsT {
    using Traits = RealTraits<R>;
    using Point3 = typename LinearSystemsT<R>::Point3;

    struct Mapping;
    struct Vertex;
    struct Triangle;
    class Edge;
    class Face;
    class Net;
    struct LinkInfo;
    class FoldingContext;
    class NetEdgeProcessor;
    class CreateFoldingContextNEP;
    class GeneralFaceTriangleProcessor;

    // Homogeneous points coincide when the mean of |p_i·q_j − p_j·q_i| over i < j is zero at half
    // the precision: gluing must survive the rounding of a whole chain of folds.
    static bool coincide(R const* p, R const* q, int precision);

    // The reference face becomes the first face lying in the plane through the first three points;
    // -1, and no reference face, when there are fewer or they are dependent.
    static int setReferenceFaceFromPoints(Net* net, int n, Point3 const* const* points, int precision);
};

extern template struct NetsT<double>;

using Nets = NetsT<double>;

} // namespace mk
