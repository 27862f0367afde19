// The plane conic: its frame P0, P1, P2 (x, y, w each), its numbers (a, b, c) and its matrix M
// in plane coordinates (X on the conic when Xᵀ·M·X = 0) with the adjugate of M, which maps a
// line to its pole. Only the diagonal and upper triangle of either matrix are read.
#pragma once

#include "curves/curve.h"
#include "curves/topology.h"
#include "conics/quadratic-systems.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::Conic2 : public Object, public Curve {
public:
    R frame[3][3];
    R coefficients[3]; // a = P0ᵀ·M·P1, b = P0ᵀ·M·P2, c = P1ᵀ·M·P2
    R matrix[3][3];
    R dualMatrix[3][3];
    int kind;

    sConicMapping mapping() const { return {3, kind, coefficients[0], coefficients[1], coefficients[2], frame[0]}; }
    sConicData conicData() const { return {mapping(), matrix[0], nullptr, nullptr}; }

    const CurveTopology& getTopology() const override { return *gConicTopology; }
    bool isEdgeEnabled(int edge) const override { return QuadraticSystemsT::isEdgeEnabled(kind, edge); }

    bool getPointOnCurve(int edge, double const& t, double* point, int p) const override;
    // The ray's origin (x, y) is the pick point; the ray's distance is written, its depth kept.
    bool pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const override;
    // A plane conic does not locate its points back on its edges.
    bool getPointParameter(double const*, int&, double&, int) const override { return false; }
    void insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const override;
    void discretizeArcGraphic(int edge, double const& t0, double const& t1, MKGraphicDevice const* device,
                              int p) const override;
};

} // namespace mk
