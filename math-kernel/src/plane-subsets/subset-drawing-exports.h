// The drawing exports of every kind of subset: a null device is refused before any handle is
// looked at, then the subset's parts are drawn through the object they belong to, a curve
// interval by interval and a surface by the inside triangles of each face. What was sent before
// a failure stays sent.
#pragma once

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-graphic-device.h"
#include "plane-subsets/plane-subset-walks.h"
#include "processors/edge-interval-graphic-processor.h"
#include "processors/face-triangle-graphic-processor.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"

namespace mk {

template <class SubsetHandle, class CurveHandle>
int drawCurveSubset(const SubsetHandle* subsetHandle, const CurveHandle* curveHandle, const MKGraphicDevice* device)
{
    if (!device)
        return -1;
    return flat::status([&] {
        const auto& subset = in(subsetHandle);
        EdgeIntervalGraphicProcessor arcs(&in(curveHandle), device, Epsilon);
        visitIntervals(subset, arcs);
        return 0;
    });
}

template <class SubsetHandle, class SurfaceHandle>
int drawSurfaceSubset(const SubsetHandle* subsetHandle, const SurfaceHandle* surfaceHandle,
                      const MKGraphicDevice* device)
{
    if (!device)
        return -1;
    return flat::status([&] {
        const auto& subset = in(subsetHandle);
        FaceTriangleGraphicProcessor patches(&in(surfaceHandle), device, Epsilon);
        subset_walks::processInsideTriangles(subset, patches);
        return 0;
    });
}

} // namespace mk
