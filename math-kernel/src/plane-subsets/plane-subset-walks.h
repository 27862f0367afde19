// The walks that read a subset's face triangulations: where a chart point lies with respect to
// the region, which triangulation vertex is a polygon vertex, and the inside triangles and border
// edges of every face handed to a processor. None of them writes into the triangulations.
#pragma once

#include "curves/segment-processor.h"
#include "subsets/polygonal-surface-subset.h"
#include "triangulation/triangle-processor.h"

namespace mk::subset_walks {

using Processor = Triangulation::TriangulationProcessor;
using Vertex = Triangulation::DCEL_Vertex;

enum class Position { kFailed, kOutside, kInside };

// The region holds the point when it lies in an inside triangle, on an edge that bounds the
// region or has it on both sides, or on a vertex that every triangle around it holds (or some
// do and the vertex is a polygon corner or ends a region border). A point off the triangulation
// is outside; a broken triangulation, or a vertex with no triangle around it, fails.
Position regionPosition(const Processor& triangulation, double u, double v, int precision);

// The triangulation vertex at (u, v) when it is a polygon vertex of the region: it carries the
// polygon-vertex bit and at least one inside triangle touches it.
struct VertexLookup {
    bool failed;
    const Vertex* vertex; // null when the point is not at such a vertex
};
VertexLookup polygonVertexAt(const Processor& triangulation, double u, double v, int precision);

// Face by face, the inside triangles in the order of the face list. A face is handed on only
// when all of its inside triangles could be gathered, and when it has any.
void processInsideTriangles(const PolygonalSurfaceSubset& subset, TriangleProcessor& processor);

// Face by face, every border edge as a segment of that face (index = face).
void processBorderSegments(const PolygonalSurfaceSubset& subset, SegmentProcessor& processor);

} // namespace mk::subset_walks
