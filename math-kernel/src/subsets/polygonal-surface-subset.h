// A region of a surface: for every face of the surface's topology a triangulation of the face's
// parameter square [-1, 1]² whose triangles are flagged inside or outside, and for polygons the
// list of the polygon's vertices. The handle kinds PlaneSubset3 and QuadricSubset3.
#pragma once

#include <memory>
#include <vector>

#include "core/object.h"
#include "curves/topology.h"
#include "triangulation/triangulation.h"

namespace mk {

class Surface;

class PolygonalSurfaceSubset : public Object {
public:
    struct VertexRecord {
        int type; // 0 a polygon vertex; 4 a fresh record
        int face;
        double u;
        double v;
    };
    static constexpr VertexRecord kFreshRecord{4, -1, 0.0, 0.0};

    // Context of pickBorderEdge.
    struct PickContext {
        double hitPoint[3];
        Surface const* surface;
        int face;
        bool found;
        double bestDistance;
        int bestEdgeId;
        int precision;
    };

    // A full subset: every face triangulated over [-1, 1]² with both triangles inside. A face
    // whose processor cannot be allocated has none; one whose records cannot be, stays empty.
    PolygonalSurfaceSubset(const SurfaceTopology& topology, int precision);
    ~PolygonalSurfaceSubset() override;
    PolygonalSurfaceSubset(const PolygonalSurfaceSubset&) = delete;
    // Copies triangulations, kind and vertex records; the precision stays. Both subsets must
    // share their topology (std::invalid_argument otherwise); std::bad_alloc leaves the
    // triangulations partly copied.
    PolygonalSurfaceSubset& operator=(const PolygonalSurfaceSubset& from);

    // The border walk's callback: keeps the border edge nearest to the context's hit point.
    static bool pickBorderEdge(Triangulation::BorderEdge const* edge, void* context);

    const SurfaceTopology* topology;
    std::vector<std::unique_ptr<Triangulation::TriangulationProcessor>> faceTriangulations;
    int subsetKind = 0;
    int vertexRecordCapacity = 0;
    int vertexRecordCount = 0;
    VertexRecord* vertexRecords = nullptr; // allocated with new[]
    int precision;
};

} // namespace mk
