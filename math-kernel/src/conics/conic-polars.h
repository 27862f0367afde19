// Points on conics, polar lines of points and poles of lines. A conic's matrix maps a point to
// its polar line and its adjugate maps a line to its pole; a space conic does both in the frame
// coordinates of its plane.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "linear/linear-constructions.h"

namespace mk {

namespace conic_detail {

// The two columns of an orthonormal basis that complete the unit vector l, each turned to a
// third coordinate that is not negative; false when l gives no basis.
template <class R>
bool complement(const R* l, R (&g)[3], R (&h)[3], int precision)
{
    R Q[9], work[3 + 1];
    if (BasicLinearAlgebraT<R>::obasis(3, 1, l, 3, Q, 3, work, precision) != 1)
        return false;
    for (int i = 0; i < 3; ++i) {
        g[i] = Q[3 + i];
        h[i] = Q[6 + i];
    }
    for (R* column : {g, h})
        if (column[2] < R(0))
            for (int i = 0; i < 3; ++i)
                column[i] = -column[i];
    return true;
}

} // namespace conic_detail

template <class R>
bool QuadraticSystemsT<R>::isPointOnConic(const Point2& point, const Conic2& conic, int precision)
{
    R x[3];
    loadPoint(point, x);
    return Traits::isZero(conic_forms::form(conic.matrix, x, x), precision);
}

// The point's component off the conic's plane is not looked at.
template <class R>
bool QuadraticSystemsT<R>::isPointOnConic(const Point3& point, const Conic3& conic, int precision)
{
    R x[4], z[4];
    loadPoint(point, x);
    conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, x, z);
    return Traits::isZero(conic_forms::form(conic.matrix, z, z), precision);
}

template <class R>
bool QuadraticSystemsT<R>::polarLineByPointAndConic(const Point2& point, const Conic2& conic, Line2& polar,
                                                    int precision)
{
    if (conic.kind != kProperConic)
        return false;
    R x[3], l[3];
    loadPoint(point, x);
    conic_forms::product(conic.matrix, x, l);
    if (!BasicLinearAlgebraT<R>::normalize(3, l, 1, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(3, l, 1, polar.coefficients, 1);
    conic_detail::complement(l, polar.points[0], polar.points[1], precision);
    return true;
}

template <class R>
bool QuadraticSystemsT<R>::polarPointByLineAndConic(const Line2& line, const Conic2& conic, Point2& pole,
                                                    int precision)
{
    if (conic.kind != kProperConic)
        return false;
    R x[3];
    conic_forms::product(conic.dualMatrix, line.coefficients, x);
    if (!BasicLinearAlgebraT<R>::normalize(3, x, 1, precision))
        return false;
    storePoint(x, pole);
    return true;
}

// The polar line in frame coordinates is M·z; two unit points of it, taken back to space, span
// the polar line there. Its charts are completed so that points can be placed on it.
template <class R>
bool QuadraticSystemsT<R>::polarLineByPointAndConic(const Point3& point, const Conic3& conic, Line3& polar,
                                                    int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (conic.kind != kProperConic)
        return false;
    R plane[4], x[4];
    if (!conic_forms::planeOfFrame(conic.frame, plane, precision))
        return false;
    loadPoint(point, x);
    if (!Traits::isZero(conic_forms::dot(4, plane, x), precision))
        return false;
    R z[4], l[3];
    conic_forms::frameCoordinates(conic.frameLU, conic.framePivots, x, z);
    conic_forms::product(conic.matrix, z, l);
    if (!BLA::normalize(3, l, 1, precision))
        return false;
    R g[3], h[3];
    if (!conic_detail::complement(l, g, h, precision))
        return false;
    R points[2][4];
    for (int k = 0; k < 2; ++k) {
        const R* y = k == 0 ? g : h;
        for (int i = 0; i < 4; ++i)
            points[k][i] = y[0] * conic.frame[0][i] + y[1] * conic.frame[1][i] + y[2] * conic.frame[2][i];
        if (!BLA::normalize(4, points[k], 1, precision))
            return false;
    }
    BLA::copy(8, points[0], 1, polar.points[0], 1);
    return polar.update(LS::kUpdateKeepingSigns, precision);
}

// Both points of the line must lie in the conic's plane; the pole is where their polar lines meet.
template <class R>
bool QuadraticSystemsT<R>::polarPointByLineAndConic(const Line3& line, const Conic3& conic, Point3& pole,
                                                    int precision)
{
    if (conic.kind != kProperConic)
        return false;
    R plane[4];
    if (!conic_forms::planeOfFrame(conic.frame, plane, precision))
        return false;
    Line3 polars[2];
    for (int k = 0; k < 2; ++k) {
        if (!Traits::isZero(conic_forms::dot(4, plane, line.points[k]), precision))
            return false;
        Point3 point;
        storePoint(line.points[k], point);
        if (!polarLineByPointAndConic(point, conic, polars[k], precision))
            return false;
    }
    return LS::pointByTwoCoplanarLines(polars[0], polars[1], pole, precision);
}

} // namespace mk
