// Cuts a curve subset down to the part of its curve that the view shows, for every curve kind
// alike: the kind reports its crossings of the view box, the clipper settles which intervals
// lie outside, and those are removed from the subset.
#pragma once

#include "curves/curve.h"
#include "subsets/curve-subset.h"

namespace mk {

// view: the column-major view matrix the curve's kind reads (3 × 3 in the plane, 4 × 4 in
// space). A clipping state that cannot be settled leaves the subset as it was rather than guess.
void clipToView(const Curve& curve, double const* view, CurveSubset& subset, int precision);

} // namespace mk
