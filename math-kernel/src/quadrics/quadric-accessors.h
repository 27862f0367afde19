// What is read off spheres and plane quadrics as numbers and planes.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "linear/plane3.h"
#include "quadrics/quadric3.h"

namespace mk {

// A sphere's matrix has (−c, |c|² − r²) for its last row, c its centre.
template <class R>
int QuadraticSystemsT<R>::sphereCoordinates(const Quadric3& quadric, R* out)
{
    switch (quadric.kind) {
    case kSphere:
        for (int i = 0; i < 3; ++i)
            out[i] = -quadric.matrix[i][3];
        out[3] = R(1);
        out[4] = quadric.parameters[0];
        return 1;
    case kPlane:
        BasicLinearAlgebraT<R>::copy(4, quadric.frame[3], 1, out, 1);
        out[4] = R(0);
        return 0;
    default:
        return -1;
    }
}

template <class R>
bool QuadraticSystemsT<R>::planeOfFlatQuadric(const Quadric3& quadric, Plane3& plane, int precision)
{
    if (quadric.kind != kPlane)
        return false;
    BasicLinearAlgebraT<R>::copy(4, quadric.frame[3], 1, plane.coefficients, 1);
    return plane.update(LS::kUpdateFromCoefficients, precision);
}

} // namespace mk
