// What constructions of intersections need to know about their inputs: whether two objects are
// the same point, which objects are known by construction to lie on two objects, and which of
// the computed intersection points are such known points, so that a construction makes no
// second copy of a point that already exists.
#ifndef KX3DE_GEOMETRY3_INTERSECTION_UTILS_H
#define KX3DE_GEOMETRY3_INTERSECTION_UTILS_H

#include "de/de.h"

#include <vector>

namespace de {

// 1 when a and b stand for points of equal value, 0 when not or not both points, -1 on error.
int sameNumericalObjects(sDEObject* a, sDEObject* b);
// The objects that the constructions of a and b put on both; the count, -1 on a failed message
// (out then holds what was found so far). Entries may repeat.
int getCommonObjects(sDEObject* a, sDEObject* b, std::vector<sDEObject*>& out);
// Clears the defined flag of each computed point (count homogeneous points, point i at
// points + stride * i) that is nearest to a known common point of a and b. 0, or -1 on error.
int undefineKnownIntersectionPoints(sDEObject* a, sDEObject* b, int stride, int count, double* points, bool* defined);

} // namespace de

#endif
