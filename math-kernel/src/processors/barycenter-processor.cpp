/*
 * Adds up length-weighted segment midpoints and the total length; sum divided by totalLength is
 * then the centre.
 */
#include "processors/barycenter-processor.h"

#include <algorithm>

#include "algebra/affine-distance.h"
#include "algebra/basic-linear-algebra.h"

namespace mk {

BarycenterProcessor::BarycenterProcessor(Curve const* curve, int coordinateCount, int precision)
    : storage(3 * static_cast<std::size_t>(coordinateCount)),
      curve(curve),
      coordinateCount(coordinateCount),
      precision(precision),
      startPoint(storage.data()),
      endPoint(storage.data() + coordinateCount),
      sum(storage.data() + 2 * coordinateCount)
{
}

void BarycenterProcessor::operator()(int, double const* start, double const* end, int edge)
{
    // Once an end at infinity is found, later intervals must not disturb the point kept in sum.
    if (infinite || !curve->getPointOnCurve(edge, *start, startPoint, precision)
        || !curve->getPointOnCurve(edge, *end, endPoint, precision))
        return;
    for (double* point : {startPoint, endPoint})
        if (!BasicLinearAlgebra::hnormalize(coordinateCount, point, 1, precision)) {
            infinite = true;
            std::copy(point, point + coordinateCount, sum);
            return;
        }
    const double d = affineDistance(coordinateCount, startPoint, endPoint);
    totalLength += d;
    // Half the length times each end equals length times midpoint: ends 1 and 3 add 1 + 3 = 4 = 2
    // × 2. The last, homogeneous coordinate is left out.
    for (int i = 0; i + 1 < coordinateCount; ++i)
        sum[i] += d / 2 * startPoint[i] + d / 2 * endPoint[i];
}

} // namespace mk
