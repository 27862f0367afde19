/*
 * Adds half the cross product of two edges for each triangle, after mapping its three (u, v)
 * corners to space. The first failure clears valid or sets infinite, and every later triangle is
 * then skipped, leaving area a partial sum.
 */
#include "processors/polygon-geometric-area-processor.h"

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "curves/surface.h"

namespace mk {

PolygonGeometricAreaProcessor::PolygonGeometricAreaProcessor(Surface const* surface, int precision)
    : surface(surface)
    , precision(precision)
{
}

void PolygonGeometricAreaProcessor::process3(Triangle const* triangle, void* data)
{
    if (!valid || infinite)
        return;
    if (!triangle || triangle->dimension != 2) {
        valid = false;
        return;
    }
    const int face = faceOf(data);
    double points[3][4];
    for (int k = 0; k < 3 && valid; ++k)
        valid = surface->getPointOnSurface(face, triangle->corners[2 * k], triangle->corners[2 * k + 1], points[k],
                                           precision);
    if (!valid)
        return;
    // The edges below are plain coordinate differences, so each point needs weight 1 first.
    for (auto& point : points)
        if (!BasicLinearAlgebra::hnormalize(4, point, 1, precision)) {
            infinite = true;
            return;
        }
    double ab[3];
    double ac[3];
    for (int i = 0; i < 3; ++i) {
        ab[i] = points[1][i] - points[0][i];
        ac[i] = points[2][i] - points[0][i];
    }
    double normal[3];
    BasicLinearAlgebra::cross3(ab, 1, ac, 1, normal, 1);
    // For ab = (1, 0, 0) and ac = (0, 2, 0) the normal is (0, 0, 2), which adds 1.
    area += std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]) / 2;
}

} // namespace mk
