// The interface every curve kind presents, so that subsets, clipping, picking, measuring and
// drawing are written once. A point of the curve is an edge of its topology and a parameter
// in [-1, 1] on that edge.
#pragma once

#include "curves/topology.h"

struct sMKPickingRay;
struct MKGraphicDevice;

namespace mk {

class CurveClipper;

class Curve {
public:
    virtual ~Curve() = default;
    virtual const CurveTopology& getTopology() const = 0;
    virtual bool isEdgeEnabled(int edge) const = 0;
    // The homogeneous point: 3 doubles for a plane curve, 4 for a space curve.
    virtual bool getPointOnCurve(int edge, double const& t, double* point, int p) const = 0;
    virtual bool pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const = 0;
    virtual bool getPointParameter(double const* point, int& edge, double& t, int p) const = 0;
    // clip is the column-major view matrix: 3 × 3 for plane curves, 4 × 4 for space curves.
    virtual void insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const = 0;
    virtual void discretizeArcGraphic(int edge, double const& t0, double const& t1, MKGraphicDevice const* device,
                                      int p) const = 0;
};

} // namespace mk
