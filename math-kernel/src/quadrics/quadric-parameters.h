// A point of a sphere, cone or cylinder back to its face and parameters: the inverse of the
// face charts of getPointOnSurface, worked in the quadric's frame coordinates.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

// A magnitude of 1 or more is a side of the parameter square.
template <class R>
R clampParameter(R x)
{
    return std::fabs(x) >= R(1) ? (x < R(0) ? R(-1) : R(1)) : x;
}

// The sphere as the cube about its centre: the line from the centre through y meets the cube
// face it passes through. An axis whose face plane the line does not meet (the point's
// coordinate on it is zero) is passed over, so every pole and every point of the great circles
// through the poles finds its face on another axis. A parameter accepted within the tolerance
// just past a side of its face is brought onto that side, where the face's chart takes it.
template <class R>
bool sphereParameter(const R* y, int& face, R& u, R& v, int precision)
{
    using Traits = RealTraits<R>;
    for (int i = 0; i < 3; ++i) {
        int s = Traits::isZero(y[i], precision) ? 0 : (y[i] < R(0) ? -1 : 1);
        if (Traits::isZero(y[3], precision))
            s = 0;
        else if (y[3] < R(0))
            s = -s;
        const R side = s > 0 ? R(1) : R(-1);
        // The plane x_i = side·w met by the line through y and the centre (0, 0, 0, 1).
        R p[4];
        const R atCentre = -side, atPoint = y[i] - side * y[3];
        for (int k = 0; k < 4; ++k)
            p[k] = atCentre * y[k];
        p[3] -= atPoint;
        if (!BasicLinearAlgebraT<R>::hnormalize(4, p, 1, precision))
            continue;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        const R dj = std::fabs(p[j]) - R(1), dk = std::fabs(p[k]) - R(1);
        if (!((dj < R(0) || Traits::isZero(dj, precision)) && (dk < R(0) || Traits::isZero(dk, precision))))
            continue;
        if (s == -1)
            for (R& x : p)
                x = -x;
        face = 2 * i + (s == -1 ? 1 : 0);
        u = clampParameter(p[j]);
        v = clampParameter(p[k]);
        return true;
    }
    return false;
}

// The cone's first nappe holds the frame coordinates whose A = k1·y0 and B = k2·y1 share a sign;
// the second nappe's are carried over to it by the chart's change from (p, q) to (p − q). Both
// charts reach the generator through the frame's third point only where p = q on the second
// nappe, where A and B vanish together and would read as the apex: that generator is found by
// its own chart instead, the apex where the third coordinate vanishes too. On the generator
// through the frame's second point A vanishes, and B tells the chart's sign instead.
template <class R>
bool coneParameter(const R* frameCoordinates, const R* k, int& face, R& u, R& v, int precision)
{
    using Traits = RealTraits<R>;
    R y[4];
    BasicLinearAlgebraT<R>::copy(4, frameCoordinates, 1, y, 1);
    if (!BasicLinearAlgebraT<R>::normalize(4, y, 1, precision))
        return false;
    if (Traits::isZero(y[0], precision) && Traits::isZero(y[1], precision) && !Traits::isZero(y[2], precision)) {
        // On faces 10 and 11 at p = q this ratio is ±1/p; face 12 holds |t| ≤ 1/2 at v = 1.
        const R t = k[0] * y[3] / (R(2) * y[2]);
        if (std::fabs(t) >= R(0.5)) {
            face = t > R(0) ? 10 : 11;
            u = v = clampParameter(R(1) / std::fabs(t) - R(1));
        } else {
            face = 12;
            u = R(2) * t;
            v = R(1);
        }
        return true;
    }
    R A = k[1] * y[0], B = k[2] * y[1], G = k[1] * k[2] * y[3];
    int first = 6;
    if (A != R(0) && B != R(0) && (A < R(0)) != (B < R(0))) {
        const R difference = A - B;
        const R sum = A + B;
        A *= difference;
        B = -B * difference;
        G *= sum;
        first = 10;
    }
    if (std::fabs(R(2) * G) >= std::fabs(A) && std::fabs(R(2) * G) >= std::fabs(B)) {
        u = A / G;
        v = B / G;
        face = first;
        const R leading = A != R(0) ? A : B;
        if (leading != R(0) && (leading < R(0)) != (G < R(0))) {
            face = first + 1;
            u = -u;
            v = -v;
        }
        u -= R(1);
        v -= R(1);
    } else if (std::fabs(B) <= std::fabs(A)) {
        face = first + 2;
        u = R(2) * G / A;
        v = R(2) * B / A - R(1);
    } else {
        face = first + 3;
        u = R(2) * A / B - R(1);
        v = R(2) * G / B;
    }
    u = clampParameter(u);
    v = clampParameter(v);
    return true;
}

} // namespace quadric_detail

// The zero vector is no point of either kind.
template <class R>
bool QuadraticSystemsT<R>::getQuadricParameter(const Point3& point, const Quadric3& quadric, int& face, R& u, R& v,
                                               int precision)
{
    if (quadric.kind != kSphere && quadric.kind != kCone)
        return false;
    R x[4], y[4];
    loadPoint(point, x);
    conic_forms::frameCoordinates(quadric.frameLU, quadric.framePivots, x, y);
    if (quadric.kind == kSphere)
        return quadric_detail::sphereParameter(y, face, u, v, precision);
    return quadric_detail::coneParameter(y, quadric.parameters, face, u, v, precision);
}

} // namespace mk
