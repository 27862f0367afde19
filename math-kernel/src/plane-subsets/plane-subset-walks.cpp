#include "plane-subsets/plane-subset-walks.h"

namespace mk::subset_walks {

namespace {

using Edge = Triangulation::DCEL_Edge;
using Face = Triangulation::DCEL_Face;
using Location = Triangulation::PointLocation;

bool isInside(const Face* face)
{
    return face && (face->flags & Triangulation::kInside) == Triangulation::kInside;
}

// A side of the chart square has a triangle on one side only; the point lies on the next face's
// square as well, so the missing triangle does not put it outside (as around a vertex, where only
// the triangles there are counted).
bool isEdgeInside(const Edge* edge)
{
    if (edge->flags & Triangulation::kRegionBorder)
        return true;
    const bool left = isInside(edge->leftFace);
    const bool right = isInside(edge->rightFace);
    if (edge->flags & Triangulation::kCutChannel1)
        return left != right;
    return !(edge->flags & Triangulation::kCutChannel0) && (left || !edge->leftFace) && (right || !edge->rightFace);
}

// The triangles around a vertex (each counted once, as the face to the left of an edge leaving
// it), how many are inside, and whether the region's border passes through it: a region border,
// or a cut with the region on one side, whose vertices (a sector's apex among them) belong to
// the region as the cut's edges do.
struct Ring {
    bool walked;
    int triangles;
    int inside;
    bool touchesBorder;
};

Ring ringAround(const Vertex* vertex, long limit)
{
    Ring ring{false, 0, 0, false};
    const Edge* first = vertex->edge;
    const Edge* edge = first;
    for (int step = 0; edge; ++step) {
        if (step >= limit || (edge->origin != vertex && edge->destination != vertex))
            return ring;
        if (const Face* face = edge->origin == vertex ? edge->leftFace : edge->rightFace) {
            ++ring.triangles;
            ring.inside += isInside(face) ? 1 : 0;
        }
        ring.touchesBorder = ring.touchesBorder || (edge->flags & Triangulation::kRegionBorder)
            || ((edge->flags & Triangulation::kCutChannel1) && isInside(edge->leftFace) != isInside(edge->rightFace));
        edge = Triangulation::nextAround(edge, vertex);
        if (edge == first) {
            ring.walked = true;
            return ring;
        }
    }
    return ring;
}

} // namespace

Position regionPosition(const Processor& triangulation, double u, double v, int precision)
{
    const Location where = triangulation.locatePoint(u, v, precision);
    auto position = [](bool inside) { return inside ? Position::kInside : Position::kOutside; };
    switch (where.kind) {
    case Location::kInFace:
        return position(isInside(where.face));
    case Location::kOnEdge:
        return position(isEdgeInside(where.edge));
    case Location::kAtVertex: {
        const Ring ring = ringAround(where.vertex, triangulation.ringLimit());
        if (!ring.walked || ring.triangles == 0)
            return Position::kFailed;
        const bool corner = (where.vertex->flags & Triangulation::kPolygonVertex) || ring.touchesBorder;
        return position(ring.inside == ring.triangles || (ring.inside > 0 && corner));
    }
    case Location::kOutside:
        return Position::kOutside;
    default:
        return Position::kFailed;
    }
}

VertexLookup polygonVertexAt(const Processor& triangulation, double u, double v, int precision)
{
    const Location where = triangulation.locatePoint(u, v, precision);
    if (where.kind == Location::kFailed)
        return {true, nullptr};
    if (where.kind != Location::kAtVertex)
        return {false, nullptr};
    const Ring ring = ringAround(where.vertex, triangulation.ringLimit());
    if (!ring.walked)
        return {true, nullptr};
    const bool isPolygonVertex = ring.inside > 0 && (where.vertex->flags & Triangulation::kPolygonVertex);
    return {false, isPolygonVertex ? where.vertex : nullptr};
}

void processInsideTriangles(const PolygonalSurfaceSubset& subset, TriangleProcessor& processor)
{
    for (std::size_t f = 0; f < subset.faceTriangulations.size(); ++f) {
        const Processor* triangulation = subset.faceTriangulations[f].get();
        if (!triangulation)
            continue;
        Triangulation::GeneratedTriangles gathered{0, 0, nullptr, 1};
        const int met = triangulation->processTriangles(Triangulation::genTrianglesCB, &gathered);
        if (met <= 0 || gathered.status != 1)
            continue;
        for (int i = 0; i < gathered.count; ++i)
            processor.process3(&gathered.triangles[i], faceData(static_cast<int>(f)));
    }
}

void processBorderSegments(const PolygonalSurfaceSubset& subset, SegmentProcessor& processor)
{
    for (std::size_t f = 0; f < subset.faceTriangulations.size(); ++f) {
        const Processor* triangulation = subset.faceTriangulations[f].get();
        if (!triangulation)
            continue;
        Triangulation::BorderSegments context{&processor, static_cast<int>(f)};
        triangulation->processBorderEdges(Triangulation::genBorderSegmentsCB, &context);
    }
}

} // namespace mk::subset_walks
