// Spheres through four points or about a centre through a point, cones over a proper conic and
// cylinders, which are cones whose apex lies at infinity, bounded by planes across their axis.
// A sphere that degenerates is a plane quadric: four coplanar points give their plane, a point
// at infinity the plane at infinity.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/clip-axis-segment-processor.h"
#include "conics/conic-forms.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "curves/topology.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "linear/subline-points.h"
#include "processors/curve-subset-clipping.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"
#include "subsets/curve-subset.h"

namespace mk {

namespace quadric_detail {

// A sphere of radius r about the centre x (its own weight kept): f0, f1, f2 are r·w along the
// axes and f3 is x.
template <class R>
void setSphereFrame(typename QuadraticSystemsT<R>::Quadric3& out, const R* x, R r)
{
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            out.frame[j][i] = R(0);
    for (int i = 0; i < 3; ++i)
        out.frame[i][i] = r * x[3];
    BasicLinearAlgebraT<R>::copy(4, x, 1, out.frame[3], 1);
    out.parameters[0] = r;
    out.kind = QuadraticSystemsT<R>::kSphere;
}

// The plane through P spanned by the directions u and v, with the coefficients p.
template <class R>
void setPlaneFrame(typename QuadraticSystemsT<R>::Quadric3& out, const R* P, const R* u, const R* v, const R* p)
{
    const R columns[4][4] = {{P[0], P[1], P[2], R(1)}, {u[0], u[1], u[2], R(0)}, {v[0], v[1], v[2], R(0)},
                             {p[0], p[1], p[2], p[3]}};
    BasicLinearAlgebraT<R>::copy(16, columns[0], 1, out.frame[0], 1);
    out.kind = QuadraticSystemsT<R>::kPlane;
}

template <class R>
void negateMatrix(R (&matrix)[4][4])
{
    for (auto& column : matrix)
        for (R& x : column)
            x = -x;
}

// The plane through the point perpendicular to the line.
template <class R>
bool planeAcross(const typename QuadraticSystemsT<R>::Line3& line, const typename QuadraticSystemsT<R>::Point3& point,
                 typename QuadraticSystemsT<R>::Plane3& out, int precision)
{
    using LS = LinearSystemsT<R>;
    typename LS::Line3 polar;
    return LS::polarLineAtInfinity(line, polar, precision) && LS::planeByLineAndPoint(polar, point, out, precision);
}

} // namespace quadric_detail

// The centre is where the three planes bisecting the chords from a to b, c and d meet, the
// radius the mean distance of the four points from it.
template <class R>
int QuadraticSystemsT<R>::sphereByFourPoints(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3,
                                             Quadric3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R x[4][4];
    const Point3* given[4] = {&p0, &p1, &p2, &p3};
    for (int k = 0; k < 4; ++k) {
        loadPoint(*given[k], x[k]);
        if (!BLA::hnormalize(4, x[k], 1, precision))
            return -1;
    }
    R projected[4][4], P[3], u[3], v[3];
    BLA::copy(16, x[0], 1, projected[0], 1);
    if (BLA::pproject3(4, projected[0], 4, P, u, v, precision) == 1) {
        R p[4];
        BLA::cross3(u, 1, v, 1, p, 1);
        p[3] = -conic_forms::dot(3, p, P);
        if (Traits::isZero(linear_detail::norm(3, u), precision) || Traits::isZero(linear_detail::norm(3, v), precision))
            return -1;
        quadric_detail::setPlaneFrame<R>(out, P, u, v, p);
        return out.updateSecondaryFields(precision) ? 0 : -1;
    }

    Point3 a;
    storePoint(x[0], a);
    Plane3 bisectors[3];
    for (int k = 1; k < 4; ++k) {
        Point3 b, middle;
        storePoint(x[k], b);
        Line3 chord;
        if (!LS::middlePoint(a, b, middle, precision) || !LS::lineByTwoPoints(a, b, chord, precision)
            || !quadric_detail::planeAcross<R>(chord, middle, bisectors[k - 1], precision))
            return -1;
    }
    Point3 centre;
    R O[4], affine[4];
    if (!LS::pointByThreePlanes(bisectors[0], bisectors[1], bisectors[2], centre, precision))
        return -1;
    loadPoint(centre, O);
    if (!conic_detail::affinePoint(O, affine, precision))
        return -1;
    R r = R(0);
    for (const auto& point : x)
        r += conic_detail::distance3(point, affine);
    r /= R(4);
    BLA::normalize(4, O, 1, precision);
    quadric_detail::setSphereFrame<R>(out, O, r);
    return out.updateSecondaryFields(precision) ? 1 : -1;
}

// A point at infinity makes the plane at infinity; a centre at infinity, the plane through the
// point across the centre's direction.
template <class R>
int QuadraticSystemsT<R>::sphereByCenterAndPoint(const Point3& center, const Point3& point, Quadric3& out,
                                                 int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (LS::arePointsEqual(center, point, precision))
        return -1;
    R C[4], X[4], affineCentre[4];
    loadPoint(center, C);
    loadPoint(point, X);
    const bool pointFinite = BLA::hnormalize(4, X, 1, precision);
    if (conic_detail::affinePoint(C, affineCentre, precision)) {
        if (pointFinite) {
            quadric_detail::setSphereFrame<R>(out, C, conic_detail::distance3(affineCentre, X));
            return out.updateSecondaryFields(precision) ? 1 : -1;
        }
        const R identity[4][4] = {{R(1), R(0), R(0), R(0)}, {R(0), R(1), R(0), R(0)}, {R(0), R(0), R(1), R(0)},
                                  {R(0), R(0), R(0), R(1)}};
        BLA::copy(16, identity[0], 1, out.frame[0], 1);
        out.kind = kPlane;
        return out.updateSecondaryFields(precision) ? 0 : -1;
    }
    R Q[9], work[3 + 1];
    if (!pointFinite || BLA::obasis(3, 1, C, 3, Q, 3, work, precision) != 1)
        return -1;
    const R* q0 = Q;
    const R p[4] = {q0[0], q0[1], q0[2], -conic_forms::dot(3, X, q0)};
    quadric_detail::setPlaneFrame<R>(out, X, Q + 3, Q + 6, p);
    return out.updateSecondaryFields(precision) ? 0 : -1;
}

// The centre keeps the weight it was given. A radius that is no positive number makes no sphere.
template <class R>
bool QuadraticSystemsT<R>::sphereByCenterAndRadius(const Point3& centre, R const& radius, Quadric3& out,
                                                   int precision)
{
    R C[4], affineCentre[4];
    loadPoint(centre, C);
    if (!(radius > R(0)) || !std::isfinite(radius) || !conic_detail::affinePoint(C, affineCentre, precision))
        return false;
    quadric_detail::setSphereFrame<R>(out, C, radius);
    return out.updateSecondaryFields(precision);
}

// The base conic's numbers are turned so that the first two are positive, renumbering its frame
// cyclically with them; a conic with fewer than two numbers of one sign spans no cone.
template <class R>
bool QuadraticSystemsT<R>::coneByConicAndPoint(const Conic3& base, const Point3& apex, Quadric3& out,
                                               bool deriveBounds, int precision)
{
    R plane[4];
    if (base.kind != kProperConic || !conic_forms::planeOfFrame(base.frame, plane, precision))
        return false;
    int order[3] = {0, 1, 2};
    R k[3] = {base.coefficients[0], base.coefficients[1], base.coefficients[2]};
    if (!(k[0] > R(0) && k[1] > R(0))) {
        int positive = 0, negative = 0;
        for (R x : k) {
            positive += x > R(0) ? 1 : 0;
            negative += x < R(0) ? 1 : 0;
        }
        if (positive < 2) {
            if (negative < 2)
                return false;
            for (R& x : k)
                x = -x;
        }
        if (k[0] > R(0) && !(k[1] > R(0)) && k[2] > R(0)) {
            order[0] = 1;
            order[1] = 2;
            order[2] = 0;
            const R turned[3] = {k[2], k[0], k[1]};
            BasicLinearAlgebraT<R>::copy(3, turned, 1, k, 1);
        } else if (!(k[0] > R(0)) && k[1] > R(0) && k[2] > R(0)) {
            order[0] = 2;
            order[1] = 0;
            order[2] = 1;
            const R turned[3] = {k[1], k[2], k[0]};
            BasicLinearAlgebraT<R>::copy(3, turned, 1, k, 1);
        }
    }
    if (!(k[0] > R(0) && k[1] > R(0)))
        return false;
    for (int j = 0; j < 3; ++j)
        BasicLinearAlgebraT<R>::copy(4, base.frame[order[j]], 1, out.frame[j], 1);
    loadPoint(apex, out.frame[3]);
    BasicLinearAlgebraT<R>::copy(3, k, 1, out.parameters, 1);
    out.kind = kCone;
    out.deriveBounds = deriveBounds;
    return out.updateSecondaryFields(precision);
}

namespace quadric_detail {

// The clip matrix that keeps the cube of half-side 8 about the point c: c's weight on the
// diagonal, 8 times it last, and -c's coordinates in the last column; a c at infinity keeps the
// cube about the origin.
template <class R>
void cubeAbout(const typename QuadraticSystemsT<R>::Point3& c, R (&clip)[16], int precision)
{
    for (R& x : clip)
        x = R(0);
    if (RealTraits<R>::isZero(c.w, precision)) {
        clip[0] = clip[5] = clip[10] = R(1);
        clip[15] = R(8);
        return;
    }
    clip[0] = clip[5] = clip[10] = c.w;
    clip[15] = R(8) * c.w;
    clip[12] = -c.x;
    clip[13] = -c.y;
    clip[14] = -c.z;
}

// The cylinder over the conic along the line, bounded across the line where the line leaves the
// cube of half-side 8 about its point nearest the origin (mode 0), at the ends of the given
// segment (mode 2), or at a ray's origin and where the ray leaves the cube of half-side 8 about
// that origin (mode 1): a ray's other end lies at infinity, where no plane can bound it. The
// matrix is turned to be at most 0 at the first end.
template <class R>
bool boundedCylinder(int mode, const typename QuadraticSystemsT<R>::Conic3& base,
                     const typename QuadraticSystemsT<R>::Line3& line, const CurveSubset* subline,
                     typename QuadraticSystemsT<R>::Quadric3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    using QS = QuadraticSystemsT<R>;
    using LS = LinearSystemsT<R>;
    typename QS::Point3 direction;
    if (!LS::pointAtInfinity(line, direction, precision)
        || !QS::coneByConicAndPoint(base, direction, out, true, precision))
        return false;
    CurveSubset kept(*gLineTopology);
    R clip[16];
    if (mode == 0) {
        typename QS::Point3 origin, nearest;
        origin.x = origin.y = origin.z = R(0);
        origin.w = R(1);
        typename QS::Plane3 across;
        if (!planeAcross<R>(line, origin, across, precision)
            || !LS::pointByLineAndPlane(line, across, nearest, precision))
            return false;
        cubeAbout<R>(nearest, clip, precision);
        clipToView(line, clip, kept, precision);
    } else if (mode == 1 && subline) {
        typename QS::Point3 start;
        if (!sublineOrigin(line, *subline, start, precision))
            return false;
        kept = *subline;
        cubeAbout<R>(start, clip, precision);
        clipToView(line, clip, kept, precision);
    } else if (mode == 2 && subline) {
        kept = *subline;
    } else {
        return false;
    }

    typename QS::ClipAxisSegmentProcessor intervals;
    visitIntervals(kept, intervals);
    EndpointsProcessor::Interval slots[3];
    for (int k = 0; k < 3; ++k)
        slots[k] = {intervals.slots[k].edge, intervals.slots[k].t0, intervals.slots[k].t1};
    ChartPoint first{}, second{};
    R E[2][4];
    if (!stretchEnds(intervals.count, slots, first, second, precision)
        || !line.getPointOnCurve(first.edge, first.t, E[0], precision)
        || !line.getPointOnCurve(second.edge, second.t, E[1], precision))
        return false;
    for (int k = 0; k < 2; ++k) {
        typename QS::Point3 end;
        storePoint(E[k], end);
        typename QS::Plane3 bound;
        if (!planeAcross<R>(line, end, bound, precision))
            return false;
        BLA::copy(4, bound.coefficients, 1, out.bounds[k], 1);
    }
    out.deriveBounds = false;
    if (!BLA::hnormalize(4, E[0], 1, precision))
        return false;
    if (conic_forms::form<conic_forms::Layout::kColumns>(out.matrix, E[0], E[0]) > R(0))
        negateMatrix(out.matrix);
    return true;
}

} // namespace quadric_detail

template <class R>
bool QuadraticSystemsT<R>::cylinderByConicAndLine(const Conic3& base, const Line3& line, Quadric3& out, int precision)
{
    return quadric_detail::boundedCylinder<R>(0, base, line, nullptr, out, precision);
}

// The circle that the point describes about the axis, swept along the axis.
template <class R>
bool QuadraticSystemsT<R>::cylinderBySublineAndPoint(int mode, const Line3& axis, const CurveSubset& subset,
                                                     const Point3& point, Quadric3& out, int precision)
{
    Conic3 circle{};
    return circleByAxisAndPoint(axis, point, circle, precision)
        && quadric_detail::boundedCylinder<R>(mode, circle, axis, &subset, out, precision);
}

// Bounded by the base plane, oriented by the conic's normal, and that plane moved by the
// vector; the matrix is turned to be at least 0 at the base conic's centre.
template <class R>
bool QuadraticSystemsT<R>::cylinderByConicAndVector(const Conic3& base, const Vector3& vector, Quadric3& out,
                                                    int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    Point3 direction;
    direction.x = vector.x;
    direction.y = vector.y;
    direction.z = vector.z;
    direction.w = R(0);
    if (!coneByConicAndPoint(base, direction, out, true, precision))
        return false;
    Plane3 plane;
    R* p = plane.coefficients;
    if (!conic_forms::planeOfFrame(base.frame, p, precision))
        return false;
    if (conic_forms::dot(3, p, base.normal) < R(0))
        for (int i = 0; i < 4; ++i)
            p[i] = -p[i];
    if (!plane.update(LS::kUpdateFromCoefficients, precision))
        return false;
    const R v[3] = {vector.x, vector.y, vector.z};
    BLA::copy(4, p, 1, out.bounds[0], 1);
    BLA::copy(3, p, 1, out.bounds[1], 1);
    out.bounds[1][3] = p[3] - conic_forms::dot(3, p, v);
    out.deriveBounds = false;
    Point3 found;
    R C[4];
    if (!getCenterOfConic3(base, found, precision))
        return false;
    loadPoint(found, C);
    if (!BLA::hnormalize(4, C, 1, precision))
        return false;
    if (conic_forms::form<conic_forms::Layout::kColumns>(out.matrix, C, C) < R(0))
        quadric_detail::negateMatrix(out.matrix);
    return true;
}

} // namespace mk
