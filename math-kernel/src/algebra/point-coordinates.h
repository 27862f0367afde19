// Homogeneous points as arrays of their coordinates, weight last, so that the array routines
// can work on them: a Point2 gives three numbers, a Point3 four.
#pragma once

namespace mk {

template <class Point, class R>
void loadPoint(const Point& point, R (&x)[3])
{
    x[0] = point.x;
    x[1] = point.y;
    x[2] = point.w;
}

template <class Point, class R>
void loadPoint(const Point& point, R (&x)[4])
{
    x[0] = point.x;
    x[1] = point.y;
    x[2] = point.z;
    x[3] = point.w;
}

template <class Point, class R>
void storePoint(const R (&x)[3], Point& point)
{
    point.x = x[0];
    point.y = x[1];
    point.w = x[2];
}

template <class Point, class R>
void storePoint(const R (&x)[4], Point& point)
{
    point.x = x[0];
    point.y = x[1];
    point.z = x[2];
    point.w = x[3];
}

} // namespace mk
