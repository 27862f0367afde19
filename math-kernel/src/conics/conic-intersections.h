// Where lines and planes meet conics. Along a line through A and B the points λ·A + μ·B of a
// curve with symmetric matrix S solve α·λ² + 2β·λ·μ + γ·μ² = 0, α = Aᵀ·S·A, β = Aᵀ·S·B and
// γ = Bᵀ·S·B; a line lying on the curve (all three zero) has no point.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/polynomials.h"
#include "linear/line-chart.h"
#include "linear/linear-constructions.h"
#include "linear/linear-conversions.h"

namespace mk {

namespace conic_detail {

// A root's components that are zero by the tolerance rule become exactly zero, so that a root
// at infinity or at the origin of a chart lands on the right edge.
template <class R>
void cleanRoot(R* root, int precision)
{
    for (int k = 0; k < 2; ++k)
        if (RealTraits<R>::isZero(root[k], precision))
            root[k] = R(0);
}

} // namespace conic_detail

// The points are given on the line's own chart and ordered by it: edge 0 first, then the
// smaller parameter, unless the two parameters agree at the precision.
template <class R>
int QuadraticSystemsT<R>::getPointsByLineAndConic(const Line2& line, const Conic2& conic, Point2& first,
                                                  Point2& second, int precision)
{
    if (conic.kind != kProperConic)
        return -1;
    const R* A = line.points[0];
    const R* B = line.points[1];
    R roots[2][2];
    const auto& M = conic.matrix;
    const int count = PolynomialsT<R>::polyRoots2(conic_forms::form(M, A, A), conic_forms::form(M, A, B),
                                                  conic_forms::form(M, B, B), roots[0], roots[1], precision);
    if (count < 0)
        return -2;
    int edges[2];
    R parameters[2];
    R points[2][3];
    for (int k = 0; k < count; ++k) {
        R* root = roots[k];
        conic_detail::cleanRoot(root, precision);
        if (root[0] == R(0) && root[1] == R(0))
            return -3;
        if (std::fabs(root[1]) > std::fabs(root[0])) {
            edges[k] = 1;
            parameters[k] = -(root[0] / root[1]);
        } else {
            edges[k] = 0;
            parameters[k] = root[1] / root[0];
        }
        if (!line.getPointOnCurve(edges[k], parameters[k], points[k], precision))
            return -3;
    }
    int order[2] = {0, 1};
    if (count == 2) {
        const bool swap = edges[0] != edges[1] ? edges[1] < edges[0]
                                               : Traits::sign(parameters[1] - parameters[0], precision) < 0;
        if (swap) {
            order[0] = 1;
            order[1] = 0;
        }
    }
    if (count >= 1)
        storePoint(points[order[0]], first);
    if (count == 2)
        storePoint(points[order[1]], second);
    return count;
}

// A point that lies at the line's infinity has no finite parameter and goes last.
template <class R>
int QuadraticSystemsT<R>::writeInLineOrder(const Line3& line, const R* x, const R* y, Point3& first, Point3& second,
                                           int precision)
{
    R T[2][2];
    bool finite[2];
    const R* points[2] = {x, y};
    for (int k = 0; k < 2; ++k) {
        R Y[2];
        if (!LS::convertXToY(line, points[k], Y, precision) || !LS::convertYToT(line, Y, T[k], precision))
            return -88;
        finite[k] = BasicLinearAlgebraT<R>::hnormalize(2, T[k], 1, precision);
    }
    bool swap = false;
    if (finite[0] && finite[1])
        swap = Traits::sign(T[1][0] - T[0][0], precision) < 0;
    else
        swap = finite[1];
    const R* from[2] = {swap ? y : x, swap ? x : y};
    R a[4], b[4];
    BasicLinearAlgebraT<R>::copy(4, from[0], 1, a, 1);
    BasicLinearAlgebraT<R>::copy(4, from[1], 1, b, 1);
    storePoint(a, first);
    storePoint(b, second);
    return 2;
}

// A proper conic is met in its frame: the line's points become frame coordinates, whose fourth
// number is their distance from the conic's plane. A line in the plane meets the conic where
// the frame quadratic vanishes; a line across the plane meets it at most at its crossing point.
template <class R>
int QuadraticSystemsT<R>::getPointsByLineAndConic(const Line3& line, const Conic3& conic, Point3& first,
                                                  Point3& second, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    Point3 frame[3];
    for (int k = 0; k < 3; ++k)
        storePoint(conic.frame[k], frame[k]);

    if (conic.kind == kLinePair || conic.kind == kDoubleLine) {
        const int lineCount = conic.kind == kLinePair ? 2 : 1;
        Line3 lines[2];
        for (int k = 0; k < lineCount; ++k)
            if (!LS::lineByTwoPoints(frame[0], frame[k + 1], lines[k], precision))
                return -1;
        R found[2][4];
        int count = 0;
        for (int k = 0; k < lineCount; ++k) {
            Point3 meeting;
            if (!LS::pointByTwoCoplanarLines(line, lines[k], meeting, precision))
                continue;
            loadPoint(meeting, found[count]);
            ++count;
        }
        if (count == 2)
            return writeInLineOrder(line, found[0], found[1], first, second, precision);
        if (count == 1)
            storePoint(found[0], first);
        return count;
    }
    if (conic.kind != kProperConic)
        return -888;

    R z[2][4];
    for (int k = 0; k < 2; ++k) {
        conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, line.points[k], z[k]);
        if (!BLA::normalize(4, z[k], 1, precision))
            return k == 0 ? -2 : -3;
    }
    for (auto& coordinates : z)
        for (R& x : coordinates)
            if (Traits::isZero(x, precision))
                x = R(0);

