// What the two half-plane constructions share: a half-plane is known by its border and its side
// point, so one made of a line and a point and one made of three points are compared by whether
// the three points' first two lie on the line and the third is the point.
#ifndef KX3DE_GEOMETRY3_HALF_PLANES_H
#define KX3DE_GEOMETRY3_HALF_PLANES_H

#include "constructions/construction.h"

namespace g3::construction {

// Whether a is b, or a lies on b by construction.
bool matches(sDEObject* a, sDEObject* b);

// Tells the output subplane its type, every other field of the record zero.
void setSubplaneType(sDEObject* output, int type);

// The half-plane bounded by line on the side of point against the one bounded by border0 and
// border1 on the side of side: 1 the same, 0 not, -1 on failure.
int sameBorderAndSide(sDEObject* line, sDEObject* point, sDEObject* border0, sDEObject* border1, sDEObject* side);

} // namespace g3::construction

#endif
