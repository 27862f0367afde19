// Affine 3-vectors of the render code's solids and strip generators, and the OpenGL calls that
// send them. Points and directions arrive as three doubles; the helpers copy them into values.
#ifndef KX3DE_INTERFACE_GL_VECTOR_H
#define KX3DE_INTERFACE_GL_VECTOR_H

#include "rendering/gl-math.h"

#include <GL/gl.h>

#include <array>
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

// While a placement is set, the solids' vertices, normals and texture coordinates are carried by
// it before they reach OpenGL, as the matrices a drawing would otherwise set around them would
// carry them: a display list compiled meanwhile holds placed vertices and sets no matrix.
struct Placement {
    // Affine, in column order.
    Matrix4 position;
    // The inverse transpose of position's linear part, in column order.
    std::array<double, 9> normal;
    // s becomes texture[0] s + texture[1], t becomes texture[2] t + texture[3].
    std::array<double, 4> texture;
};

// The drawing code runs on the GUI thread only.
inline const Placement* gPlacement = nullptr;

class PlacedSolids {
public:
    explicit PlacedSolids(const Placement& placement) : previous(gPlacement) { gPlacement = &placement; }
    ~PlacedSolids() { gPlacement = previous; }
    PlacedSolids(const PlacedSolids&) = delete;
    PlacedSolids& operator=(const PlacedSolids&) = delete;

private:
    const Placement* previous;
};

inline void vertex(Vec3 p)
{
    if (const Placement* at = gPlacement) {
        const Matrix4& m = at->position;
        p = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
             m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    glVertex3d(p.x, p.y, p.z);
}
inline void normal(Vec3 n)
{
    if (const Placement* at = gPlacement) {
        const auto& m = at->normal;
        n = {m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
             m[2] * n.x + m[5] * n.y + m[8] * n.z};
    }
    glNormal3d(n.x, n.y, n.z);
}
inline void texCoord(double s, double t)
{
    if (const Placement* at = gPlacement) {
        s = at->texture[0] * s + at->texture[1];
        t = at->texture[2] * t + at->texture[3];
    }
    glTexCoord2d(s, t);
}

// Rings of 4n sides take n from 1 to 8.
inline int clampSides(int n)
{
    return n < 1 ? 1 : n > 8 ? 8 : n;
}

} // namespace de::glmath

#endif
