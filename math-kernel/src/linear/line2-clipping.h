// Clipping and drawing of the plane line.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "curves/curve-clipper.h"
#include "linear/line2.h"

namespace mk {

// clip maps a point X to X·clip, the 3 × 3 matrix read row by row. A plane line has no third
// slab: it is declared inside there everywhere.
template <class R>
void LinearSystemsT<R>::Line2::insertAllClippingTransitions(double const* clip, CurveClipper& clipper, int p) const
{
    R mapped[2][3];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j) {
            mapped[k][j] = R(0);
            for (int i = 0; i < 3; ++i)
                mapped[k][j] += points[k][i] * clip[i * 3 + j];
        }
    for (int slab = 0; slab < 2; ++slab)
        insertLineClippingTransitions(mapped[0][slab], mapped[0][2], mapped[1][slab], mapped[1][2], R(-1), R(1),
                                      clipper, slab, 0, 1, p);
    clipper.insertClippingPosition(0, 0.2, CurveClipper::kIn, 2);
}

// As the space line draws: both ends first, then the primitive, with the signed position along
// the direction (b, −a) as the one texture coordinate.
template <class R>
void LinearSystemsT<R>::Line2::discretizeArcGraphic(int edge, double const& t0, double const& t1,
                                                    MKGraphicDevice const* device, int p) const
{
    GraphicStream stream(device);
    if (!stream.wants(GraphicStream::kCurves))
        return;
    R ends[2][3];
    if (!getPointOnCurve(edge, t0, ends[0], p) || !getPointOnCurve(edge, t1, ends[1], p))
        return;
    R D[2] = {coefficients[1], -coefficients[0]};
    BasicLinearAlgebraT<R>::normalize(2, D, 1, p);
    R textures[2];
    for (int k = 0; k < 2; ++k) {
        const R* x = ends[k];
        textures[k] = Traits::isZero(x[2], p) ? R(0) : (D[0] * x[0] + D[1] * x[1]) / x[2];
    }
    stream.begin(kLinePrimitives);
    stream.vertex(ends[0], &textures[0]);
    stream.vertex(ends[1], &textures[1]);
    stream.end();
}

} // namespace mk
