/*
 * Guards the inherited length sum in the same way, comparing the weight signs at both ends of a
 * two-dimensional segment.
 */
#include "plane-subsets/plane-length-processor.h"

#include "plane-subsets/plane-area-processor.h"

namespace mk {

void PlaneLengthProcessor::operator()(int dimension, double const* start, double const* end, int index)
{
    if (!valid || infinite)
        return;
    if (dimension == 2) {
        int first = 0;
        int second = 0;
        if (!chartWeightSign(surface, index, start[0], start[1], first, precision)
            || !chartWeightSign(surface, index, end[0], end[1], second, precision)) {
            valid = false;
            return;
        }
        // Signs 0 and 0 are equal, yet both ends lie at infinity, hence the separate test for
        // zero.
        if (first == 0 || first != second) {
            infinite = true;
            return;
        }
    }
    PolygonLengthProcessor::operator()(dimension, start, end, index);
}

} // namespace mk
