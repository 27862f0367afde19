/*
 * Turns a line's subset, held as parameter intervals, into homogeneous points. For the ends, an
 * EndpointsProcessor walk gathers the intervals, stretchEnds orders them into one stretch,
 * stretchPoints evaluates its two ends on the line and sublineOrigin picks the finite one. The
 * centre takes a separate walk with BarycenterProcessor, whose sums are then divided by the total
 * length.
 */
#include "linear/subline-points.h"

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "core/real-traits.h"
#include "linear/line3.h"
#include "linear/point.h"
#include "processors/barycenter-processor.h"
#include "processors/endpoints-processor.h"

namespace mk {

namespace {

using BLA = BasicLinearAlgebra;

} // namespace

// Where the point at infinity lies depends on the line's spanning points, so the ends are told
// by their positions in the chart, never by their points.
bool stretchEnds(int count, const EndpointsProcessor::Interval* in, ChartPoint& a, ChartPoint& b, int precision)
{
    using Interval = EndpointsProcessor::Interval;
    const auto atEnd = [&](double t) { return Traits::isZero(t - 1, precision); };
    const auto atStart = [&](double t) { return Traits::isZero(t + 1, precision); };
    // True when `first` runs through a junction into `second`.
    const auto joins = [&](const Interval& first, const Interval& second) {
        // Edges are not compared here, so each case below checks them before asking.
        return atEnd(first.end) && atStart(second.start);
    };
    const auto take = [&](const Interval& from, const Interval& to) {
        a = {from.edge, from.start};
        b = {to.edge, to.end};
        return true;
    };
    switch (count) {
    case 1:
        return take(in[0], in[0]);
    case 2:
        // A junction leads to the other edge, so two intervals of one edge cannot join.
        if (in[0].edge == in[1].edge)
            return false;
        // Edge 0 over [0.5, 1] and edge 1 over [−1, 0] give the ends (0, 0.5) and (1, 0),
        // whichever the walk offered first.
        if (joins(in[0], in[1]))
            return take(in[0], in[1]);
        if (joins(in[1], in[0]))
            return take(in[1], in[0]);
        return false;
    case 3: {
        // Three intervals make one stretch only when one covers its whole edge and links the other
        // two, both on the opposite edge: [0.5, 1] and [−1, −0.5] of edge 0 around all of edge 1
        // run from 0.5 to −0.5.
        int k = 0;
        while (k < 3 && !(atStart(in[k].start) && atEnd(in[k].end)))
            ++k;
        if (k == 3)
            return false;
        const Interval& i = in[(k + 1) % 3];
        const Interval& j = in[(k + 2) % 3];
        if (i.edge != j.edge)
            return false;
        if (joins(i, j))
            return take(i, j);
        if (joins(j, i))
            return take(j, i);
        return false;
    }
    default:
        return false;
    }
}

template <int n>
bool stretchPoints(const Curve& line, const CurveSubset& subset, double (&first)[n], double (&second)[n],
                   int precision)
{
    EndpointsProcessor found(&line, n, precision);
    visitIntervals(subset, found);
    ChartPoint a{}, b{};
    // The ends are evaluated only once stretchEnds has set a and b; first may be written even when
    // second fails.
    return stretchEnds(found.count, found.intervals, a, b, precision) && line.getPointOnCurve(a.edge, a.t, first, precision)
        && line.getPointOnCurve(b.edge, b.t, second, precision);
}

template bool stretchPoints(const Curve&, const CurveSubset&, double (&)[3], double (&)[3], int);
template bool stretchPoints(const Curve&, const CurveSubset&, double (&)[4], double (&)[4], int);

bool sublineOrigin(const LinearSystems::Line3& line, const CurveSubset& subset, LinearSystems::Point3& origin,
                   int precision)
{
    double a[4], b[4];
    if (!stretchPoints(line, subset, a, b, precision))
        return false;
    const bool aFinite = BLA::hnormalize(4, a, 1, precision);
    const bool bFinite = BLA::hnormalize(4, b, 1, precision);
    // Equal flags leave no single finite end to choose.
    if (aFinite == bFinite) {
        storePoint(a, origin);
        return false;
    }
    double(&finite)[4] = aFinite ? a : b;
    const bool scaled = BLA::normalize(4, finite, 1, precision);
    storePoint(finite, origin);
    return scaled;
}

bool sublineIsobarycenter(const LinearSystems::Line3& line, const CurveSubset& subset, LinearSystems::Point3& center,
                          int precision)
{
    BarycenterProcessor mass(&line, 4, precision);
    // The weight stays out of the division below: sums (8, 0, 0, 1) over length 4 give (2, 0, 0,
    // 1).
    mass.sum[3] = 1;
    visitIntervals(subset, mass);
    double c[4] = {mass.sum[0], mass.sum[1], mass.sum[2], mass.sum[3]};
    if (!mass.infinite) {
        // Tested before the division, which a zero length would spoil.
        if (Traits::isZero(mass.totalLength, precision)) {
            storePoint(c, center);
            return false;
        }
        for (int i = 0; i < 3; ++i)
            c[i] /= mass.totalLength;
    }
    const bool scaled = BLA::normalize(4, c, 1, precision);
    storePoint(c, center);
    return scaled;
}

} // namespace mk
