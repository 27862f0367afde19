/*
 * Guards the inherited area sum: each two-dimensional triangle has the weight signs of its corners
 * compared first, and an uncomputable corner or a change of sign ends the measuring through valid
 * or infinite.
 */
#include "plane-subsets/plane-area-processor.h"

#include "core/real-traits.h"
#include "curves/surface.h"

namespace mk {

bool chartWeightSign(Surface const* plane, int face, double u, double v, int& sign, int precision)
{
    double point[4];
    if (!plane->getPointOnSurface(face, u, v, point, precision))
        return false;
    sign = Traits::sign(point[3], precision);
    return true;
}

void PlaneAreaProcessor::process3(Triangle const* triangle, void* data)
{
    if (!valid || infinite)
        return;
    if (triangle && triangle->dimension == 2) {
        int signs[3];
        for (int k = 0; k < 3; ++k)
            if (!chartWeightSign(surface, faceOf(data), triangle->corners[2 * k], triangle->corners[2 * k + 1],
                                 signs[k], precision)) {
                valid = false;
                return;
            }
        // Corner signs 1, 1, -1 mean that the triangle crosses infinity; 1, 1, 0 that it touches
        // it.
        if (signs[0] == 0 || signs[0] != signs[1] || signs[0] != signs[2]) {
            infinite = true;
            return;
        }
    }
    PolygonGeometricAreaProcessor::process3(triangle, data);
}

} // namespace mk
