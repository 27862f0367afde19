// A curve and a surface whose points a test chooses and whose drawing calls it records, for
// the machinery that reaches kinds only through their interfaces, and a collector of the
// intervals that subsets and clippers hand out.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "curves/curve.h"
#include "curves/segment-processor.h"
#include "curves/surface.h"

// The defaulted comparison is exact on the doubles, with no tolerance, so an expected interval has
// to hold the very values that the code under test hands out.
struct Interval {
    int edge;
    double start, end;
    bool operator==(const Interval&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints, for example,
// edge 2 [-1, 0.5].
inline std::ostream& operator<<(std::ostream& out, const Interval& interval)
{
    return out << "edge " << interval.edge << " [" << interval.start << ", " << interval.end << "]";
}

struct CollectIntervals : mk::SegmentProcessor {
    std::vector<Interval> intervals;
    // Reads one double behind each pointer, so only the first coordinate of either end is kept.
    void operator()(int dimension, double const* start, double const* end, int index) override
    {
        dimensions.push_back(dimension);
        intervals.push_back({index, *start, *end});
    }
    // Parallel to intervals: entry i of both comes from the same call. Kept apart so that a test
    // can compare the intervals without naming dimensions.
    std::vector<int> dimensions;
};

struct FakeCurve : mk::Curve {
    struct Arc {
        int edge;
        double t0, t1;
        MKGraphicDevice const* device;
        int p;
    };

    // Keeps a reference, not a copy, so the topology has to outlive the curve.
    explicit FakeCurve(const mk::CurveTopology& topology) : topology(topology) {}

    const mk::CurveTopology& getTopology() const override { return topology; }
    bool isEdgeEnabled(int) const override { return true; }
    bool getPointOnCurve(int edge, double const& t, double* point, int) const override
    {
        // With no pointAt set the answer is false and point is untouched; without the first test,
        // calling an empty std::function would throw.
        return pointAt && pointAt(edge, t, point);
    }
    bool pickPointOnCurve(sMKPickingRay*, int&, double&, int) const override { return false; }
    bool getPointParameter(double const*, int&, double&, int) const override { return false; }
    void insertAllClippingTransitions(double const*, mk::CurveClipper&, int) const override {}
    void discretizeArcGraphic(int edge, double const& t0, double const& t1, MKGraphicDevice const* device,
                              int p) const override
    {
        arcs.push_back({edge, t0, t1, device, p});
    }

    const mk::CurveTopology& topology;
    std::function<bool(int edge, double t, double* point)> pointAt;
    // Mutable because the interface makes the drawing call const, yet the call has to be recorded.
    mutable std::vector<Arc> arcs;
};

struct FakeSurface : mk::Surface {
    // Holds the corner pointers as they were passed, not the coordinates, so reading through them
    // is valid only while the caller's arrays live.
    struct Patch {
        int face;
        double const *a, *b, *c;
        MKGraphicDevice const* device;
        int edgeFlags;
        int p;
    };

    explicit FakeSurface(const mk::SurfaceTopology& topology) : topology(topology) {}

    const mk::SurfaceTopology& getTopology() const override { return topology; }
    bool isFaceEnabled(int) const override { return true; }
    bool getPointOnSurface(int, double const&, double const&, double*, int) const override { return false; }
    bool getTexPointOnSurface(int, double const&, double const&, double*, double*, int) const override
    {
        return false;
    }
    bool pickPointOnSurface(sMKPickingRay*, int&, double&, double&, int) const override { return false; }
    bool getPointParameter(double const*, int&, double&, double&, int) const override { return false; }
    void clipPolygonal(double const*, mk::PolygonalSurfaceSubset&, int) const override {}
    void discretizePolygonGraphic3(int face, double const* a, double const* b, double const* c,
                                   MKGraphicDevice const* device, int edgeFlags, int p) const override
    {
        patches.push_back({face, a, b, c, device, edgeFlags, p});
    }
    // Quads are accepted but leave no record, so patches shows triangles only.
    void discretizePolygonGraphic4(int, double const*, double const*, double const*, double const*,
                                   MKGraphicDevice const*, int, int) const override
    {
    }

    const mk::SurfaceTopology& topology;
    mutable std::vector<Patch> patches;
};
