// The coordinates of a point on a line or plane: X the space point, Y its weights on the
// spanning points, T the parameter that survives a rescaling of the spanning points. Each
// conversion is the row vector times one of the record's matrices, scaled to unit length.
#pragma once

#include "algebra/basic-linear-algebra.h"
#include "linear/line-chart.h"
#include "linear/line3.h"
#include "linear/linear-systems.h"
#include "linear/plane-chart.h"
#include "linear/plane3.h"

namespace mk {

namespace linear_detail {

// out := normalize(in·M) for the n numbers of in and the n × m matrix M stored row by row;
// false, with out untouched, when the product is zero.
template <class R>
bool rowTimesMatrix(int n, int m, R const* in, R const* matrix, R* out, int precision)
{
    R product[4];
    for (int j = 0; j < m; ++j) {
        product[j] = R(0);
        for (int i = 0; i < n; ++i)
            product[j] += in[i] * matrix[i * m + j];
    }
    if (!BasicLinearAlgebraT<R>::normalize(m, product, 1, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(m, product, 1, out, 1);
    return true;
}

} // namespace linear_detail

template <class R>
bool LinearSystemsT<R>::convertXToY(const Line3& line, R const* x, R* y, int precision)
{
    return linear_detail::rowTimesMatrix(4, 2, x, line.xToY[0], y, precision);
}

template <class R>
bool LinearSystemsT<R>::convertYToT(const Line3& line, R const* y, R* t, int precision)
{
    return linear_detail::rowTimesMatrix(2, 2, y, line.yToT[0], t, precision);
}

template <class R>
bool LinearSystemsT<R>::convertTToY(const Line3& line, R const* t, R* y, int precision)
{
    return linear_detail::rowTimesMatrix(2, 2, t, line.tToY[0], y, precision);
}

template <class R>
bool LinearSystemsT<R>::convertYToX(const Line3& line, R const* y, R* x, int precision)
{
    return linear_detail::rowTimesMatrix(2, 4, y, line.points[0], x, precision);
}

template <class R>
bool LinearSystemsT<R>::convertXToY(const Plane3& plane, R const* x, R* y, int precision)
{
    return linear_detail::rowTimesMatrix(4, 3, x, plane.xToY[0], y, precision);
}

template <class R>
bool LinearSystemsT<R>::convertYToT(const Plane3& plane, R const* y, R* t, int precision)
{
    return linear_detail::rowTimesMatrix(3, 3, y, plane.yToT[0], t, precision);
}

template <class R>
bool LinearSystemsT<R>::convertTToY(const Plane3& plane, R const* t, R* y, int precision)
{
    return linear_detail::rowTimesMatrix(3, 3, t, plane.tToY[0], y, precision);
}

template <class R>
bool LinearSystemsT<R>::convertYToX(const Plane3& plane, R const* y, R* x, int precision)
{
    return linear_detail::rowTimesMatrix(3, 4, y, plane.points[0], x, precision);
}

// The point at (edge, t) of the line chart over the n-coordinate points p0 and p1.
template <class R>
bool LinearSystemsT<R>::mapPointOnLine(int n, int edge, R const& t, R const* p0, R const* p1, R* out,
                                       int precision)
{
    R y[2];
    if (!convertPToYOnLine(edge, t, y, precision))
        return false;
    R x[4];
    for (int i = 0; i < n; ++i)
        x[i] = y[0] * p0[i] + y[1] * p1[i];
    if (!BasicLinearAlgebraT<R>::normalize(n, x, 1, precision))
        return false;
    BasicLinearAlgebraT<R>::copy(n, x, 1, out, 1);
    return true;
}

template <class R>
bool LinearSystemsT<R>::mapPointOnPlane(int n, int face, R const& u, R const& v, R const* p0, R const* p1,
                                        R const* p2, R* out, int precision)
{
    R y[3];
    if (!convertPToYOnPlane(face, u, v, y, precision))
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = y[0] * p0[i] + y[1] * p1[i] + y[2] * p2[i];
    return BasicLinearAlgebraT<R>::normalize(n, out, 1, precision);
}

} // namespace mk