    if (z[0][3] == R(0) && z[1][3] == R(0)) {
        R roots[2][2];
        const auto form = [&](const R* x, const R* y) { return conic_forms::form(conic.matrix, x, y); };
        const int count = PolynomialsT<R>::polyRoots2(form(z[0], z[0]), form(z[0], z[1]), form(z[1], z[1]), roots[0],
                                                      roots[1], precision);
        if (count < 0)
            return -7;
        R points[2][4];
        for (int k = 0; k < count; ++k) {
            R* root = roots[k];
            conic_detail::cleanRoot(root, precision);
            for (int i = 0; i < 4; ++i) {
                points[k][i] = R(0);
                for (int j = 0; j < 3; ++j)
                    points[k][i] += (root[0] * z[0][j] + root[1] * z[1][j]) * conic.frame[j][i];
            }
            if (!BLA::normalize(4, points[k], 1, precision))
                return -9;
        }
        if (count == 2)
            return writeInLineOrder(line, points[0], points[1], first, second, precision);
        if (count == 1)
            storePoint(points[0], first);
        return count;
    }

    R plane[4];
    if (!conic_forms::planeOfFrame(conic.frame, plane, precision))
        return -4;
    R x[4];
    linear_detail::meetLineAndPlane(line.plucker, line.plucker + 3, plane, x);
    if (!BLA::normalize(4, x, 1, precision))
        return -5;
    R q[4];
    conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, x, q);
    if (!Traits::isZero(conic_forms::form(conic.matrix, q, q), precision))
        return 0;
    storePoint(x, first);
    return 1;
}

// The conic's plane is oriented by its normal. Parallel planes meet in their line at infinity,
// which would hand back the points at infinity of a parabola or hyperbola as if the plane met
// them; the plane cuts no point of the conic there.
template <class R>
int QuadraticSystemsT<R>::getPointsByPlaneAndConic(const Plane3& plane, const Conic3& conic, Point3& first,
                                                   Point3& second, int precision)
{
    Plane3 support;
    if (!conic_forms::planeOfFrame(conic.frame, support.coefficients, precision))
        return -1;
    R* N = support.coefficients;
    if (N[0] * conic.normal[0] + N[1] * conic.normal[1] + N[2] * conic.normal[2] < R(0))
        for (int i = 0; i < 4; ++i)
            N[i] = -N[i];
    if (!support.update(LS::kUpdateFromCoefficients, precision))
        return -1;
    if (LS::arePlanesEqual(plane, support, precision))
        return 0;
    Line3 line;
    if (!LS::lineByTwoPlanes(plane, support, line, precision))
        return 0;
    R plucker[6];
    BasicLinearAlgebraT<R>::copy(6, line.plucker, 1, plucker, 1);
    if (!BasicLinearAlgebraT<R>::normalize(6, plucker, 1, precision)
        || Traits::isZero(linear_detail::norm(3, plucker), precision))
        return 0;
    const int count = getPointsByLineAndConic(line, conic, first, second, precision);
    return count < 0 ? -1 : count;
}

} // namespace mk
