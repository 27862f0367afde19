// Drawing a plane conic: a proper conic's arc as cubic control polygons in one primitive, which
// is sent whatever the device's flags; a degenerate conic's edge as an arc of its line.
#pragma once

#include "conics/conic-cubic-processor.h"
#include "conics/conic-discretization.h"
#include "conics/conic2-picking.h"
#include "conics/conic2.h"
#include "linear/line2-clipping.h"
#include "linear/linear-constructions.h"

namespace mk {

// The driver's answer is not looked at: an arc that fails is drawn as far as it got. Both
// degenerate kinds share the lines of edges 2 to 7, so either draws whichever of them it is
// asked for; a subset only ever asks for the edges its conic has.
template <class R>
void QuadraticSystemsT<R>::Conic2::discretizeArcGraphic(int edge, double const& t0, double const& t1,
                                                        MKGraphicDevice const* device, int p) const
{
    if (kind == kProperConic) {
        if (!isEdgeEnabled(edge))
            return;
        ConicCubicProcessor pieces(device);
        pieces.begin();
        discConicBezierCubic(conicData(), edge, t0, t1, pieces, p);
        pieces.end();
        return;
    }
    if ((kind != kLinePair && kind != kDoubleLine) || edge < 2 || edge > 7)
        return;
    // The lines as the point mapping runs them: P0 + P1 to P1, P0 + P2 to P2, P0 to P1.
    const R* P0 = frame[0];
    const R* through = edge < 4 || edge > 5 ? frame[1] : frame[2];
    R start[3];
    for (int i = 0; i < 3; ++i)
        start[i] = edge < 6 ? P0[i] + through[i] : P0[i];
    Line2 line;
    if (LS::lineByTwoPoints(conic_detail::pointOf<Point2>(start), conic_detail::pointOf<Point2>(through), line, p))
        line.discretizeArcGraphic(edge % 2, t0, t1, device, p);
}

} // namespace mk
