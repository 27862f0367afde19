/*
 * Passes each interval's edge and two end parameters straight to the curve, which draws on the
 * device; the curve and device must outlive this object.
 */
#include "processors/edge-interval-graphic-processor.h"

namespace mk {

EdgeIntervalGraphicProcessor::EdgeIntervalGraphicProcessor(Curve const* curve, MKGraphicDevice const* device,
                                                           int precision)
    : curve(curve), device(device), precision(precision)
{
}

void EdgeIntervalGraphicProcessor::operator()(int, double const* start, double const* end, int edge)
{
    curve->discretizeArcGraphic(edge, *start, *end, device, precision);
}

} // namespace mk
