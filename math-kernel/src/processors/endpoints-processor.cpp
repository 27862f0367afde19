/*
 * Stores the first three intervals; from the fourth on it sets full and only counts, so count can
 * exceed the number stored.
 */
#include "processors/endpoints-processor.h"

namespace mk {

EndpointsProcessor::EndpointsProcessor(Curve const* curve, int coordinateCount, int precision)
    : curve(curve), coordinateCount(coordinateCount), precision(precision)
{
}

void EndpointsProcessor::operator()(int, double const* start, double const* end, int edge)
{
    if (count < 3) {
        intervals[count] = {edge, *start, *end};
        full = false;
    } else {
        full = true;
    }
    ++count;
}

} // namespace mk
