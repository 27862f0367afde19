// The exported distances and angles of points, lines and planes.
#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "core/optional-handle.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/linear-measures.h"
#include "subsets/curve-subset.h"
#include "subsets/polygonal-surface-subset.h"

using LS = mk::LinearSystems;
using BLA = mk::BasicLinearAlgebra;

namespace {

// The angle whose cosine is k, with a cosine at or beyond ±1 taken as the limit angle, where
// rounding would otherwise make acos fail or drift.
double angleOfCosine(double k, bool degrees, int precision)
{
    // The comparison takes in cosines within the tolerance on either side of the limit, the second
    // test those further out: -1.0000000000000002 gives 180 degrees instead of NaN.
    if (mk::Traits::areRelativelyEqual(k, -1.0, precision) || k < -1.0)
        return degrees ? 180.0 : mk::Traits::PI;
    if (mk::Traits::areRelativelyEqual(k, 1.0, precision) || k > 1.0)
        return 0.0;
    // From here k lies strictly between -1 and 1, where acos is defined; 0.5 gives 60 degrees.
    const double angle = std::acos(k);
    return degrees ? angle * mk::Traits::RAD_TO_DEG : angle;
}

// Equals the cosine of the angle only when both vectors have unit length, so callers normalise
// them first.
double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The angle at the vertex between the directions towards b and c; false, with angle untouched,
// when a point lies at infinity or coincides with the vertex.
bool angleByThreePoints(const LS::Point3& vertex, const LS::Point3& b, const LS::Point3& c, bool degrees, double& angle,
                        int precision)
{
    // The points are loaded into local arrays because the scaling below works in place and the
    // records are const.
    double v[4], x[4], y[4];
    mk::loadPoint(vertex, v);
    mk::loadPoint(b, x);
    mk::loadPoint(c, y);
    // Homogeneous points can be subtracted only at equal weight: 2, 0, 0, 2 and 1, 0, 0, 1 are the
    // same point. A point at infinity has weight zero and can't be brought to that form.
    if (!BLA::hnormalize(4, v, 1, precision) || !BLA::hnormalize(4, x, 1, precision) ||
        !BLA::hnormalize(4, y, 1, precision))
        return false;
    double u[3], w[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = x[i] - v[i];
        w[i] = y[i] - v[i];
    }
    // A point that coincides with the vertex leaves a zero difference, which has no direction and
    // fails here.
    if (!BLA::normalize(3, u, 1, precision) || !BLA::normalize(3, w, 1, precision))
        return false;
    // With the vertex at the origin, b at 1, 0, 0 and c at 1, 1, 0, the dot product is about
    // 0.7071 and the angle 45 degrees.
    angle = angleOfCosine(dot3(u, w), degrees, precision);
    return true;
}

// From 0 for a line in or parallel to the plane to a right angle for a line along its normal.
bool angleByLineAndPlane(const LS::Line3& line, const LS::Plane3& plane, bool degrees, double& angle, int precision)
{
    // The records are scaled over all their numbers, so the direction and the normal have to be
    // copied out and scaled again by themselves.
    double d[3], n[3];
    BLA::copy(3, line.plucker, 1, d, 1);
    BLA::copy(3, plane.coefficients, 1, n, 1);
    if (!BLA::normalize(3, d, 1, precision) || !BLA::normalize(3, n, 1, precision))
        return false;
    const double toNormal = angleOfCosine(dot3(d, n), degrees, precision);
    // The absolute value makes the result independent of which way the line or the normal points:
    // 60 and 120 degrees to the normal both give 30.
    angle = std::fabs(toNormal - (degrees ? 90.0 : mk::Traits::PI_OVER_TWO));
    return true;
}

} // namespace

MK_EXPORT int MKGetDistanceBetweenTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKReal* out)
{
    return mk::flat::truth([&] { return LS::distance(mk::in(a), mk::in(b), mk::out(out).value, mk::Epsilon); });
}

MK_EXPORT int MKGetDistanceBetweenTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKReal* out)
{
    return mk::flat::truth([&] { return LS::distance(mk::in(a), mk::in(b), mk::out(out).value, mk::Epsilon); });
}

MK_EXPORT int MKGetDistanceBetweenPointAndLine3(const sMKPoint3* point, const sMKLine3* line, sMKLineSubset3* subset,
                                                sMKPoint3* nearest, sMKReal* distance)
{
    return mk::flat::truth([&] {
        // Only the subset is optional, so the caller can measure against the whole line by leaving
        // it out. The nearest point and the distance come from the same call.
        return LS::projectPointOnLine(mk::in(point), mk::in(line),
                                      mk::inOrNull(subset), mk::out(nearest), mk::out(distance).value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetDistanceBetweenPointAndPlane3(const sMKPoint3* point, const sMKPlane3* plane,
                                                 sMKPlaneSubset3* subset, sMKPoint3* nearest, sMKReal* distance)
{
    return mk::flat::truth([&] {
        return LS::projectPointOnPlane(mk::in(point), mk::in(plane),
                                       mk::inOrNull(subset), mk::out(nearest), mk::out(distance).value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetDistanceBetweenTwoLines3(const sMKLine3* a, sMKLineSubset3* subsetA, const sMKLine3* b,
                                            sMKLineSubset3* subsetB, sMKPoint3* onA, sMKPoint3* onB,
                                            sMKReal* distance)
{
    return mk::flat::truth([&] {
        // Each line is followed by its own optional subset, so one line can be restricted while
        // the other is not.
        return LS::distanceBetweenTwoLines(mk::in(a), mk::inOrNull(subsetA), mk::in(b), mk::inOrNull(subsetB),
                                           mk::out(onA), mk::out(onB), mk::out(distance).value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetAngleByThreePoints3(const sMKPoint3* vertex, const sMKPoint3* b, const sMKPoint3* c, bool degrees,
                                       sMKReal* out)
{
    return mk::flat::truth([&] {
        // The vertex comes first, not between the other two points. Swapping b and c gives the
        // same angle.
        return angleByThreePoints(mk::in(vertex), mk::in(b), mk::in(c), degrees, mk::out(out).value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetAngleByLineAndPlane3(const sMKLine3* line, const sMKPlane3* plane, bool degrees, sMKReal* out)
{
    return mk::flat::truth([&] {
        // The flag has to reach the helper, as it sets the unit of both the angle to the normal
        // and the right angle subtracted from it.
        return angleByLineAndPlane(mk::in(line), mk::in(plane), degrees, mk::out(out).value, mk::Epsilon);
    });
}
