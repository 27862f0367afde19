/*
 * Maps both ends of each border segment to the surface and adds their distance in space. A failure
 * is remembered in valid or infinite, so later segments are skipped and length stays a partial
 * sum.
 */
#include "processors/polygon-length-processor.h"

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "curves/surface.h"

namespace mk {

PolygonLengthProcessor::PolygonLengthProcessor(Surface const* surface, int precision)
    : surface(surface)
    , precision(precision)
{
}

void PolygonLengthProcessor::operator()(int dimension, double const* start, double const* end, int index)
{
    if (!valid || infinite)
        return;
    if (dimension != 2) {
        valid = false;
        return;
    }
    double a[4];
    double b[4];
    // When the first end fails, b is left unset; the return below keeps it from being read.
    valid = surface->getPointOnSurface(index, start[0], start[1], a, precision) &&
            surface->getPointOnSurface(index, end[0], end[1], b, precision);
    if (!valid)
        return;
    if (!BasicLinearAlgebra::hnormalize(4, a, 1, precision) || !BasicLinearAlgebra::hnormalize(4, b, 1, precision)) {
        infinite = true;
        return;
    }
    length += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

} // namespace mk
