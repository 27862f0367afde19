// The exported functions of the LineSubset2 and LineSubset3 kinds: sublines created, reset,
// clipped, drawn, measured, tested and built from points. A subset holds only parameter
// intervals of the line chart, so every answer in points is computed through the line it is
// paired with.
#include "kx3mk/mk-sublines.h"

#include <stdexcept>

#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "curves/curve-clipper.h"
#include "linear/line-chart.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/point.h"
#include "processors/barycenter-processor.h"
#include "processors/edge-interval-clipper-processor.h"
#include "processors/edge-interval-graphic-processor.h"
#include "processors/edge-interval-projection-processor.h"
#include "processors/endpoints-processor.h"
#include "processors/length-processor.h"
#include "subsets/curve-subset.h"
#include "transformations/projective-transformation.h"

using mk::CurveSubset;
using mk::mk_cast;
using mk::mk_ccast;
using BLA = mk::BasicLinearAlgebra;
using LS = mk::LinearSystems;
using Line2 = LS::Line2;
using Line3 = LS::Line3;
using Point2 = LS::Point2;
using Point3 = LS::Point3;
using Transfo2 = mk::ProjectiveTransformations::ProjectiveTransformation2;
using Transfo3 = mk::ProjectiveTransformations::ProjectiveTransformation3;

