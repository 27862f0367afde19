// The parameter spaces of curves and surfaces: a curve is a set of edges, each over [-1, 1],
// joined at vertices; a surface is a set of faces, each over [-1, 1]², joined along sides.
// One instance per family of kinds, built at library start and shared by every object.
#pragma once

#include <array>
#include <vector>

namespace mk {

class CurveTopology {
public:
    struct Edge {
        int firstVertex; // where the edge's parameter starts
        int lastVertex;  // where it ends
    };

    CurveTopology(int vertexCount, std::vector<Edge> edges);
    virtual ~CurveTopology() = default;

    const int edgeCount;
    const int vertexCount;
    const std::vector<Edge> edges;
};

class SurfaceTopology {
public:
    // Side order of a face's links: u = -1, u = +1, v = -1, v = +1.
    enum Side { kUMinus = 0, kUPlus = 1, kVMinus = 2, kVPlus = 3 };
    // A link is neighbour face · 16 + neighbour side, + 4 when the shared side runs the other
    // way on the neighbour; kNoNeighbour when the side is free.
    using Links = std::array<int, 4>;
    static constexpr int kNoNeighbour = -1;
    static constexpr int linkedFace(int link) { return link / 16; }
    static constexpr int linkedSide(int link) { return link % 4; }
    static constexpr bool isReversed(int link) { return (link & 4) != 0; }

    explicit SurfaceTopology(std::vector<Links> faces);
    virtual ~SurfaceTopology() = default;

    const int faceCount;
    const std::vector<Links> faces;
};

class LineTopology : public CurveTopology {
public:
    LineTopology();
};

class ConicTopology : public CurveTopology {
public:
    ConicTopology();
};

class PlaneTopology : public SurfaceTopology {
public:
    PlaneTopology();
};

class QuadricTopology : public SurfaceTopology {
public:
    QuadricTopology();
};

// Built by the library start, freed by its stop; null while the library is stopped.
extern LineTopology* gLineTopology;
extern ConicTopology* gConicTopology;
extern PlaneTopology* gPlaneTopology;
extern QuadricTopology* gQuadricTopology;

} // namespace mk
