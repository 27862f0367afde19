// Affine 3-vectors of the render code's solids and strip generators, and the OpenGL calls that
// send them. Points and directions arrive as three doubles; the helpers copy them into values.
#ifndef KX3DE_INTERFACE_GL_VECTOR_H
#define KX3DE_INTERFACE_GL_VECTOR_H

#include "rendering/gl-math.h"

#include <GL/gl.h>

#include <cmath>

namespace de::glmath {

struct Vec3 {
    double x, y, z;
};

inline Vec3 load(const double* p)
{
    return {p[0], p[1], p[2]};
}
inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a)
{
    return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(double s, Vec3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a)
{
    return std::sqrt(dot(a, a));
}
// a at unit length, or a itself when its length is zero at the precision.
inline Vec3 normalized(Vec3 a, int precision)
{
    const double l = length(a);
    return isZero(l, precision) ? a : (1.0 / l) * a;
}

inline void store(Vec3 v, double* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

inline void vertex(Vec3 p)
{
    glVertex3d(p.x, p.y, p.z);
}
inline void normal(Vec3 n)
{
    glNormal3d(n.x, n.y, n.z);
}

// Rings of 4n sides take n from 1 to 8.
inline int clampSides(int n)
{
    return n < 1 ? 1 : n > 8 ? 8 : n;
}

} // namespace de::glmath

#endif
