// The geometry of the free folding's drags, shared by its relation and its tests: the folding
// edge under a pick, the angle a pick ray gives that edge, and the snapping of angles.
#ifndef KX3DE_GEOMETRY3_FREE_FOLDING_H
#define KX3DE_GEOMETRY3_FREE_FOLDING_H

#include "de/de-geometry-records.h"

namespace g3::folding {

// The first picked folded polynet whose net has a folding edge under the pick ray, with its
// folding info and the edge; null when there is none.
sDEObject* pickFoldingEdge(const DEPickVector* pv, DEPolynet3FoldingInfo* info, sMKNetFoldingEdge* edge);
// Writes into the edge the angle the ray gives its moving face: the ray meets the plane through
// the picked place perpendicular to the edge, and the angle is that point's, about the edge,
// from the face's own plane. 1 when written, 0 when the ray or the edge allows no angle.
int setAngleFromRay(const double* origin, const double* direction, sMKNetFoldingEdge* edge);
// Fine: to the nearest 15 degrees. Otherwise to 0, π or 2π when within 4 degrees, else unchanged.
double roundAngle(double angle, bool fine);

} // namespace g3::folding

#endif
