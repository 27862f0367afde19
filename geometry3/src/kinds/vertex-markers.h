// The markers that a drawn piece of a curve puts at its end points when the device draws points,
// and the arrow that a vector draws.
#ifndef KX3DE_GEOMETRY3_VERTEX_MARKERS_H
#define KX3DE_GEOMETRY3_VERTEX_MARKERS_H

#include "de/de-geometry-records.h"

#include <vector>

namespace g3::kind {

// One points primitive holding the given vertices that lie inside the curve clip, in order;
// nothing when the device does not draw points.
void drawVertexMarkers(const DEMathKernel& mk, DEGraphicDevice& dev, const std::vector<sMKPoint3*>& vertices);

// The origin and the tip, formed with the origin's weight so that the tip needs no division, as a
// segment with an arrow at its tip and as plain points at both ends. No clipping.
void drawVector(const DEMathKernel& mk, const MKGraphicDevice& device, const sMKPoint3* origin, const sMKVector3* vector);

} // namespace g3::kind

#endif
