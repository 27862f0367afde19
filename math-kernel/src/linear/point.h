// The homogeneous points of the line, the plane and space, weight last; a point whose weight
// is zero at the precision lies at infinity.
#pragma once

#include "linear/linear-systems.h"

namespace mk {

template <class R>
class LinearSystemsT<R>::Point1 : public Object {
public:
    R x, w;
};

template <class R>
class LinearSystemsT<R>::Point2 : public Object {
public:
    R x, y, w;
};

template <class R>
class LinearSystemsT<R>::Point3 : public Object {
public:
    R x, y, z, w;
};

template <class R>
bool LinearSystemsT<R>::arePointsEqual(const Point1& p, const Point1& q, int precision)
{
    const R a[2] = {p.x, p.w}, b[2] = {q.x, q.w};
    return areProportional(2, a, b, precision);
}

template <class R>
bool LinearSystemsT<R>::arePointsEqual(const Point2& p, const Point2& q, int precision)
{
    const R a[3] = {p.x, p.y, p.w}, b[3] = {q.x, q.y, q.w};
    return areProportional(3, a, b, precision);
}

template <class R>
bool LinearSystemsT<R>::arePointsEqual(const Point3& p, const Point3& q, int precision)
{
    const R a[4] = {p.x, p.y, p.z, p.w}, b[4] = {q.x, q.y, q.z, q.w};
    return areProportional(4, a, b, precision);
}

} // namespace mk
