// Where lines meet quadrics, polar planes of points and poles of planes. The quadric's matrix
// maps a point to its polar plane; its inverse maps a plane to its pole.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/polynomials.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace mk {

// Whatever the kind, the line meets the surface Xᵀ·Q·X = 0; a root that gives no point (a
// degenerate pair) is left out of the count.
template <class R>
int QuadraticSystemsT<R>::getPointsByLineAndQuadric(const Line3& line, const Quadric3& quadric, Point3& first,
                                                    Point3& second, int precision)
{
    const R* A = line.points[0];
    const R* B = line.points[1];
    const auto form = [&](const R* x, const R* y) {
        return conic_forms::form<conic_forms::Layout::kColumns>(quadric.matrix, x, y);
    };
    R roots[2][2];
    const int count = PolynomialsT<R>::polyRoots2(form(A, A), form(A, B), form(B, B), roots[0], roots[1], precision);
    if (count < 0)
        return -1;
    R points[2][4];
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < 4; ++i)
            points[kept][i] = roots[k][0] * A[i] + roots[k][1] * B[i];
        if (BasicLinearAlgebraT<R>::normalize(4, points[kept], 1, precision))
            ++kept;
    }
    if (kept == 2)
        return writeInLineOrder(line, points[0], points[1], first, second, precision);
    if (kept == 1)
        storePoint(points[0], first);
    return kept;
}

// Served for spheres and cones, whose matrices are complete.
template <class R>
bool QuadraticSystemsT<R>::polarPlaneByPointAndQuadric(const Point3& point, const Quadric3& quadric, Plane3& polar,
                                                       int precision)
{
    if (quadric.kind != kSphere && quadric.kind != kCone)
        return false;
    R x[4], plane[4];
    loadPoint(point, x);
    conic_forms::product<conic_forms::Layout::kColumns>(quadric.matrix, x, plane);
    if (!BasicLinearAlgebraT<R>::normalize(4, plane, 1, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(4, plane, 1, polar.coefficients, 1);
    return polar.update(LS::kPointsFromCoefficients, precision);
}

// Spheres, and kind 1, which nothing builds: a cone's matrix is singular at its apex.
template <class R>
bool QuadraticSystemsT<R>::polarPointByPlaneAndQuadric(const Plane3& plane, const Quadric3& quadric, Point3& pole,
                                                       int precision)
{
    if (quadric.kind != kSphere && quadric.kind != 1)
        return false;
    R lu[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            lu[j][i] = conic_forms::entry<conic_forms::Layout::kColumns>(quadric.matrix, i, j);
    int pivots[4];
    if (!BasicLinearAlgebraT<R>::getrf(4, lu[0], 4, pivots, precision))
        return false;
    R y[4];
    BasicLinearAlgebraT<R>::copy(4, plane.coefficients, 1, y, 1);
    BasicLinearAlgebraT<R>::getrs('N', 4, 1, lu[0], 4, pivots, y, 4);
    storePoint(y, pole);
    return true;
}

} // namespace mk
