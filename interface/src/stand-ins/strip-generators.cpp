/*
 * Accepts each strip or Bezier request and returns without reading an argument or emitting
 * geometry. Output parameters such as the running length therefore keep the values the caller
 * passed in.
 */
#include "stand-ins/strip-generators.h"

namespace de {

void generateConicSegment(const double*, const double*, const double*, const double*, const double*, int, double, bool,
                          bool, double, double)
{
}

int generatePolylineSegment(const double*, const double*, const double*, double*, double*, int, double, bool, bool, bool,
                            double*)
{
    // Reports the leg as drawn, so a caller that relies on this answer moves P0 on to the next
    // point, although normal, side and runningLength were not written.
    return 1;
}

void generateBezierCubicCylinder(const double*, int, double, bool, bool, double, double) {}

void generateFrustumQuadrangle(const double*, const double*, const double*, const double*, const double*,
                               const double*, const double*, double, bool, bool, double, double)
{
}

void generateConeTriangle(const double*, const double*, const double*, const double*, const double*, const double*,
                          const double*, const double*, double, bool, bool, double, double)
{
}

void glRenderBezierCubicCurve(const double*, double, int, bool, bool, double*, int) {}

void glRenderBezierHalfConeSurface(const double*, const double*, const double*, double, double*, bool, bool, int) {}

void glRenderBezierFrustumSurface(const double*, const double*, const double*, const double*, double, double*, bool,
                                  bool, int)
{
}

} // namespace de
