// Visitor over the cubic Bézier pieces of a curve.
#pragma once

namespace mk {

class BezierCubicCurveProcessor {
public:
    virtual ~BezierCubicCurveProcessor() = default;
    // controlPoints: four homogeneous points of four doubles each; edge: the curve edge of the piece.
    virtual void operator()(double const* controlPoints, int edge) = 0;
};

} // namespace mk
