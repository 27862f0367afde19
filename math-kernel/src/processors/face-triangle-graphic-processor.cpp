#include "processors/face-triangle-graphic-processor.h"

namespace mk {

namespace {

// Bits 0–2: edge k lies on a constrained border of the region; bits 3–5: corner k is a vertex of
// the region's outline. The surface draws those as the region's outline.
int edgeFlags(Triangle const& triangle)
{
    int flags = 0;
    for (int k = 0; k < 3; ++k) {
        if (triangle.edgeKinds[k] == 1 || triangle.edgeKinds[k] == 2)
            flags |= 1 << k;
        if (triangle.vertexIds[k] >= 0)
            flags |= 1 << (3 + k);
    }
    return flags;
}

} // namespace

FaceTriangleGraphicProcessor::FaceTriangleGraphicProcessor(Surface const* surface, MKGraphicDevice const* device,
                                                           int precision)
    : surface(surface), device(device), precision(precision)
{
}

void FaceTriangleGraphicProcessor::process3(Triangle const* triangle, void* data)
{
    if (triangle->dimension != 2)
        return;
    const double* corners = triangle->corners;
    surface->discretizePolygonGraphic3(faceOf(data), corners, corners + 2, corners + 4, device,
                                       edgeFlags(*triangle), precision);
}

} // namespace mk
