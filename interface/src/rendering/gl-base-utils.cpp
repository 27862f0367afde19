/*
 * Turns points, radii and grid counts into immediate-mode vertices. The round solids other than
 * the cube-sphere take their directions from ring steps, read from a sine table filled once at
 * start-up, and lay them out in a frame that frameOf builds around the solid's axis. The clipped
 * sphere is first classified by getSphereIntersection, whose circle centre then gives the axis and
 * the height at which renderCalotte cuts the zone to draw. Corners run counter-clockwise seen from
 * outside, in agreement with the normals.
 */
#include "rendering/gl-base-utils.h"

#include "helpers/failure.h"
#include "rendering/gl-vector.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace de {

namespace {

// Entries rounded to 15 significant digits, as the table was first written down.
std::array<double, 144> makeTrigTable()
{
    // The eight rings hold 4 + 8 + ... + 32 = 144 sines, written ring after ring, which is the
    // layout SinTableOffset expects.
    std::array<double, 144> table{};
    int at = 0;
    for (int n = 1; n <= 8; ++n)
        for (int k = 0; k < 4 * n; ++k) {
            char text[32];
            // Both conversions follow the same C locale, so strtod reads back the decimal sign
            // that snprintf wrote. Rounding the digits does not turn tiny values into zero: sin pi
            // stays about 1.2e-16.
            std::snprintf(text, sizeof text, "%.14e", std::sin(2 * std::numbers::pi * k / (4 * n)));
            table[at++] = std::strtod(text, nullptr);
        }
    return table;
}

} // namespace

const std::array<double, 144> TrigTable = makeTrigTable();
// Sub-table n starts after the 4 + 8 + ... + 4(n - 1) = 2n(n - 1) entries before it, so n = 8
// starts at 112 and its 32 entries end the table.
const std::array<int, 8> SinTableOffset = {0, 4, 12, 24, 40, 60, 84, 112};

RingStep ringStep(int n, int k)
{
    const int sides = 4 * n;
    const int base = SinTableOffset[n - 1];
    // Reducing k lets callers ask for step k + 1 on the last side and get step 0, which closes the
    // ring; k must not be negative. The cosine is the sine a quarter turn, or n steps, ahead: for
    // n = 2, k = 7 the sine is entry 4 + 7 = 11 and the cosine entry 4 + (9 mod 8) = 5.
    k %= sides;
    return {TrigTable[base + k], TrigTable[base + (k + n) % sides]};
}

namespace {

using namespace glmath;

// A right-handed orthonormal frame whose first vector is the direction's; false when the
// direction is zero at the precision.
struct Frame {
    Vec3 e0, e1, e2;
};

bool frameOf(Vec3 d, int precision, Frame& frame)
{
    const double l = length(d);
    // On a zero direction the frame is left unset, so callers must test the answer before using
    // it.
    if (isZero(l, precision))
        return false;
    frame.e0 = (1.0 / l) * d;
    // Start from the axis least aligned with the direction.
    const double ax = std::fabs(frame.e0.x), ay = std::fabs(frame.e0.y), az = std::fabs(frame.e0.z);
    // The smallest component of a unit vector is at most 1/sqrt(3) in size, so what remains of
    // this axis after removing its part along e0 is at least about 0.82 long and can be
    // normalised. For the direction (0, 0, 1) the x axis is taken, giving e1 = x and e2 = y.
    const Vec3 axis = ax <= ay && ax <= az ? Vec3{1, 0, 0} : ay <= az ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    frame.e1 = normalized(axis - dot(axis, frame.e0) * frame.e0, 0);
    frame.e2 = cross(frame.e0, frame.e1);
    return true;
}

} // namespace

void glRenderXYZBox(const double* centre, const double* half, bool normals)
{
    // Half extents are meant to be non-negative: a negative one swaps two opposite faces and
    // leaves their normals pointing inwards.
    const double xp = centre[0] + half[0], xm = centre[0] - half[0];
    const double yp = centre[1] + half[1], ym = centre[1] - half[1];
    const double zp = centre[2] + half[2], zm = centre[2] - half[2];
    struct Face {
        Vec3 normal;
        Vec3 corners[4];
    };
    const Face faces[6] = {
        {{1, 0, 0}, {{xp, yp, zp}, {xp, ym, zp}, {xp, ym, zm}, {xp, yp, zm}}},
        {{-1, 0, 0}, {{xm, ym, zm}, {xm, ym, zp}, {xm, yp, zp}, {xm, yp, zm}}},
        {{0, 1, 0}, {{xp, yp, zp}, {xp, yp, zm}, {xm, yp, zm}, {xm, yp, zp}}},
        {{0, -1, 0}, {{xm, ym, zm}, {xp, ym, zm}, {xp, ym, zp}, {xm, ym, zp}}},
        {{0, 0, 1}, {{xp, yp, zp}, {xm, yp, zp}, {xm, ym, zp}, {xp, ym, zp}}},
        {{0, 0, -1}, {{xm, ym, zm}, {xm, yp, zm}, {xp, yp, zm}, {xp, ym, zm}}},
    };
    glBegin(GL_QUADS);
    for (const Face& f : faces) {
        if (normals)
            normal(f.normal);
        for (Vec3 c : f.corners)
            vertex(c);
    }
    glEnd();
}