namespace {

constexpr int p = mk::Epsilon;

// Intervals in the order every subline answer depends on: edge 0 first, then edge 1.
void visitIntervals(const CurveSubset& subset, mk::SegmentProcessor& processor)
{
    for (std::size_t edge = 0; edge < subset.trees.size(); ++edge)
        subset.trees[edge]->getSegments(processor, static_cast<int>(edge));
}

template <class Handle>
Handle* createLineSubset() noexcept
{
    Handle* subset = nullptr;
    mk::flat::status([&] {
        // Before the library start there is no topology to share.
        if (!mk::gLineTopology)
            throw std::logic_error("the library is not started");
        subset = mk::toHandle<Handle>(new CurveSubset(*mk::gLineTopology));
        return 0;
    });
    return subset;
}

int setToFull(void* handle)
{
    return mk::flat::status([&] {
        for (auto& tree : mk_cast<CurveSubset>(handle)->trees)
            tree->setTo(true);
        return 0;
    });
}

template <class Line, class Transfo>
int clip(void* subsetHandle, const void* lineHandle, const void* viewHandle)
{
    return mk::flat::status([&] {
        CurveSubset* subset = mk_cast<CurveSubset>(subsetHandle);
        const Line* line = mk_ccast<Line>(lineHandle);
        const Transfo* view = mk_ccast<Transfo>(viewHandle);
        mk::CurveClipper clipper(*subset->topology);
        line->insertAllClippingTransitions(view->matrix, clipper, p);
        // An unsettled clipping state leaves the subset as it was rather than guess.
        if (clipper.buildClippingState()) {
            mk::EdgeIntervalClipperProcessor outside(subset, p);
            clipper.getClippedEdges(outside);
        }
        return 0;
    });
}

template <class Line>
int draw(const void* subsetHandle, const void* lineHandle, const MKGraphicDevice* device)
{
    if (!device)
        return -1;
    return mk::flat::status([&] {
        const CurveSubset* subset = mk_ccast<CurveSubset>(subsetHandle);
        mk::EdgeIntervalGraphicProcessor arcs(mk_ccast<Line>(lineHandle), device, p);
        visitIntervals(*subset, arcs);
        return 0;
    });
}

struct ChartPoint {
    int edge;
    double t;
};

// A subline made of one stretch: one interval, or two or three that run into each other
// through the junctions of the two edges (edge 0 at t = 1 is edge 1 at t = −1, and the other
// way round). Where the point at infinity lies depends on the line's spanning points, so the
// ends are told by their positions in the chart, never by their points.
bool stretchEnds(const mk::EndpointsProcessor& found, ChartPoint& a, ChartPoint& b)
{
    using Interval = mk::EndpointsProcessor::Interval;
    const auto atEnd = [](double t) { return mk::Traits::isZero(t - 1, p); };
    const auto atStart = [](double t) { return mk::Traits::isZero(t + 1, p); };
    // True when `first` runs through a junction into `second`.
    const auto joins = [&](const Interval& first, const Interval& second) {
        return atEnd(first.end) && atStart(second.start);
    };
    const auto take = [&](const Interval& from, const Interval& to) {
        a = {from.edge, from.start};
        b = {to.edge, to.end};
        return true;
    };
    if (found.full)
        return false;
    const Interval* in = found.intervals;
    switch (found.count) {
    case 1:
        return take(in[0], in[0]);
    case 2:
        if (in[0].edge == in[1].edge)
            return false;
        if (joins(in[0], in[1]))
            return take(in[0], in[1]);
        if (joins(in[1], in[0]))
            return take(in[1], in[0]);
        return false;
    default: {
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
    }
}

// The points at the two ends of the subline's single stretch (n = 3 in the plane, 4 in space).
template <int n>
bool stretchPoints(const mk::Curve& line, const CurveSubset& subset, double (&first)[n], double (&second)[n])
{
    mk::EndpointsProcessor found(&line, n, p);
    visitIntervals(subset, found);
    ChartPoint a{}, b{};
    return stretchEnds(found, a, b) && line.getPointOnCurve(a.edge, a.t, first, p)
        && line.getPointOnCurve(b.edge, b.t, second, p);
}

template <class Line, class Point, int n>
int endpoints(const void* lineHandle, const void* subsetHandle, void* firstHandle, void* secondHandle)
{
    return mk::flat::truth([&] {
        const Line* line = mk_ccast<Line>(lineHandle);
        const CurveSubset* subset = mk_ccast<CurveSubset>(subsetHandle);
        Point* first = mk_cast<Point>(firstHandle);
        Point* second = mk_cast<Point>(secondHandle);
        double a[n], b[n];
        if (!stretchPoints(*line, *subset, a, b))
            return false;
        const bool firstScaled = BLA::normalize(n, a, 1, p);
        const bool secondScaled = BLA::normalize(n, b, 1, p);
        mk::storePoint(a, *first);
        mk::storePoint(b, *second);
        return firstScaled && secondScaled;
    });
}

// The chart position (edge, t) of a line parameter; false when it has none.
bool chartPosition(const Line3& line, const mk::PointOnLineRep& parameter, mk::CurveParameter& position)
{
    double y[2];
    return LS::convertTToY(line, parameter.t, y, p) && LS::convertYToPOnLine(y, position.edge, position.t, p);
}

bool isInside(const CurveSubset& subset, const mk::CurveParameter& position)
{
    const auto edge = static_cast<std::size_t>(position.edge);
    return edge < subset.trees.size() && subset.trees[edge]->getPointPosition(position.t, p) >= 1;
}

// Negative answers of the subline constructions (a point at infinity, or equal points for a
// ray) are the exported 0.
int sublineCode(int code)
{
    return code < 0 ? 0 : code;
}

} // namespace

MK_EXPORT sMKLineSubset2* MKCreateLineSubset2(void)
{
    return createLineSubset<sMKLineSubset2>();
}

MK_EXPORT sMKLineSubset3* MKCreateLineSubset3(void)
{
    return createLineSubset<sMKLineSubset3>();
}

MK_EXPORT int MKSetToFullLineSubset2(sMKLineSubset2* subset)
{
    return setToFull(subset);
}

MK_EXPORT int MKSetToFullLineSubset3(sMKLineSubset3* subset)
{
    return setToFull(subset);
}

MK_EXPORT int MKClipLineSubset2(sMKLineSubset2* subset, const sMKLine2* line, const sMKTransfo2* view)
{
    return clip<Line2, Transfo2>(subset, line, view);
}

MK_EXPORT int MKClipLineSubset3(sMKLineSubset3* subset, const sMKLine3* line, const sMKTransfo3* view)
{
    return clip<Line3, Transfo3>(subset, line, view);
}

MK_EXPORT int MKDiscretizeGraphicLine2(const sMKLineSubset2* subset, const sMKLine2* line, const MKGraphicDevice* device)
{
    return draw<Line2>(subset, line, device);
}

MK_EXPORT int MKDiscretizeGraphicLine3(const sMKLineSubset3* subset, const sMKLine3* line, const MKGraphicDevice* device)
{
    return draw<Line3>(subset, line, device);
}

MK_EXPORT int MKGetLengthOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKReal* length)
{
    return mk::flat::status([&] {
        const Line3* l = mk_ccast<Line3>(line);
        if (!subset)
            return 0;
        const CurveSubset* s = mk_ccast<CurveSubset>(subset);
        mk::Real* out = mk_cast<mk::Real>(length);
        mk::LengthProcessor sum(l, 4, p);
        visitIntervals(*s, sum);
        if (sum.infinite)
            return 0;
        out->value = sum.length;
        return 1;
    });
}

MK_EXPORT int MKGetOriginOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* origin)
{
    return mk::flat::truth([&] {
        const Line3* l = mk_ccast<Line3>(line);
        const CurveSubset* s = mk_ccast<CurveSubset>(subset);
        Point3* out = mk_cast<Point3>(origin);
        double a[4], b[4];
        if (!stretchPoints(*l, *s, a, b))
            return false;
        const bool aFinite = BLA::hnormalize(4, a, 1, p);
        const bool bFinite = BLA::hnormalize(4, b, 1, p);
        if (aFinite == bFinite) {
            mk::storePoint(a, *out);
            return false;
        }
        double(&finite)[4] = aFinite ? a : b;
        const bool scaled = BLA::normalize(4, finite, 1, p);
        mk::storePoint(finite, *out);
        return scaled;
    });
}

