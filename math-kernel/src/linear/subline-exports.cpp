// The exported functions of the LineSubset2 and LineSubset3 kinds: sublines clipped, drawn,
// measured, tested and built from points (created and reset with the other curve subsets). A
// subset holds only parameter intervals of the line chart, so every answer in points is computed
// through the line it is paired with.
#include "kx3mk/mk-sublines.h"

#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "linear/line-chart.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/point.h"
#include "linear/subline-points.h"
#include "plane-subsets/subset-drawing-exports.h"
#include "processors/curve-subset-clipping.h"
#include "processors/edge-interval-projection-processor.h"
#include "processors/length-processor.h"
#include "subsets/curve-subset.h"
#include "transformations/projective-transformation.h"

using BLA = mk::BasicLinearAlgebra;
using LS = mk::LinearSystems;

namespace {

// Shared by the calls below, so that a parameter found in a subset by one export is judged at the
// same precision by another.
constexpr int p = mk::Epsilon;

// Clips the subset in place, for the plane and for space alike; the handle types decide which. The
// 0 says that the clipping ran, not whether anything of the subset is left.
template <class SubsetHandle, class LineHandle, class TransfoHandle>
int clip(SubsetHandle* subsetHandle, const LineHandle* lineHandle, const TransfoHandle* viewHandle)
{
    return mk::flat::status([&] {
        auto& subset = mk::out(subsetHandle);
        const auto& line = mk::in(lineHandle);
        const auto& view = mk::in(viewHandle);
        mk::clipToView(line, view.matrix, subset, p);
        return 0;
    });
}

// n = 3 in the plane, 4 in space.
template <int n, class LineHandle, class SubsetHandle, class PointHandle>
int endpoints(const LineHandle* lineHandle, const SubsetHandle* subsetHandle, PointHandle* firstHandle,
              PointHandle* secondHandle)
{
    return mk::flat::truth([&] {
        const auto& line = mk::in(lineHandle);
        const auto& subset = mk::in(subsetHandle);
        auto& first = mk::out(firstHandle);
        auto& second = mk::out(secondHandle);
        double a[n], b[n];
        // Without two end points nothing is stored in either output.
        if (!mk::stretchPoints(line, subset, a, b, p))
            return false;
        // Both results are kept in variables of their own: joined directly by &&, a failure on the
        // first point would leave the second one unscaled. Both points are stored even when the
        // answer is then false.
        const bool firstScaled = BLA::normalize(n, a, 1, p);
        const bool secondScaled = BLA::normalize(n, b, 1, p);
        mk::storePoint(a, first);
        mk::storePoint(b, second);
        return firstScaled && secondScaled;
    });
}

// The chart position (edge, t) of a line parameter; false when it has none.
bool chartPosition(const LS::Line3& line, const mk::PointOnLineRep& parameter, mk::CurveParameter& position)
{
    // Goes from the parameter T to the weights Y on the line's spanning points, and from those to
    // the edge and its t. The second call needs the y the first one fills, and callers may use the
    // position only when the answer is true.
    double y[2];
    return LS::convertTToY(line, parameter.t, y, p) && LS::convertYToPOnLine(y, position.edge, position.t, p);
}

// Negative answers of the subline constructions (a point at infinity, or equal points for a
// ray) are the exported 0.
int sublineCode(int code)
{
    // Zero and positive codes pass unchanged: −1 becomes 0, 1 stays 1.
    return code < 0 ? 0 : code;
}

} // namespace

MK_EXPORT int MKClipLineSubset2(sMKLineSubset2* subset, const sMKLine2* line, const sMKTransfo2* view)
{
    return clip(subset, line, view);
}

MK_EXPORT int MKClipLineSubset3(sMKLineSubset3* subset, const sMKLine3* line, const sMKTransfo3* view)
{
    return clip(subset, line, view);
}

MK_EXPORT int MKDiscretizeGraphicLine2(const sMKLineSubset2* subset, const sMKLine2* line, const MKGraphicDevice* device)
{
    return mk::drawCurveSubset(subset, line, device);
}

MK_EXPORT int MKDiscretizeGraphicLine3(const sMKLineSubset3* subset, const sMKLine3* line, const MKGraphicDevice* device)
{
    return mk::drawCurveSubset(subset, line, device);
}

MK_EXPORT int MKGetLengthOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKReal* length)
{
    return mk::flat::status([&] {
        const auto& l = mk::in(line);
        // Tested before the handle is converted, so a null subset answers 0, as an infinite length
        // does. The length handle has not been touched at this point.
        if (!subset)
            return 0;
        const auto& s = mk::in(subset);
        auto& out = mk::out(length);
        // The processor gathers its total over the intervals that visitIntervals hands it, so its
        // fields are read only after the visit.
        mk::LengthProcessor sum(&l, 4, p);
        mk::visitIntervals(s, sum);
        // The flag is looked at before the sum: an infinite subline answers 0 and leaves the
        // caller's length unwritten.
        if (sum.infinite)
            return 0;
        out.value = sum.length;
        return 1;
    });
}

