// The plane line a·x + b·y + c·w = 0, kept both as its coefficients and as two homogeneous
// points that span it. It has no update: constructions fill the points and take the
// coefficients as their null vector; the text reader does the reverse.
#pragma once

#include "curves/curve.h"
#include "linear/linear-systems.h"

namespace mk {

template <class R>
class LinearSystemsT<R>::Line2 : public Object, public Curve {
public:
    R coefficients[3];
    R points[2][3];

    const CurveTopology& getTopology() const override { return *gLineTopology; }
    // The index is read as unsigned, so a negative edge is not enabled.
    bool isEdgeEnabled(int edge) const override { return static_cast<unsigned>(edge) < 2u; }

    bool getPointOnCurve(int edge, double const& t, double* point, int p) const override;
    bool pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const override;
    bool getPointParameter(double const* point, int& edge, double& t, int p) const override;
    void insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const override;
    void discretizeArcGraphic(int edge, double const& t0, double const& t1, MKGraphicDevice const* device,
                              int p) const override;
};

template <class R>
bool LinearSystemsT<R>::areLinesEqual(const Line2& p, const Line2& q, int precision)
{
    return areProportional(3, p.coefficients, q.coefficients, precision);
}

} // namespace mk
