// Sums the arcs of a circle that a subset's intervals cover, each measured counterclockwise
// about the conic's normal from its start to its end, as an angle and as a length. Any interval
// that cannot be measured clears ok, and nothing more is added.
#pragma once

#include "curves/segment-processor.h"
#include "conics/quadratic-systems.h"
#include "linear/point.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::LengthAndAngleOfCircleArcProcessor : public SegmentProcessor {
public:
    // centre: the circle's centre divided by its weight; normal: three numbers, copied.
    LengthAndAngleOfCircleArcProcessor(const Conic3* conic, const Point3& centre, const R* normal, int precision)
        : conic(conic), centre(centre), normal{normal[0], normal[1], normal[2]}, precision(precision)
    {
    }

    void operator()(int, double const* t0, double const* t1, int edge) override;

    bool ok = true;
    const Conic3* conic;
    Point3 centre;
    R normal[3];
    R length = R(0);
    R angle = R(0);
    int precision;
};

} // namespace mk
