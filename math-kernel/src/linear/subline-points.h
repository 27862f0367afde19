// Points of a subline found from its intervals on the line chart: the two ends of a subline made
// of one stretch, the finite end of a ray and the centre of mass. A subset holds only parameter
// intervals, so every point is computed through the line it is paired with.
#pragma once

#include "curves/curve.h"
#include "linear/linear-systems.h"
#include "processors/endpoints-processor.h"
#include "subsets/curve-subset.h"

namespace mk {

// A place on a curve's chart: an edge and a parameter on it.
struct ChartPoint {
    int edge;
    double t;
};

// The ends of the one stretch that a walk's intervals make: one interval, or two or three that
// run into each other through the junctions of the two edges (edge 0 at t = 1 is edge 1 at
// t = −1, and the other way round). count is how many intervals the walk offered, kept the first
// three of them; false for none, more than three, or intervals that make no one stretch.
bool stretchEnds(int count, const EndpointsProcessor::Interval* kept, ChartPoint& a, ChartPoint& b, int precision);

// The points at the two ends of the subline's single stretch (n = 3 in the plane, 4 in space);
// false when the subline is not one stretch or the line gives no point at an end.
template <int n>
bool stretchPoints(const Curve& line, const CurveSubset& subset, double (&first)[n], double (&second)[n],
                   int precision);

// The finite end of a subline whose other end lies at infinity, scaled to unit length. Left
// untouched when the subline is not one stretch; when both ends are finite or both infinite,
// the first end is written and the answer is false.
bool sublineOrigin(const LinearSystems::Line3& line, const CurveSubset& subset, LinearSystems::Point3& origin,
                   int precision);

// The centre of mass of the subline's segments weighted by their lengths, scaled to unit length;
// an unbounded subline has its centre at its point at infinity. A bounded subline of no length,
// an empty one included, writes (0, 0, 0, 1) and answers false.
bool sublineIsobarycenter(const LinearSystems::Line3& line, const CurveSubset& subset,
                          LinearSystems::Point3& center, int precision);

} // namespace mk