void glRenderXYZCube(const double* centre, double halfEdge, bool normals)
{
    const double half[3] = {halfEdge, halfEdge, halfEdge};
    glRenderXYZBox(centre, half, normals);
}

void glRenderXYZOctahedron(const double* centre, double r, bool normals)
{
    const Vec3 c = load(centre);
    // The radius is the distance from the centre to each of the six corners, not to the faces.
    const Vec3 xp = c + Vec3{r, 0, 0}, xm = c - Vec3{r, 0, 0};
    const Vec3 yp = c + Vec3{0, r, 0}, ym = c - Vec3{0, r, 0};
    const Vec3 zp = c + Vec3{0, 0, r}, zm = c - Vec3{0, 0, r};
    struct Face {
        Vec3 normal;
        Vec3 v[3];
    };
    // Normals are left unnormalised: the view renormalises.
    const Face faces[8] = {
        {{1, 1, 1}, {xp, yp, zp}},    {{1, 1, -1}, {zm, yp, xp}},   {{1, -1, 1}, {zp, ym, xp}},
        {{1, -1, -1}, {xp, ym, zm}},  {{-1, 1, 1}, {zp, yp, xm}},   {{-1, 1, -1}, {xm, yp, zm}},
        {{-1, -1, 1}, {xm, ym, zp}},  {{-1, -1, -1}, {zm, ym, xm}},
    };
    glBegin(GL_TRIANGLES);
    for (const Face& f : faces) {
        if (normals)
            normal(f.normal);
        for (Vec3 v : f.v)
            vertex(v);
    }
    glEnd();
}

void glRenderXYZSphereFace(const double* centre, double radius, int face, int n, bool normals, bool texture)
{
    // Each condition is evaluated before the return, so one failed check does not hide another.
    const bool badFace = UI_FAILS(face >= 0 && face < 6, "face >= 0 && face < 6");
    const bool badN = UI_FAILS(n > 0, "n>0");
    const bool badCentre = UI_FAILS(centre != nullptr, "center != 0");
    const bool badRadius = UI_FAILS(radius > 0.0, "radius > 0.0");
    if (badFace || badN || badCentre || badRadius)
        return;
    // Faces 0 to 2 lie on the positive x, y and z sides and 3 to 5 on the negative ones; u and v
    // are the next two axes in cyclic order. Face 4 gives a = 1, s = -1, u = 2, v = 0.
    const int a = face % 3;
    const double s = face < 3 ? 1.0 : -1.0;
    const int u = (a + 1) % 3;
    const int v = (a + 2) % 3;
    for (int i = 0; i < n; ++i) {
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k < 2; ++k) {
                double q[3];
                q[a] = s;
                q[u] = 2.0 * (i + k) / n - 1.0;
                // The factor s mirrors the grid on negative faces, without which their quads would
                // wind the wrong way round seen from outside.
                q[v] = s * (2.0 * j / n - 1.0);
                // The point on the cube's face is pushed out to the unit sphere, so the grid is
                // even on the cube but not on the sphere.
                const Vec3 unit = normalized(load(q), 30);
                if (normals)
                    normal(unit);
                if (texture)
                    glTexCoord2d(radius * (2.0 * (i + k) / n - 1.0), radius * (2.0 * j / n - 1.0));
                vertex(load(centre) + radius * unit);
            }
        glEnd();
    }
}

void glRenderSphere(const double* centre, double radius, int n, bool normals, bool texture)
{
    for (int face = 0; face < 6; ++face)
        glRenderXYZSphereFace(centre, radius, face, n, normals, texture);
}

void glRenderTriangle(const double* p0, const double* p1, const double* p2, double thickness, bool normals,
                      bool texture, const double* t0, const double* t1, const double* t2)
{
    const Vec3 a = load(p0), b = load(p1), c = load(p2);
    Vec3 nrm{0, 0, 0};
    // The slab needs the normal to place its sheets, even when the caller wants no normals.
    if (normals || thickness > 0)
        nrm = normalized(cross(a - b, a - c), 30);
    auto corner = [&](const double* t, Vec3 p) {
        if (texture)
            glTexCoord2dv(t);
        vertex(p);
    };
    glBegin(GL_TRIANGLES);
    if (thickness > 0) {
        // Each sheet is moved by the full thickness, so the two lie 2 * thickness apart; no rim is
        // drawn between them.
        const Vec3 offset = thickness * nrm;
        normal(nrm);
        corner(t0, a + offset);
        corner(t1, b + offset);
        corner(t2, c + offset);
        normal(-nrm);
        // The last two corners are exchanged so that this sheet winds counter-clockwise seen from
        // its own side.
        corner(t0, a - offset);
        corner(t2, c - offset);
        corner(t1, b - offset);
    } else {
        if (normals)
            normal(nrm);
        corner(t0, a);
        corner(t1, b);
        corner(t2, c);
    }
    glEnd();
}

