// Draws every triangle of a face's triangulation it is handed as a patch of the surface.
#pragma once

#include "curves/surface.h"
#include "triangulation/triangle-processor.h"

namespace mk {

class FaceTriangleGraphicProcessor : public TriangleProcessor {
public:
    FaceTriangleGraphicProcessor(Surface const* surface, MKGraphicDevice const* device, int precision);

    // data carries the face index (faceData). Only chart triangles (dimension 2) are drawn.
    void process3(Triangle const* triangle, void* data) override;

    Surface const* surface;
    MKGraphicDevice const* device;
    int precision;
};

} // namespace mk
