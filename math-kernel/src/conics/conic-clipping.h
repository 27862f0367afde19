// The events a conic gives the curve clipper: where it crosses the planes of the view box on
// each axis, and whether it lies inside on an axis it does not cross.
#pragma once

#include <cmath>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/polynomials.h"
#include "curves/curve-clipper.h"

namespace mk {

namespace conic_detail {

struct Crossing {
    int edge;
    double t;
    int direction;
    bool dropped;
};

// One coordinate of a proper conic's edge before scaling, constant + linear·t + square·t², from
// the coordinate's values X at the frame points.
template <class R>
struct EdgeQuadratic {
    EdgeQuadratic(int edge, R a, R b, R c, const R* X)
    {
        const R middle = c * X[0] - b * X[1] - a * X[2];
        constant = edge == 0 ? a * X[1] : b * X[2];
        linear = edge == 0 ? -middle : middle;
        square = edge == 0 ? b * X[2] : a * X[1];
    }
    R at(R t) const { return constant + t * (linear + t * square); }
    R slope(R t) const { return linear + R(2) * t * square; }

    R constant, linear, square;
};

// The three frame points of n coordinates, each mapped to y = M·x by the column-major n × n M.
template <class R>
void mapFrame(int n, const double* clip, const R* frame, R* mapped)
{
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < n; ++j) {
            R sum = R(0);
            for (int i = 0; i < n; ++i)
                sum += clip[j + i * n] * frame[k * n + i];
            mapped[k * n + j] = sum;
        }
}

} // namespace conic_detail

// On edge 0 the coordinate minus bound times the weight is A + 2B·t + C·t² with the numbers
// below; its roots come as pairs (u, v) of 1/t. Edge 1 at t is edge 0 at −1/t, so the root
// goes to the edge on which its parameter lies in [−1, 1].
template <class R>
int QuadraticSystemsT<R>::findConic1DTransitions(const sConicCoordinate& coordinate, R bound, int* edges,
                                                 R* parameters, int precision)
{
    if (!edges || !parameters)
        return -1;
    R D[3];
    for (int k = 0; k < 3; ++k)
        D[k] = coordinate.values[k] - bound * coordinate.weights[k];
    const R a = coordinate.a, b = coordinate.b, c = coordinate.c;
    const R A = a * D[1], B = (a * D[2] + b * D[1] - c * D[0]) / R(2), C = b * D[2];
    R roots[2][2];
    const int count = PolynomialsT<R>::polyRoots2(A, B, C, roots[0], roots[1], precision);
    if (count < 0)
        return -2;
    int found = 0;
    for (int k = 0; k < count; ++k) {
        R u = roots[k][0], v = roots[k][1];
        if (Traits::isZero(u, precision))
            u = R(0);
        if (Traits::isZero(v, precision))
            v = R(0);
        if (u == R(0) && v == R(0))
            continue;
        if (std::fabs(v) <= std::fabs(u)) {
            edges[found] = 0;
            parameters[found] = v / u;
        } else {
            edges[found] = 1;
            parameters[found] = -u / v;
        }
        ++found;
    }
    return found;
}

