// A point computed on an input's whole line or plane counts only when it lies on the part of the
// input that is drawn (a segment, a ray, a half-plane, a polygon...). An input without a subset
// is whole and holds every point of its support.
#ifndef KX3DE_GEOMETRY3_SUBSET_TEST_H
#define KX3DE_GEOMETRY3_SUBSET_TEST_H

#include "de/de-geometry-records.h"

namespace g3::construction {

bool inLineSubset(const DEMathKernel& mk, sMKPoint3* point, const DESubline3Info& info);
// The parameter is the caller's, shared by the tests of several planes.
bool inPlaneSubset(const DEMathKernel& mk, sMKPoint3* point, const DESubplane3Info& info, sMKPlaneParameter3* parameter);

} // namespace g3::construction

#endif
