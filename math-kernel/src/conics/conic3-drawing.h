// Drawing an arc of a space conic. A proper conic is cut into pieces by the conic
// discretisation and sent as one record of pieces; a degenerate conic draws the line of each
// of its edges.
#pragma once

#include <cmath>

#include "conics/conic-renderer-processor.h"
#include "conics/conic-metrics.h"
#include "conics/conic3-picking.h"
#include "conics/conic3.h"
#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "linear/line3.h"

namespace mk {

// The lengths along the arc become texture values that run in whole units over a closed curve,
// so a dashed or textured circle closes on itself: they are scaled by the nearest whole length
// over the length. An unbounded conic keeps them; a curve shorter than half a unit takes the
// drawn arc's length instead. Whatever fails after the begin record, the end record follows.
// Both degenerate kinds share the lines of edges 2 to 7, so either kind draws whichever of
// them it is asked for; a subset only ever asks for the edges its conic has.
template <class R>
void QuadraticSystemsT<R>::Conic3::discretizeArcGraphic(int edge, double const& t0, double const& t1,
                                                        MKGraphicDevice const* device, int p) const
{
    GraphicStream stream(device);
    if (!stream.wants(GraphicStream::kCurves))
        return;
    if (kind == kLinePair || kind == kDoubleLine) {
        Line3 line;
        if (conic_detail::lineOfEdge<R>(*this, edge, line, p))
            line.discretizeArcGraphic(edge % 2, t0, t1, device, p);
        return;
    }
    if (kind != kProperConic || !isEdgeEnabled(edge))
        return;
    const sConicData data{mapping(), matrix[0], frameLU[0], framePivots};
    ConicRendererProcessor pieces(&data, p);
    stream.begin(kConicPieces);
    struct Closing {
        GraphicStream& stream;
        ~Closing() { stream.end(); }
    } closing{stream};
    R length = R(0);
    const int bounded = getLength(length, p);
    if (bounded >= 0) {
        R scale = bounded == 1 ? std::floor(length + R(0.5)) / length : Traits::ONE;
        discretizeConic(data, edge, t0, t1, pieces, 8, p);
        const std::size_t n = static_cast<std::size_t>(pieces.count);
        if (n >= 1 && pieces.controlPoints.size() == 9 * n && pieces.lengthPairs.size() == 2 * n) {
            if (!(scale > R(0))) {
                const R last = pieces.lengthPairs.back();
                scale = std::floor(last + R(0.5)) / last;
            }
            for (R& value : pieces.lengthPairs)
                value *= scale;
            stream.items(pieces.count, pieces.controlPoints.data(), pieces.lengthPairs.data());
        }
    }
}

} // namespace mk