void glRenderCylinder(const double* p0, const double* p1, double radius, int n, int m, bool normals, bool texture,
                      double s0, double s1)
{
    n = clampSides(n);
    const int sides = 4 * n;
    const Vec3 start = load(p0);
    const Vec3 axis = load(p1) - start;
    Frame f;
    // A zero-length axis has no frame, and m divides below, so neither case draws anything.
    if (!frameOf(axis, 24, f) || m < 1)
        return;
    // Each side is its own strip, so that the last one can end at texture coordinate 1 while its
    // direction wraps to step 0; a shared vertex could carry only one of the two coordinates.
    for (int k = 0; k < sides; ++k) {
        const RingStep a = ringStep(n, k), b = ringStep(n, k + 1);
        const Vec3 r0 = a.cos * f.e1 + a.sin * f.e2;
        const Vec3 r1 = b.cos * f.e1 + b.sin * f.e2;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= m; ++i) {
            // Weighting both ends by whole steps interpolates linearly: from s0 = 2 to s1 = 6 with
            // m = 4, step 1 gives (6 + 2 * 3) / 4 = 3.
            const double s = (s1 * i + s0 * (m - i)) / m;
            const Vec3 onAxis = start + (static_cast<double>(i) / m) * axis;
            if (texture)
                glTexCoord2d(s, static_cast<double>(k) / sides);
            if (normals)
                normal(r0);
            vertex(onAxis + radius * r0);
            if (texture)
                glTexCoord2d(s, static_cast<double>(k + 1) / sides);
            if (normals)
                normal(r1);
            vertex(onAxis + radius * r1);
        }
        glEnd();
    }
}

