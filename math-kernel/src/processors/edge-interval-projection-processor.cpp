/*
 * Keeps a running nearest end over all calls and writes it to the result as edge and parameter;
 * points inside an interval are not tried.
 */
#include "processors/edge-interval-projection-processor.h"

#include "algebra/affine-distance.h"
#include "algebra/basic-linear-algebra.h"

namespace mk {

// One buffer holds both points: with four coordinates, target takes elements 0 to 3 and work 4 to
// 7.
EdgeIntervalProjectionProcessor::EdgeIntervalProjectionProcessor(Curve const* curve, CurveParameter* result,
                                                                 int coordinateCount, int precision)
    : storage(2 * static_cast<std::size_t>(coordinateCount)),
      curve(curve),
      result(result),
      coordinateCount(coordinateCount),
      precision(precision),
      target(storage.data()),
      work(storage.data() + coordinateCount)
{
}

// An end whose point cannot be computed or lies at infinity is passed over.
void EdgeIntervalProjectionProcessor::operator()(int, double const* start, double const* end, int edge)
{
    if (!active)
        return;
    for (double const* t : {start, end}) {
        if (!curve->getPointOnCurve(edge, *t, work, precision)
            || !BasicLinearAlgebra::hnormalize(coordinateCount, work, 1, precision))
            continue;
        const double d = affineDistance(coordinateCount, work, target);
        // The flag lets the first usable end in, as no distance is below the initial 0. On a tie
        // the earlier end stays.
        if (first || d < bestDistance) {
            first = false;
            bestDistance = d;
            result->edge = edge;
            result->t = *t;
        }
    }
}

} // namespace mk
