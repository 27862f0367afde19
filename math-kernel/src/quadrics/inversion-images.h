// The images of circles, lines, planes and spheres by an inversion, rebuilt through the images
// of a few of their points: three for a curve, four for a surface. A circle or a line through
// the centre has a line for its image, which is no circle; a plane through the centre is its
// own image, which the sphere through four points gives as a plane.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/circle-constructions.h"
#include "conics/conic-metrics.h"
#include "conics/conic3.h"
#include "linear/line3.h"
#include "linear/linear-measures.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/point-inversion.h"
#include "quadrics/quadric-constructions.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

// Inverts the n points in place: false at the first that has no image.
template <class R>
bool invertPoints(const typename QuadraticSystemsT<R>::Point3& centre, R const& power,
                  typename QuadraticSystemsT<R>::Point3* points, int n, int precision)
{
    for (int k = 0; k < n; ++k) {
        typename QuadraticSystemsT<R>::Point3 image;
        if (!QuadraticSystemsT<R>::pointImageByInversion(centre, power, points[k], image, precision))
            return false;
        points[k] = image;
    }
    return true;
}

// The circle through three inverted points: 1, or 0 when a point has no image or the images
// lie on a line.
template <class R>
int circleThroughImages(const typename QuadraticSystemsT<R>::Point3& centre, R const& power,
                        typename QuadraticSystemsT<R>::Point3 (&points)[3], typename QuadraticSystemsT<R>::Conic3& out,
                        int precision)
{
    using QS = QuadraticSystemsT<R>;
    if (!invertPoints(centre, power, points, 3, precision))
        return 0;
    return QS::circleByThreePoints(points[0], points[1], points[2], nullptr, out, precision)
                   && out.kind == QS::kProperConic
               ? 1
               : 0;
}

// The affine point of x, or x itself when it lies at infinity.
template <class R>
void storeAffineIfFinite(const R* x, typename QuadraticSystemsT<R>::Point3& point, int precision)
{
    R y[4];
    BasicLinearAlgebraT<R>::copy(4, x, 1, y, 1);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, y, 1, precision))
        BasicLinearAlgebraT<R>::copy(4, x, 1, y, 1);
    storePoint(y, point);
}

} // namespace quadric_detail

template <class R>
int QuadraticSystemsT<R>::circleImageByInversion(const Point3& centre, R const& power, const Conic3& circle,
                                                 Conic3& out, int precision)
{
    if (affineKindOfConic3(circle, precision) != kCircle)
        return 0;
    Point3 points[3];
    for (int k = 0; k < 3; ++k)
        quadric_detail::storeAffineIfFinite(circle.frame[k], points[k], precision);
    return quadric_detail::circleThroughImages(centre, power, points, out, precision);
}

// Three points a unit apart along the line, from the point beside the centre when the line
// passes through it.
template <class R>
int QuadraticSystemsT<R>::lineImageByInversion(const Point3& centre, R const& power, const Line3& line, Conic3& out,
                                               int precision)
{
    R u[3] = {line.plucker[0], line.plucker[1], line.plucker[2]};
    if (!BasicLinearAlgebraT<R>::normalize(3, u, 1, precision))
        return 0;
    R A[4];
    const bool throughCentre = LS::isPointOnLine(centre, line, precision);
    if (throughCentre) {
        loadPoint(centre, A);
    } else {
        bool finite = false;
        for (const auto& stored : line.points) {
            BasicLinearAlgebraT<R>::copy(4, stored, 1, A, 1);
            finite = BasicLinearAlgebraT<R>::hnormalize(4, A, 1, precision);
            if (finite)
                break;
        }
        if (!finite)
            return 0;
    }
    Point3 points[3];
    for (int k = 0; k < 3; ++k) {
        // The centre's own weight is kept: the steps are taken in its affine coordinates.
        const R step = A[3] * R(throughCentre ? k + 1 : k);
        R x[4] = {A[0] + step * u[0], A[1] + step * u[1], A[2] + step * u[2], A[3]};
        storePoint(x, points[k]);
    }
    return quadric_detail::circleThroughImages(centre, power, points, out, precision);
}

// Three points of the plane and their centroid; a stored point at infinity is replaced by a
// finite one along its direction and one across it in the plane.
template <class R>
int QuadraticSystemsT<R>::planeImageByInversion(const Point3& centre, R const& power, const Plane3& plane,
                                                Quadric3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R points[4][4];
    int lastFinite = -1, lastAtInfinity = -1;
    for (int k = 0; k < 3; ++k) {
        BLA::copy(4, plane.points[k], 1, points[k], 1);
        if (BLA::hnormalize(4, points[k], 1, precision))
            lastFinite = k;
        else
            lastAtInfinity = k;
    }
    if (lastFinite < 0)
        return 0;
    if (lastAtInfinity >= 0) {
        R A[4], D[3], E[3];
        BLA::copy(4, points[lastFinite], 1, A, 1);
        BLA::copy(3, plane.points[lastAtInfinity], 1, D, 1);
        if (!BLA::normalize(3, D, 1, precision))
            return 0;
        BLA::cross3(plane.coefficients, 1, D, 1, E, 1);
        if (!BLA::normalize(3, E, 1, precision))
            return 0;
        for (int i = 0; i < 4; ++i) {
            points[0][i] = A[i];
            points[1][i] = A[i] + (i < 3 ? D[i] : R(0));
            points[2][i] = A[i] + (i < 3 ? E[i] : R(0));
        }
    }
    const R weight = points[0][3] + points[1][3] + points[2][3];
    for (int i = 0; i < 3; ++i)
        points[3][i] = (points[0][i] + points[1][i] + points[2][i]) / weight;
    points[3][3] = R(1);
    Point3 given[4];
    for (int k = 0; k < 4; ++k)
        storePoint(points[k], given[k]);
    if (!quadric_detail::invertPoints(centre, power, given, 4, precision))
        return 0;
    return sphereByFourPoints(given[0], given[1], given[2], given[3], out, precision);
}

// The pole and three points a third of a turn apart on the equator, whatever the kind of the
// quadric read as a sphere.
template <class R>
int QuadraticSystemsT<R>::sphereImageByInversion(const Point3& centre, R const& power, const Quadric3& sphere,
                                                 Quadric3& out, int precision)
{
    R C[4];
    if (!conic_detail::affinePoint(sphere.frame[3], C, precision))
        return 0;
    const R r = sphere.parameters[0];
    const R half = r / R(2), across = r * Traits::SQRT3 / R(2);
    const R offsets[4][3] = {{R(0), R(0), r}, {-half, across, R(0)}, {-half, -across, R(0)}, {r, R(0), R(0)}};
    Point3 given[4];
    for (int k = 0; k < 4; ++k) {
        const R x[4] = {C[0] + offsets[k][0], C[1] + offsets[k][1], C[2] + offsets[k][2], R(1)};
        storePoint(x, given[k]);
    }
    if (!quadric_detail::invertPoints(centre, power, given, 4, precision))
        return 0;
    const int found = sphereByFourPoints(given[0], given[1], given[2], given[3], out, precision);
    return found < 0 ? -1 : found;
}

} // namespace mk