MK_EXPORT int MKGetOriginOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* origin)
{
    return mk::flat::truth([&] {
        const auto& l = mk::in(line);
        const auto& s = mk::in(subset);
        // The line goes with the subset because the intervals alone fix no point in space; the
        // truth of the answer is that of the construction.
        return mk::sublineOrigin(l, s, mk::out(origin), p);
    });
}

MK_EXPORT int MKGetEndpointsOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* first, sMKPoint3* second)
{
    return endpoints<4>(line, subset, first, second);
}

MK_EXPORT int MKGetEndpointsOfSubline2(const sMKLine2* line, const sMKLineSubset2* subset, sMKPoint2* first, sMKPoint2* second)
{
    return endpoints<3>(line, subset, first, second);
}

MK_EXPORT int MKGetIsobarycenterOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* center)
{
    return mk::flat::truth([&] {
        const auto& l = mk::in(line);
        const auto& s = mk::in(subset);
        return mk::sublineIsobarycenter(l, s, mk::out(center), p);
    });
}

MK_EXPORT int MKIsParameterInLineSubset3(const sMKLineParameter3* parameter, const sMKLine3* line, const sMKLineSubset3* subset)
{
    return mk::flat::truth([&] {
        const auto& rep = mk::in(parameter);
        const auto& l = mk::in(line);
        const auto& s = mk::in(subset);
        mk::CurveParameter position;
        // A parameter without a chart position counts as outside the subset, and && keeps contains
        // from looking at a position that was not found.
        return chartPosition(l, rep, position) && mk::contains(s, position.edge, position.t, p);
    });
}

// The parameter is both input and output: its t is read to find the chart position and replaced at
// the end by that of the nearest position in the subset. Each failure before the final conversion
// returns with it unchanged.
MK_EXPORT int MKProjectParameterOnLineSubset3(sMKLineParameter3* parameter, const sMKLineSubset3* subset, const sMKLine3* line)
{
    return mk::flat::truth([&] {
        auto& rep = mk::out(parameter);
        const auto& s = mk::in(subset);
        const auto& l = mk::in(line);
        mk::CurveParameter position;
        if (!chartPosition(l, rep, position))
            return false;
        // A position already in the subset needs no search, but it still goes through the
        // conversion back below, so its t is written again in that case too.
        if (!mk::contains(s, position.edge, position.t, p)) {
            // The processor gets the address of position, which is read again after the visit:
            // that is how the nearest position comes back.
            mk::EdgeIntervalProjectionProcessor nearest(&l, &position, 4, p);
            // The target is the space point of the starting position, brought to weight 1 so that
            // distances can be measured from it; a point at infinity has none, and the projection
            // fails.
            if (!l.getPointOnCurve(position.edge, position.t, nearest.target, p)
                || !BLA::hnormalize(4, nearest.target, 1, p))
                return false;
            // Set only once the target is complete and before the visit, which relies on both.
            nearest.active = true;
            mk::visitIntervals(s, nearest);
        }
        double y[2];
        // The way of chartPosition in reverse: edge and t to the weights Y, then Y to T, which is
        // what the handle stores.
        return LS::convertPToYOnLine(position.edge, position.t, y, p) && LS::convertYToT(l, y, rep.t, p);
    });
}

MK_EXPORT int MKGetRayByTwoPoints3(const sMKPoint3* origin, const sMKPoint3* through, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::status([&] {
        const auto& a = mk::in(origin);
        const auto& b = mk::in(through);
        // The flag true asks for a ray, false below for a segment. Line and subset are filled as a
        // pair: the intervals have their meaning only on the chart of this line, so a caller must
        // keep the two together.
        return sublineCode(LS::sublineByTwoPoints(a, b, mk::out(line), mk::out(subset), true, p));
    });
}

MK_EXPORT int MKGetSegmentByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::status([&] {
        const auto& from = mk::in(a);
        const auto& to = mk::in(b);
        // The order of the points matters to the chart, as the line is built from the first to the
        // second.
        return sublineCode(LS::sublineByTwoPoints(from, to, mk::out(line), mk::out(subset), false, p));
    });
}

MK_EXPORT int MKGetSegmentByPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::status([&] {
        const auto& from = mk::in(point);
        const auto& v = mk::in(vector);
        // No flag is needed here, as this construction has one form; its negative codes become 0
        // like those of the two above.
        return sublineCode(LS::sublineByPointAndVector(from, v, mk::out(line), mk::out(subset), p));
    });
}
