// The coordinate fields that a point and a vector share: three numbers shown as live text
// ("coords"), read one by one as numbers ("x", "y", "z"), and typed one at a time. The point
// hands over its affine coordinates, the vector its components; moving the object goes through
// the relation that controls it.
#ifndef KX3DE_GEOMETRY3_COORDINATE_FIELDS_H
#define KX3DE_GEOMETRY3_COORDINATE_FIELDS_H

#include "de/de.h"

namespace g3::kind {

// 0, 1 or 2 for "x", "y" or "z"; -1 for any other name or none.
int coordinateIndex(const wchar_t* name);

// Whether the relation that controls the object lets typed coordinates move it.
bool isMovable(sDEObject* object);

// The "coords" text of a defined object whose homogeneous coordinates are h, then its variable
// name as a second piece; answer 1.
int writeCoordinates(sDEObject* object, const DEGetTextField& field, const double* h);

// get_real_field on three coordinates: status 0 and the named one written; 1, 0 for another
// name, -1 when the kernel fails.
int writeRealField(DEGetRealField& field, const double* xyz);

// The value of a typed text, with its square-root signs rewritten; false when it has none.
bool typedValue(const wchar_t* text, double& value);

// Replaces one of the three coordinates by a typed value and asks the object to take them:
// 1 when it did, 0 otherwise.
int setTypedCoordinate(sDEObject* object, const DESetTextField& field, double* xyz);

// query_set_affine_double_coordinates_values on three coordinates: 1 when every coordinate is within the edit
// threshold, 0 when one is not, -1 without a threshold.
int areWithinThreshold(sDEObject* object, const double* xyz);

} // namespace g3::kind

#endif
