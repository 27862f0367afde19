// A plane line has no update routine: whoever sets its coefficients rebuilds its two spanning
// points from them with this.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "linear/line2.h"

namespace mk {

// The second and third columns of an orthonormal basis led by the coefficients are orthogonal
// to them, so they are two independent points of the line; each is turned to a weight that is
// not negative. Coefficients of no length leave the points as they were.
inline void setLine2PointsFromCoefficients(LinearSystems::Line2& line, int precision)
{
    double basis[3][3];
    double work[3 + 1];
    if (BasicLinearAlgebra::obasis(3, 1, line.coefficients, 3, basis[0], 3, work, precision) < 1)
        return;
    for (int k = 0; k < 2; ++k) {
        const double* column = basis[k + 1];
        const double sign = column[2] < 0.0 ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i)
            line.points[k][i] = sign * column[i];
    }
}

} // namespace mk