int glRenderConicArrowHead(const double* tipPoint, const double* direction, double radius, double length, int n,
                           bool normals)
{
    n = clampSides(n);
    const int sides = 4 * n;
    Frame f;
    if (!frameOf(load(direction), 24, f))
        return 0;
    const Vec3 tip = load(tipPoint);
    const Vec3 base = tip - length * f.e0;
    const double slant = std::hypot(radius, length);
    auto around = [&](int k) {
        const RingStep s = ringStep(n, k);
        return s.cos * f.e1 + s.sin * f.e2;
    };
    // This is perpendicular to the slope length * e0 - radius * radial and has unit length thanks
    // to slant: radius 3 and length 4 give 0.6 along the axis and 0.8 outwards. Radius and length
    // must not both be zero.
    auto sideNormal = [&](Vec3 radial) { return (1.0 / slant) * (radius * f.e0 + length * radial); };
    glBegin(GL_TRIANGLES);
    for (int j = 0; j <= sides; ++j) {
        const Vec3 d0 = around(j), d1 = around(j + 1);
        if (normals)
            normal(sideNormal(d0));
        vertex(base + radius * d0);
        if (normals)
            normal(sideNormal(d1));
        vertex(base + radius * d1);
        // The tip has no single normal, so each triangle uses the direction halfway between its
        // two base corners. These are at most a quarter turn apart, so their sum is not zero.
        if (normals)
            normal(sideNormal(normalized(d0 + d1, 30)));
        vertex(tip);
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    if (normals)
        normal(-f.e0);
    vertex(base);
    // The rim runs from step 1 to step sides + 1, which is the same point again and closes the
    // fan.
    for (int k = 1; k <= sides + 1; ++k) {
        const RingStep s = ringStep(n, k);
        // Negating the cosine reverses the sense around the axis, so the base winds
        // counter-clockwise seen from behind, as its normal -e0 requires; the points are still
        // those of the side's ring.
        vertex(base + radius * (-s.cos * f.e1 + s.sin * f.e2));
    }
    glEnd();
    return 1;
}

int getSphereIntersection(const double* c1, double r1, const double* c2, double r2, double* out)
{
    const Vec3 a = load(c1), b = load(c2);
    const double d = length(a - b);
    if (isZero(d, 30)) {
        const double x = r1 - r2;
        return isZero(x, 30) || x > 0 ? -1 : 0;
    }
    // The overlap of the two spheres along the line of centres; touching from outside counts as
    // apart.
    const double s = r1 + r2 - d;
    if (isZero(s, 30) || s < 0)
        return 0;
    const double inside1 = d - r1;
    if (!isZero(inside1, 30) && inside1 < 0) {
        // How far sphere 2 reaches beyond sphere 1 on the side away from its centre. With r1 = 5,
        // d = 2 and r2 = 2 it is 2 - 3 = -1, so sphere 2 lies inside; touching from within counts
        // as inside.
        const double f = r2 - (r1 - d);
        if (isZero(f, 30) || f < 0)
            return -1;
    }
    const double inside2 = d - r2;
    if (!isZero(inside2, 30) && inside2 < 0) {
        const double g = r1 - (r2 - d);
        if (isZero(g, 30) || g < 0)
            return 0;
    }
    // The circle's plane lies at the fraction (1 - k) / 2 of the way from the first centre to the
    // second. For r1 = 3, r2 = 5, d = 4, k is 1 and the circle is centred on the first sphere's
    // own centre. Only this path writes out.
    const double k = (r2 * r2 - r1 * r1) / (d * d);
    const Vec3 m = ((1 + k) / 2) * a + ((1 - k) / 2) * b;
    out[0] = m.x;
    out[1] = m.y;
    out[2] = m.z;
    return 1;
}

namespace {

// The zone of a sphere between the heights h0 and h1 along the frame's first vector.
void renderCalotte(Vec3 centre, double r, const Frame& f, double h0, double h1, int rings, int n, bool normals,
                   bool texture)
{
    if (rings < 1 || n < 1)
        return;
    const int sides = 4 * n;
    std::vector<double> sines;
    // The shared table ends at n = 8, so finer rings compute their sines here, once for each call,
    // and are indexed in the same way.
    if (n > 8) {
        sines.resize(static_cast<std::size_t>(sides));
        for (int k = 0; k < sides; ++k)
            sines[static_cast<std::size_t>(k)] = std::sin(2 * std::numbers::pi * k / sides);
    }
    auto step = [&](int j) -> RingStep {
        if (n <= 8)
            return ringStep(n, j);
        return {sines[static_cast<std::size_t>(j % sides)], sines[static_cast<std::size_t>((j + n) % sides)]};
    };
    // Rings are spaced evenly in latitude and not in height, which keeps them from growing long
    // near the poles. Both heights must lie within -r to r, and h0 above h1 keeps the quads facing
    // outwards.
    const double a0 = std::asin(h0 / r), a1 = std::asin(h1 / r);
    for (int i = 0; i < rings; ++i) {
        const double z0 = r * std::sin(a0 + (a1 - a0) * i / rings);
        const double z1 = r * std::sin(a0 + (a1 - a0) * (i + 1) / rings);
        // One projection is chosen for the whole ring from its first height, since the two differ
        // in sign where they meet: at z = 0 stereo is 1 for the upper form and -1 for the lower.
        const bool upper = z0 >= 0;
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= sides; ++j) {
            const RingStep s = step(j);
            for (double z : {z0, z1}) {
                const double squared = r * r - z * z;
                // At a pole rounding can make the square slightly negative, which would turn the
                // radius into NaN.
                const double rho = squared > 0 ? std::sqrt(squared) : 0.0;
                const Vec3 w = z * f.e0 + (rho * s.cos) * f.e1 + (rho * s.sin) * f.e2;
                if (texture) {
                    const double stereo = upper ? r / (r + z) : r / (z - r);
                    glTexCoord2d(2 * stereo * rho * s.cos, 2 * stereo * rho * s.sin);
                }
                if (normals)
                    normal(normalized(w, 30));
                vertex(centre + w);
            }
        }
        glEnd();
    }
}

} // namespace

bool glRenderBigSphere(const double* centre, double r, const double* clipCentre, double clipRadius, int rings, int n,
                       bool normals, bool texture)
{
    if (clipRadius <= 0)
        return false;
    double m[3];
    // The clipping sphere goes first, so -1 means that the drawn sphere lies inside it and 0 that
    // none of its surface does; in the latter case the answer is true with nothing drawn.
    const int k = getSphereIntersection(clipCentre, clipRadius, centre, r, m);
    if (k < 0)
        return false;
    if (k == 0)
        return true;
    const Vec3 c = load(centre);
    Vec3 a = load(m) - c;
    const double d = length(a);
    a = normalized(a, 30);
    Frame f;
    if (!frameOf(a, 20, f))
        return true;
    // The axis points from the sphere's centre to the circle. If the clipping centre lies on that
    // side, the cap from r down to d is kept, otherwise the rest from d down to -r. With r = 5 and
    // a clipping sphere of radius 3 whose centre is 4 away, d is 4 and the cap spans heights 5 to
    // 4.
    if (dot(c - load(clipCentre), a) < 0)
        renderCalotte(c, r, f, r, d, rings, n, normals, texture);
    else
        renderCalotte(c, r, f, d, -r, rings, n, normals, texture);
    return true;
}

} // namespace de
