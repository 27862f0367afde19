/*
 * Adds one chord per interval to length. Both ends are evaluated into the shared buffers
 * startPoint and endPoint, which each evaluated interval overwrites.
 */
#include "processors/length-processor.h"

#include "algebra/affine-distance.h"
#include "algebra/basic-linear-algebra.h"

namespace mk {

LengthProcessor::LengthProcessor(Curve const* curve, int coordinateCount, int precision)
    : storage(2 * static_cast<std::size_t>(coordinateCount)),
      curve(curve),
      coordinateCount(coordinateCount),
      precision(precision),
      startPoint(storage.data()),
      endPoint(storage.data() + coordinateCount)
{
}

void LengthProcessor::operator()(int, double const* start, double const* end, int edge)
{
    // An end that cannot be computed drops the interval without setting infinite; once infinite is
    // set, length no longer changes.
    if (infinite || !curve->getPointOnCurve(edge, *start, startPoint, precision)
        || !curve->getPointOnCurve(edge, *end, endPoint, precision))
        return;
    if (BasicLinearAlgebra::hnormalize(coordinateCount, startPoint, 1, precision)
        && BasicLinearAlgebra::hnormalize(coordinateCount, endPoint, 1, precision))
        length += affineDistance(coordinateCount, startPoint, endPoint);
    else
        infinite = true;
}

} // namespace mk
