// Points of quadric faces by parameter, and the fixed clipping sphere of large quadrics.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "linear/linear-conversions.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

// out := F·x for the column-major frame F.
template <class R>
void applyFrame(const R (&frame)[4][4], const R* x, R* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = x[0] * frame[0][i] + x[1] * frame[1][i] + x[2] * frame[2][i] + x[3] * frame[3][i];
}

} // namespace quadric_detail

// The sphere is the map of the unit sphere seen as a cube: faces 0 and 1 hold the caps about
// the ends of the first axis, 2 and 3 of the second, 4 and 5 of the third. A cone's faces run
// over the two halves of its generating conic, whose frame coordinates (s·σ·c, t·σ·b, −s·t·a)
// satisfy a·x0·x1 + b·x0·x2 + c·x1·x2 = 0, the fourth coordinate moving along the generator.
template <class R>
bool QuadraticSystemsT<R>::Quadric3::getPointOnSurface(int face, double const& u, double const& v, double* point,
                                                       int p) const
{
    if (!isFaceEnabled(face) || std::fabs(u) > R(1) || std::fabs(v) > R(1) || !point)
        return false;
    R x[4];
    switch (kind) {
    case kSphere: {
        if (face > 5)
            return false;
        const R r = std::sqrt(u * u + v * v + R(1));
        const R w = face % 2 == 0 ? r : -r;
        const R charts[3][3] = {{R(1), u, v}, {v, R(1), u}, {u, v, R(1)}};
        const R* chart = charts[face / 2];
        const R standard[4] = {chart[0], chart[1], chart[2], w};
        quadric_detail::applyFrame(frame, standard, x);
        break;
    }
    case kCone: {
        if (face < 6 || face > 13)
            return false;
        const int group = (face - 6) % 4;
        const R s = group == 2 ? R(2) : u + R(1);
        const R t = group == 3 ? R(2) : v + R(1);
        const R w = group == 0 ? R(1) : group == 1 ? R(-1) : group == 2 ? u : v;
        if (Traits::isZero(s, p) && Traits::isZero(t, p)) {
            BasicLinearAlgebraT<R>::copy(4, frame[3], 1, x, 1);
            break;
        }
        const R a = parameters[0], b = parameters[1], c = parameters[2];
        const R sigma = s + t;
        R standard[4];
        if (face <= 9) {
            standard[0] = s * sigma * c;
            standard[1] = t * sigma * b;
            standard[2] = -s * t * a;
        } else {
            const R delta = s - t;
            standard[0] = s * delta * c;
            standard[1] = -t * delta * b;
            standard[2] = s * t * a;
        }
        standard[3] = w * sigma;
        quadric_detail::applyFrame(frame, standard, x);
        break;
    }
    case kPlanePair:
        if (face >= 14 && face <= 16)
            return LS::mapPointOnPlane(4, face - 14, u, v, frame[0], frame[1], frame[2], point, p);
        if (face >= 17 && face <= 19)
            return LS::mapPointOnPlane(4, face - 17, u, v, frame[0], frame[1], frame[3], point, p);
        return false;
    case kPlane:
        if (face >= 20)
            return LS::mapPointOnPlane(4, face - 20, u, v, frame[0], frame[1], frame[2], point, p);
        return false;
    default:
        return false;
    }
    BasicLinearAlgebraT<R>::copy(4, x, 1, point, 1);
    return BasicLinearAlgebraT<R>::normalize(4, point, 1, p);
}

template <class R>
bool QuadraticSystemsT<R>::Quadric3::getTexPointOnSurface(int face, double const& u, double const& v,
                                                          double* point, double* texture, int p) const
{
    getPointOnSurface(face, u, v, point, p);
    texture[0] = u;
    texture[1] = v;
    texture[2] = R(1);
    return true;
}

// A large quadric is cut to a sphere about the origin that holds what a view shows, a larger one
// for a quadric that reaches far from the origin.
template <class R>
int QuadraticSystemsT<R>::Quadric3::getAdHocClippingSphere(R const* centre, R radius, R* sphereCentre,
                                                           R* sphereRadius)
{
    if (radius < R(6))
        return 0;
    const R distance = std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]);
    sphereCentre[0] = sphereCentre[1] = sphereCentre[2] = R(0);
    *sphereRadius = distance + radius > R(12) ? R(20) : R(12);
    return 1;
}

} // namespace mk
