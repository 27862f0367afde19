// The inversion of centre c and power k in space: a point x goes to c + k·(x − c)/|x − c|². It is
// found as the pole construction of the sphere of centre c and radius √|k|: the image lies on
// the line from c through x, on the polar plane of x. A negative power first reflects x through
// the centre.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-metrics.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/quadric-constructions.h"
#include "quadrics/quadric-incidence.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"

namespace mk {

// A power that is not a number would carry on into a sphere of no size and an image of no
// coordinates; such a power, like 0, defines no inversion.
template <class R>
bool QuadraticSystemsT<R>::pointImageByInversion(const Point3& centre, R const& power, const Point3& source,
                                                 Point3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R x[4], c[4];
    loadPoint(source, x);
    loadPoint(centre, c);
    if (!BLA::hnormalize(4, x, 1, precision)) {
        storePoint(c, out);
        return true;
    }
    if (power < R(0)) {
        R affineCentre[4];
        if (!conic_detail::affinePoint(c, affineCentre, precision))
            return false;
        for (int i = 0; i < 3; ++i)
            x[i] = R(2) * affineCentre[i] - x[i];
        if (!BLA::normalize(4, x, 1, precision))
            return false;
    }
    const R radius = std::sqrt(std::fabs(power));
    if (!std::isfinite(radius) || Traits::isZero(radius, precision) || Traits::isZero(c[3], precision))
        return false;
    Quadric3 sphere{};
    quadric_detail::setSphereFrame<R>(sphere, c, radius);
    sphere.deriveBounds = false;
    if (!sphere.updateSecondaryFields(precision) || (sphere.kind != kSphere && sphere.kind != kCone))
        return false;
    Point3 q;
    storePoint(x, q);
    Plane3 polar;
    Line3 line;
    return polarPlaneByPointAndQuadric(q, sphere, polar, precision) && LS::lineByTwoPoints(centre, q, line, precision)
        && LS::pointByLineAndPlane(line, polar, out, precision);
}

} // namespace mk
