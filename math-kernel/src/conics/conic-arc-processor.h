// Collects the triangles of a conic's discretisation for an owner that draws or measures the
// arc afterwards: per triangle its start, control and end point (x, y, z each) and the running
// length before and after it, the length growing by the distance from the start to the control
// point. It may be fed several arcs in turn; the arrays then grow across them.
#pragma once

#include <cmath>
#include <vector>

#include "conics/quadratic-systems.h"
#include "triangulation/triangle-processor.h"
#include "triangulation/triangle.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::ConicArcProcessor : public TriangleProcessor {
public:
    ConicArcProcessor(const sConicData* data, int precision)
        : data(data), precision(precision)
    {
    }

    // Corners A, B, X of four numbers each; a triangle of another dimension (a face triangle) is
    // not a piece and is ignored.
    void process3(Triangle const* triangle, void*) override
    {
        if (!triangle || triangle->dimension != 4)
            return;
        const double* A = triangle->corners;
        const double* B = A + 4;
        const double* X = A + 8;
        const R step = std::sqrt((X[0] - A[0]) * (X[0] - A[0]) + (X[1] - A[1]) * (X[1] - A[1])
                                 + (X[2] - A[2]) * (X[2] - A[2]));
        const R before = length;
        length = before + step;
        for (const double* corner : {A, X, B})
            controlPoints.insert(controlPoints.end(), corner, corner + 3);
        lengthPairs.push_back(before);
        lengthPairs.push_back(length);
        ++count;
    }

    const sConicData* data;
    int count = 0;
    R length = R(0);
    std::vector<R> controlPoints; // A, X, B per triangle
    std::vector<R> lengthPairs;   // before, after per triangle
    int precision;
};

} // namespace mk
