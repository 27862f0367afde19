// The space conic: its frame P0, P1, P2 (x, y, z, w each) spanning the conic's plane, its
// matrix [[0, a, b], [a, 0, c], [b, c, 0]] in frame coordinates with its adjugate, and the LU
// factors of F = (P0, P1, P2, N), N the plane's coefficients, which turn a space point into its
// frame coordinates and its component off the plane. normal orients the plane.
#pragma once

#include <iosfwd>

#include "curves/curve.h"
#include "curves/topology.h"
#include "conics/quadratic-systems.h"

namespace mk {

class TextReader;

template <class R>
class QuadraticSystemsT<R>::Conic3 : public Object, public Curve {
public:
    R frame[3][4];
    R matrix[3][3];
    R dualMatrix[3][3];
    R coefficients[3];
    R frameLU[4][4]; // column by column
    int framePivots[4];
    int kind;
    R normal[3];

    sConicMapping mapping() const { return {4, kind, coefficients[0], coefficients[1], coefficients[2], frame[0]}; }

    // length := 0 first; 1 with the length of a closed curve, 0 with LARGEST_POSITIVE for an
    // unbounded one, -1.
    int getLength(R& length, int precision) const;

    const CurveTopology& getTopology() const override { return *gConicTopology; }
    bool isEdgeEnabled(int edge) const override { return QuadraticSystemsT::isEdgeEnabled(kind, edge); }

    bool getPointOnCurve(int edge, double const& t, double* point, int p) const override;
    bool pickPointOnCurve(sMKPickingRay* ray, int& edge, double& t, int p) const override;
    // The conic's point that a ray through the point, perpendicular to the conic's plane, picks.
    bool getPointParameter(double const* point, int& edge, double& t, int p) const override;
    void insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const override;
    void discretizeArcGraphic(int edge, double const& t0, double const& t1, MKGraphicDevice const* device,
                              int p) const override;

    // The conic text (conic-text.h): "(" kind "," and twelve numbers ")", the frame of a
    // degenerate conic or the elements of a proper one. Writing sends nothing for any other kind,
    // and answers false, with nothing sent, for a number that is not finite. Reading leaves the
    // conic as it was unless the text is one such tuple, and answers only that.
    bool serialize(std::wostream& out, int precision) const;
    bool parse(TextReader& reader, int precision);

private:
    // The two ways a proper conic is picked from the point H where the ray meets its plane.
    bool pickRadially(const Plane3& plane, const R* H, int& edge, R& t, int p) const;
    bool pickByCoordinates(const R* H, sMKPickingRay& ray, int& edge, R& t, int p) const;
};

} // namespace mk
