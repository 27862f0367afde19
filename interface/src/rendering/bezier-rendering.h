// Thick cubic Bezier curves and the sheets bounded by them: a piece is split in halves until every
// part is flat, and each flat part is drawn as a tube segment, a sector of a cone sheet towards an
// apex, or a quadrangle of a frustum sheet towards a cutting plane. The caller's running length is
// the arc length drawn so far; it gives the texture coordinates along the curve.
#ifndef KX3DE_INTERFACE_BEZIER_RENDERING_H
#define KX3DE_INTERFACE_BEZIER_RENDERING_H

#include "de/de.h"

namespace de {

// Splitting ends on every polygon: non-finite control points draw nothing, and a part split this
// many times, or once this many parts are drawn, is not split further.
inline constexpr int kBezierMaxDepth = 40;
inline constexpr int kBezierMaxPieces = 1 << 16;

// True when both inner control points lie within 2^-precision of the chord (by excess along it
// and by the 1-norm of their offset).
bool isBezierPolValid(const double* controls, int precision);

DE_VISIBLE void glRenderBezierCubicCurve(const double* controls, double radius, int n, bool normals, bool texture,
                                         double* runningLength, int precision);
DE_VISIBLE void glRenderBezierHalfConeSurface(const double* controls, const double* apex, const double* quadric,
                                              double thickness, double* runningLength, bool normals, bool texture,
                                              int precision);
// Draws nothing at all when the apex lies on the plane or a control point cannot be projected.
DE_VISIBLE void glRenderBezierFrustumSurface(const double* controls, const double* apex, const double* plane,
                                             const double* quadric, double thickness, double* runningLength,
                                             bool normals, bool texture, int precision);
// A bicubic patch (4 x 4 control points, point (i, j) at 12i + 3j) sampled nu x nv times, as a slab
// of the given thickness; border bits 1, 2, 4, 8 close the sides u = 0, u = 1, v = 0, v = 1.
// Corner texture coordinates (s, t) at (u, v) = (0, 0), (0, 1), (1, 0), (1, 1).
DE_VISIBLE void glRenderBezierBiCubicPatch(const double* controls, int nu, int nv, double thickness, int borders,
                                           bool normals, bool texture, const double* cornerTextures);

} // namespace de

#endif
