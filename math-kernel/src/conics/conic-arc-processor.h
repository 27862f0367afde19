// Collects the pieces a conic arc is cut into, as triangles of its start, end and control
// point, into the arrays its owner reads afterwards: nine coordinates per piece (start, control
// and end point) and two running lengths (before and after the piece, measured from start to
// control point). The renderer's collection is the one a space conic's drawing reads.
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
    ConicArcProcessor(const sConicData* data, int precision) : data(data), precision(precision) {}

    // A triangle of another dimension than 4 is no piece of a space conic and is left out.
    void process3(Triangle const* triangle, void*) override
    {
        if (!triangle || triangle->dimension != 4)
            return;
        const R* A = triangle->corners;
        const R* B = A + 4;
        const R* X = A + 8;
        const R d[3] = {X[0] - A[0], X[1] - A[1], X[2] - A[2]};
        const R before = length;
        length += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (const R* corner : {A, X, B})
            controlPoints.insert(controlPoints.end(), corner, corner + 3);
        lengthPairs.push_back(before);
        lengthPairs.push_back(length);
        ++count;
    }

    const sConicData* data;
    int count = 0;
    R length = R(0);
    std::vector<R> controlPoints;
    std::vector<R> lengthPairs;
    int precision;
};

template <class R>
class QuadraticSystemsT<R>::ConicRendererProcessor : public ConicArcProcessor {
public:
    using ConicArcProcessor::ConicArcProcessor;
};

} // namespace mk