// A crossing enters the band −1 ≤ x/w ≤ 1 where x/w grows through −1 or falls through +1; the
// sign of the derivative's numerator x′·w − x·w′ tells which, and a zero one marks a point where
// the conic only touches the plane. A crossing of both bounds at one parameter (where the
// coordinate and the weight both vanish) is kept once, and only when both agree on its direction.
template <class R>
int QuadraticSystemsT<R>::insertConicClippingTransitions(const sConicMapping& mapping, CurveClipper& clipper,
                                                         int precision)
{
    const int n = mapping.dimension;
    const R* P0 = mapping.frame;
    const R* P1 = mapping.frame + n;
    const R* P2 = mapping.frame + 2 * n;
    const int w = n - 1;
    if (mapping.kind != kProperConic && mapping.kind != kLinePair && mapping.kind != kDoubleLine)
        return -3;
    for (int axis = 0; axis < w; ++axis) {
        if (mapping.kind == kLinePair) {
            for (int line = 0; line < 2; ++line) {
                const R* through = line == 0 ? P1 : P2;
                const R x0 = P0[axis] + through[axis], w0 = P0[w] + through[w];
                LS::insertLineClippingTransitions(x0, w0, through[axis], through[w], R(-1), R(1), clipper, axis,
                                                  2 + 2 * line, 3 + 2 * line, precision);
            }
            continue;
        }
        if (mapping.kind == kDoubleLine) {
            LS::insertLineClippingTransitions(P0[axis], P0[w], P1[axis], P1[w], R(-1), R(1), clipper, axis, 6, 7,
                                              precision);
            continue;
        }

        const R X[3] = {P0[axis], P1[axis], P2[axis]};
        const R W[3] = {P0[w], P1[w], P2[w]};
        const sConicCoordinate coordinate{{X[0], X[1], X[2]}, {W[0], W[1], W[2]}, mapping.a, mapping.b, mapping.c};
        std::vector<conic_detail::Crossing> crossings[2];
        for (int side = 0; side < 2; ++side) {
            const R bound = side == 0 ? R(-1) : R(1);
            int edges[2];
            R parameters[2];
            const int count = findConic1DTransitions(coordinate, bound, edges, parameters, precision);
            if (count < 0 || count > 3)
                return -2;
            for (int k = 0; k < count; ++k) {
                const R t = parameters[k];
                const conic_detail::EdgeQuadratic<R> x(edges[k], mapping.a, mapping.b, mapping.c, X);
                const conic_detail::EdgeQuadratic<R> y(edges[k], mapping.a, mapping.b, mapping.c, W);
                const R N = x.slope(t) * y.at(t) - x.at(t) * y.slope(t);
                if (Traits::isZero(N, precision))
                    continue;
                const bool entering = side == 0 ? N > R(0) : N < R(0);
                crossings[side].push_back(
                    {edges[k], t, entering ? CurveClipper::kEnter : CurveClipper::kLeave, false});
            }
        }
        for (conic_detail::Crossing& upper : crossings[1])
            for (conic_detail::Crossing& lower : crossings[0])
                if (!lower.dropped && lower.edge == upper.edge && Traits::isZero(lower.t - upper.t, precision)) {
                    upper.dropped = true;
                    lower.dropped = lower.direction != upper.direction;
                    break;
                }
        bool inserted = false;
        for (const auto& side : crossings)
            for (const conic_detail::Crossing& crossing : side)
                if (!crossing.dropped) {
                    clipper.insertClippingTransition(crossing.edge, crossing.t, crossing.direction, axis);
                    inserted = true;
                }
        if (inserted)
            continue;
        // Not crossed: the whole conic lies on one side, which one sampled point tells. A point
        // where the conic touches a bound tells nothing: a circle inscribed in the view would be
        // taken for one outside it.
        for (R t = R(-1); t < R(1); t += R(0.2)) {
            R y[4];
            if (!mapPointOnConic(mapping, 0, t, y, precision)
                || !BasicLinearAlgebraT<R>::hnormalize(n, y, 1, precision)
                || Traits::isZero(std::fabs(y[axis]) - R(1), precision))
                continue;
            const short state = std::fabs(y[axis]) >= R(1) ? CurveClipper::kOut : CurveClipper::kIn;
            clipper.insertClippingPosition(0, t, state, axis);
            break;
        }
    }
    return 0;
}

// A plane conic has no third axis: every edge it has is inside there.
template <class R>
void QuadraticSystemsT<R>::Conic2::insertAllClippingTransitions(double const* clip, CurveClipper& clipper,
                                                                int p) const
{
    if (!clip)
        return;
    R mapped[3][3];
    conic_detail::mapFrame(3, clip, frame[0], mapped[0]);
    sConicMapping clipped = mapping();
    clipped.frame = mapped[0];
    insertConicClippingTransitions(clipped, clipper, p);
    for (int edge = 0; edge < getTopology().edgeCount; ++edge) {
        if (isEdgeEnabled(edge)) {
            clipper.insertClippingPosition(edge, 0.75, CurveClipper::kIn, 2);
            continue;
        }
        for (int axis = 0; axis < 3; ++axis)
            clipper.insertClippingPosition(edge, 0.75, CurveClipper::kOut, axis);
    }
}

// Edges the conic does not have are marked outside first, so that nothing of them is shown.
template <class R>
void QuadraticSystemsT<R>::Conic3::insertAllClippingTransitions(double const* clip, CurveClipper& clipper,
                                                                int p) const
{
    if (!clip)
        return;
    for (int edge = 0; edge < getTopology().edgeCount; ++edge)
        if (!isEdgeEnabled(edge))
            for (int axis = 0; axis < 3; ++axis)
                clipper.insertClippingPosition(edge, 0.1, CurveClipper::kOut, axis);
    R mapped[3][4];
    conic_detail::mapFrame(4, clip, frame[0], mapped[0]);
    sConicMapping clipped = mapping();
    clipped.frame = mapped[0];
    insertConicClippingTransitions(clipped, clipper, p);
}

} // namespace mk
