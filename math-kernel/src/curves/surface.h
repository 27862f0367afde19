// The interface every surface kind presents. A point of the surface is a face of its topology
// and a parameter pair (u, v) in [-1, 1]² on that face.
#pragma once

#include "curves/topology.h"

struct sMKPickingRay;
struct MKGraphicDevice;

namespace mk {

class PolygonalSurfaceSubset;

class Surface {
public:
    virtual ~Surface() = default;
    virtual const SurfaceTopology& getTopology() const = 0;
    virtual bool isFaceEnabled(int face) const = 0;
    // point: 4 homogeneous doubles; texture: 3 homogeneous texture coordinates.
    virtual bool getPointOnSurface(int face, double const& u, double const& v, double* point, int p) const = 0;
    virtual bool getTexPointOnSurface(int face, double const& u, double const& v, double* point, double* texture,
                                      int p) const = 0;
    virtual bool pickPointOnSurface(sMKPickingRay* ray, int& face, double& u, double& v, int p) const = 0;
    virtual bool getPointParameter(double const* point, int& face, double& u, double& v, int p) const = 0;
    // Cuts the subset down to the part inside the frame of the column-major 4 × 4 view matrix.
    virtual void clipPolygonal(double const* clip, PolygonalSurfaceSubset& subset, int p) const = 0;
    // a, b, c (and d) are (u, v) pairs of the face.
    virtual void discretizePolygonGraphic3(int face, double const* a, double const* b, double const* c,
                                           MKGraphicDevice const* device, int edgeFlags, int p) const = 0;
    virtual void discretizePolygonGraphic4(int face, double const* a, double const* b, double const* c,
                                           double const* d, MKGraphicDevice const* device, int edgeFlags,
                                           int p) const = 0;
};

} // namespace mk