MK_EXPORT int MKGetEndpointsOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* first, sMKPoint3* second)
{
    return endpoints<Line3, Point3, 4>(line, subset, first, second);
}

MK_EXPORT int MKGetEndpointsOfSubline2(const sMKLine2* line, const sMKLineSubset2* subset, sMKPoint2* first, sMKPoint2* second)
{
    return endpoints<Line2, Point2, 3>(line, subset, first, second);
}

MK_EXPORT int MKGetIsobarycenterOfSubline3(const sMKLine3* line, const sMKLineSubset3* subset, sMKPoint3* center)
{
    return mk::flat::truth([&] {
        const Line3* l = mk_ccast<Line3>(line);
        const CurveSubset* s = mk_ccast<CurveSubset>(subset);
        Point3* out = mk_cast<Point3>(center);
        mk::BarycenterProcessor mass(l, 4, p);
        mass.sum[3] = 1;
        visitIntervals(*s, mass);
        double c[4] = {mass.sum[0], mass.sum[1], mass.sum[2], mass.sum[3]};
        // An unbounded subline has its centre at its point at infinity.
        if (!mass.infinite) {
            if (mk::Traits::isZero(mass.totalLength, p)) {
                mk::storePoint(c, *out);
                return false;
            }
            for (int i = 0; i < 3; ++i)
                c[i] /= mass.totalLength;
        }
        const bool scaled = BLA::normalize(4, c, 1, p);
        mk::storePoint(c, *out);
        return scaled;
    });
}

MK_EXPORT int MKIsParameterInLineSubset3(const sMKLineParameter3* parameter, const sMKLine3* line, const sMKLineSubset3* subset)
{
    return mk::flat::truth([&] {
        const mk::PointOnLineRep* rep = mk_ccast<mk::PointOnLineRep>(parameter);
        const Line3* l = mk_ccast<Line3>(line);
        const CurveSubset* s = mk_ccast<CurveSubset>(subset);
        mk::CurveParameter position;
        return chartPosition(*l, *rep, position) && isInside(*s, position);
    });
}

MK_EXPORT int MKProjectParameterOnLineSubset3(sMKLineParameter3* parameter, const sMKLineSubset3* subset, const sMKLine3* line)
{
    return mk::flat::truth([&] {
        mk::PointOnLineRep* rep = mk_cast<mk::PointOnLineRep>(parameter);
        const CurveSubset* s = mk_ccast<CurveSubset>(subset);
        const Line3* l = mk_ccast<Line3>(line);
        mk::CurveParameter position;
        if (!chartPosition(*l, *rep, position))
            return false;
        if (!isInside(*s, position)) {
            mk::EdgeIntervalProjectionProcessor nearest(l, &position, 4, p);
            if (!l->getPointOnCurve(position.edge, position.t, nearest.target, p)
                || !BLA::hnormalize(4, nearest.target, 1, p))
                return false;
            nearest.active = true;
            visitIntervals(*s, nearest);
        }
        double y[2];
        return LS::convertPToYOnLine(position.edge, position.t, y, p) && LS::convertYToT(*l, y, rep->t, p);
    });
}

MK_EXPORT int MKGetRayByTwoPoints3(const sMKPoint3* origin, const sMKPoint3* through, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::status([&] {
        const Point3* a = mk_ccast<Point3>(origin);
        const Point3* b = mk_ccast<Point3>(through);
        return sublineCode(LS::sublineByTwoPoints(*a, *b, *mk_cast<Line3>(line), *mk_cast<CurveSubset>(subset), true, p));
    });
}

MK_EXPORT int MKGetSegmentByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::status([&] {
        const Point3* from = mk_ccast<Point3>(a);
        const Point3* to = mk_ccast<Point3>(b);
        return sublineCode(LS::sublineByTwoPoints(*from, *to, *mk_cast<Line3>(line), *mk_cast<CurveSubset>(subset), false, p));
    });
}

MK_EXPORT int MKGetSegmentByPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::status([&] {
        const Point3* from = mk_ccast<Point3>(point);
        const mk::LinearAlgebra::Vector3* v = mk_ccast<mk::LinearAlgebra::Vector3>(vector);
        return sublineCode(LS::sublineByPointAndVector(*from, *v, *mk_cast<Line3>(line), *mk_cast<CurveSubset>(subset), p));
    });
}
