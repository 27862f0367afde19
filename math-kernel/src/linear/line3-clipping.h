// Clipping and drawing of the space line.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "linear/line3.h"

namespace mk {

// clip maps a point X to X·clip, the matrix read row by row; the box is |x_j / w| ≤ 1 on the
// three slabs.
template <class R>
void LinearSystemsT<R>::Line3::insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const
{
    R mapped[2][4];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) {
            mapped[k][j] = R(0);
            for (int i = 0; i < 4; ++i)
                mapped[k][j] += points[k][i] * clip[i * 4 + j];
        }
    for (int slab = 0; slab < 3; ++slab)
        insertLineClippingTransitions(mapped[0][slab], mapped[0][3], mapped[1][slab], mapped[1][3], R(-1), R(1),
                                      clipper, slab, 0, 1, p);
}

// Both ends are computed before anything is sent, so that a degenerate line sends nothing
// rather than an unfinished primitive. The texture coordinate is the signed position along the
// line's direction.
template <class R>
void LinearSystemsT<R>::Line3::discretizeArcGraphic(int edge, double const& t0, double const& t1,
                                                    MKGraphicDevice const* device, int p) const
{
    GraphicStream stream(device);
    if (!stream.wants(GraphicStream::kCurves))
        return;
    R ends[2][4];
    if (!getPointOnCurve(edge, t0, ends[0], p) || !getPointOnCurve(edge, t1, ends[1], p))
        return;
    R D[3] = {plucker[0], plucker[1], plucker[2]};
    BasicLinearAlgebraT<R>::normalize(3, D, 1, p);
    R textures[2][2];
    for (int k = 0; k < 2; ++k) {
        const R* x = ends[k];
        const R position = Traits::isZero(x[3], p) ? R(0) : (D[0] * x[0] + D[1] * x[1] + D[2] * x[2]) / x[3];
        textures[k][0] = textures[k][1] = position;
    }
    stream.begin(kLinePrimitives);
    stream.vertex(ends[0], textures[0]);
    stream.vertex(ends[1], textures[1]);
    stream.end();
}

} // namespace mk
