/*
 * Works in a fixed order: the crossings go into the clipper, its state is built from them, and
 * only then are outside intervals handed on for removal.
 */
#include "processors/curve-subset-clipping.h"

#include "curves/curve-clipper.h"
#include "processors/edge-interval-clipper-processor.h"

namespace mk {

void clipToView(const Curve& curve, double const* view, CurveSubset& subset, int precision)
{
    CurveClipper clipper(*subset.topology);
    curve.insertAllClippingTransitions(view, clipper, precision);
    if (!clipper.buildClippingState())
        return;
    EdgeIntervalClipperProcessor outside(&subset, precision);
    clipper.getClippedEdges(outside);
}

} // namespace mk
