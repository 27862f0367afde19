// mk::Polyhedron: polyhedra held as a doubly connected edge list (DCEL) and translated into nets.
// An edge is a full edge serving both faces that meet at it: on side i it has vertex i, face i, and
// link i, the edge that follows it around vertex i on the boundary of face i. A face's boundary is
// walked from an edge on its side by link, taking on each edge the side of the same face; the
// corners met (each edge's vertex on the face's side) turn clockwise about the face's normal.
// Records are kept in three lists, the newest first, so list order is reverse creation order; the
// face list's order becomes the net's face order.
//
// The records and the processor that owns them are defined in dcel.h, the convex hull in
// convex-hull.h, the prism, pyramid, box and flat builders in polyhedron-builders.h.
#pragma once

#include "core/real-traits.h"
#include "nets/nets.h"

namespace mk {

template <class R, class RT>
struct PolyhedronT {
    using Net = typename NetsT<R>::Net;
    using Point3 = typename LinearSystemsT<R>::Point3;

    struct DCEL_Vertex;
    struct DCEL_Edge;
    struct DCEL_Face;
    class DCELProcessor;
    class ConvexHullProcessor;
    class PolyhedronProcessor;

    // The net kind codes the builders answer.
    static constexpr int kUndefined = 0;
    static constexpr int kFlat = 1;
    static constexpr int kTetrahedron = 2;
    static constexpr int kBox = 3;
    static constexpr int kConvexSolid = 4;
    static constexpr int kSolid = 5;
};

extern template struct PolyhedronT<double, RealTraits<double>>;

using Polyhedron = PolyhedronT<double, RealTraits<double>>;

} // namespace mk
