// The quadric surface: a sphere, a cone or cylinder, a pair of planes or a plane, kept as the
// 4 × 4 frame F that maps the kind's standard surface onto it, with F's LU factors, the kind's
// numbers and the surface's matrix Q (X on the surface when Xᵀ·Q·X = 0). A cone or cylinder is
// limited by the two bounding planes. Matrices are stored column by column.
#pragma once

#include "curves/surface.h"
#include "curves/topology.h"
#include "conics/quadratic-systems.h"

namespace mk {

template <class R>
class QuadraticSystemsT<R>::Quadric3 : public Object, public Surface {
public:
    int kind;
    R frame[4][4];
    R frameLU[4][4];
    int framePivots[4];
    R parameters[3]; // a sphere's radius; a cone's generating conic (a, b, c)
    R matrix[4][4];
    bool deriveBounds; // updating the derived fields of a cone also rebuilds its bounds
    R bounds[2][4] = {{R(0), R(0), R(0), R(1)}, {R(0), R(0), R(0), R(1)}};

    // Recomputes frameLU, framePivots, matrix (and bounds when deriveBounds is set) from kind,
    // frame and parameters; false when the quadric is not defined.
    bool updateSecondaryFields(int precision);
    // The measure is set to 0 first; 1 with it, 0 with LARGEST_POSITIVE for an unbounded quadric,
    // a negative code when it cannot be computed.
    int getVolume(R& volume, int precision) const;
    int getArea(R& area, int precision) const;
    // A quadric too large to be clipped by the view is drawn within a fixed sphere about the
    // origin: 1 with that sphere written, 0 when the given sphere is small enough to need none.
    static int getAdHocClippingSphere(R const* centre, R radius, R* sphereCentre, R* sphereRadius);

    const SurfaceTopology& getTopology() const override { return *gQuadricTopology; }
    // Every face of the topology; the point operations refuse the faces the kind does not have.
    bool isFaceEnabled(int face) const override { return static_cast<unsigned>(face) < 23u; }

    bool getPointOnSurface(int face, double const& u, double const& v, double* point, int p) const override;
    // The texture coordinates are (u, v, 1), written even when the point cannot be.
    bool getTexPointOnSurface(int face, double const& u, double const& v, double* point, double* texture,
                              int p) const override;
    bool pickPointOnSurface(sMKPickingRay* ray, int& face, double& u, double& v, int p) const override;
    // A quadric's points are located back on its faces by getQuadricParameter.
    bool getPointParameter(double const*, int&, double&, double&, int) const override { return false; }
    // A quadric subset is never clipped to the view.
    void clipPolygonal(double const*, PolygonalSurfaceSubset&, int) const override {}
    void discretizePolygonGraphic3(int face, double const* a, double const* b, double const* c,
                                   MKGraphicDevice const* device, int edgeFlags, int p) const override;
    void discretizePolygonGraphic4(int, double const*, double const*, double const*, double const*,
                                   MKGraphicDevice const*, int, int) const override
    {
    }

private:
    // bounds from the base conic and the apex; flat: the apex lies in the base plane.
    bool deriveBoundingPlanes(bool flat, int precision);
};

} // namespace mk
