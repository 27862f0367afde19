/*
 * Draws tubes, cone sheets, frustum sheets and patches from cubic Bezier control points with
 * immediate-mode OpenGL. The three curve functions hand a drawing lambda to forEachFlatPiece,
 * which halves the curve until isBezierPolValid accepts a part. runningLength belongs to the
 * caller and grows by each chord, so it must be set before the first call and lets texture
 * coordinates continue from one curve to the next. Patches are sampled on a fixed grid instead.
 * The calls need a current context and may not stand between glBegin and glEnd.
 */
#include "rendering/bezier-rendering.h"

#include "rendering/bezier-math.h"
#include "rendering/gl-vector.h"
#include "rendering/strip-generators.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <deque>
#include <stack>
#include <vector>

namespace de {

namespace {

using namespace glmath;

using Polygon = std::array<double, 12>;

// The same for every curve: the precision that callers pass is for normals and projection and does
// not decide the splitting.
constexpr int kFlatness = 6;

// Splits the polygon in halves until each part is flat and hands the parts to draw in curve
// order. Non-finite control points never become flat, so they draw nothing; depth and count are
// bounded so that no polygon keeps the split going.
template <class Draw>
void forEachFlatPiece(const double* controls, Draw draw)
{
    for (int i = 0; i < 12; ++i)
        if (!std::isfinite(controls[i]))
            return;
    struct Pending {
        Polygon polygon;
        int depth;
    };
    std::stack<Pending, std::deque<Pending>> pending;
    Pending first{{}, 0};
    for (int i = 0; i < 12; ++i)
        first.polygon[i] = controls[i];
    pending.push(first);
    int drawn = 0;
    while (!pending.empty() && drawn < kBezierMaxPieces) {
        const Pending piece = pending.top();
        pending.pop();
        if (piece.depth >= kBezierMaxDepth || isBezierPolValid(piece.polygon.data(), kFlatness)) {
            if (!draw(piece.polygon.data()))
                return;
            ++drawn;
            continue;
        }
        // Splitting 4 points gives 7, of 3 doubles each; point 3 is shared, so the right half
        // starts at double 9.
        double halves[21];
        subdivide1(3, 4, piece.polygon.data(), 3, halves, 3, 0.5);
        Pending left{{}, piece.depth + 1}, right{{}, piece.depth + 1};
        for (int i = 0; i < 12; ++i) {
            left.polygon[i] = halves[i];
            right.polygon[i] = halves[9 + i];
        }
        // The stack is last in, first out: pushing the right half first makes the left one come
        // next, which keeps the lengths summed in curve order.
        pending.push(right);
        pending.push(left);
    }
}

// The first three components of Q·(p, 1), Q symmetric from its stored upper triangle.
Vec3 gradient(const double* quadric, Vec3 p)
{
    const double h[4] = {p.x, p.y, p.z, 1};
    double g[3];
    for (int i = 0; i < 3; ++i) {
        g[i] = 0;
        // The smaller index picks the row: i = 2, j = 1 reads entry 6, the same as i = 1, j = 2.
        // The factor 2 of the true gradient is left out, as the callers normalise the result.
        for (int j = 0; j < 4; ++j)
            g[i] += quadric[i < j ? 4 * i + j : 4 * j + i] * h[j];
    }
    return load(g);
}

struct SheetVertex {
    Vec3 normal;
    double s, t;
    Vec3 point;
};

void send(const SheetVertex& v, bool normals, bool texture)
{
    if (normals)
        normal(v.normal);
    if (texture)
        glTexCoord2d(v.s, v.t);
    vertex(v.point);
}

// The half cone's sheet of one flat piece from the base points towards the apex: a strip of 11
// pairs ending 10/11 of the way, and the triangle to the apex.
void drawConeSheet(SheetVertex v3, SheetVertex v0, const SheetVertex& apex, bool swapped, bool normals, bool texture)
{
    // Both base vertices are copies that walk towards the apex in steps of 1/11. With t = 11 the
    // pairs have t 11, 10 and so on down to 1, and the closing triangle ends at 0.
    const Vec3 d3 = (1.0 / 11) * (apex.point - v3.point), d0 = (1.0 / 11) * (apex.point - v0.point);
    const double down3 = v3.t / 11, down0 = v0.t / 11;
    auto pair = [&] {
        send(swapped ? v0 : v3, normals, texture);
        send(swapped ? v3 : v0, normals, texture);
    };
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 10; ++i) {
        pair();
        if (i < 10) {
            v3.point = v3.point + d3;
            v0.point = v0.point + d0;
            v3.t -= down3;
            v0.t -= down0;
        }
    }
    glEnd();
    glBegin(GL_TRIANGLES);
    pair();
    send(apex, normals, texture);
    glEnd();
}

} // namespace

bool isBezierPolValid(const double* c, int precision)
{
    const Vec3 c0 = load(c);
    const Vec3 chord = load(c + 9) - c0;
    const double l = length(chord);
    double d = 0;
    // A chord of no length has no direction, so the inner points are measured from the start
    // instead.
    if (isZero(l, precision))
        d = std::fmax(length(load(c + 3) - c0), length(load(c + 6) - c0));
    else {
        const Vec3 unit = (1.0 / l) * chord;
        for (int i = 1; i <= 2; ++i) {
            const Vec3 a = load(c + 3 * i) - c0;
            const double along = dot(a, unit);
            // How far the inner point lies beyond either end of the chord: with l = 2, along = 2.5
            // and along = -0.5 both give 0.5.
            const double excess = along < 0 ? -along : along > l ? along - l : 0;
            // Its length is the distance from the chord's line. The sum of magnitudes used below
            // is never smaller than that length, so the test can only err towards more splitting.
            const Vec3 off = cross(unit, a);
            d = std::fmax(d, std::fmax(excess, std::fabs(off.x) + std::fabs(off.y) + std::fabs(off.z)));
        }
    }
    return isZero(d, precision);
}

void glRenderBezierCubicCurve(const double* controls, double radius, int n, bool normals, bool texture,
                              double* runningLength, int)
{
    forEachFlatPiece(controls, [&](const double* piece) {
        const double chord = length(load(piece + 9) - load(piece));
        generateBezierCubicCylinder(piece, n, radius, normals, texture, *runningLength, *runningLength + chord);
        *runningLength += chord;
        return true;
    });
}

void glRenderBezierHalfConeSurface(const double* controls, const double* apex, const double* quadric, double r,
                                   double* runningLength, bool normals, bool texture, int precision)
{
    const Vec3 S = load(apex);
    forEachFlatPiece(controls, [&](const double* piece) {
        const Vec3 P0 = load(piece), P3 = load(piece + 9);
        const double len = length(P3 - P0), l3 = length(S - P3), l0 = length(S - P0);
        const double L = *runningLength;
        *runningLength += len;
        Vec3 n3 = normalized(gradient(quadric, P3), precision), n0 = normalized(gradient(quadric, P0), precision);
        // The gradient of a cone vanishes at its apex, so the tip takes the mean direction of the
        // two base normals.
        Vec3 nS = normalized(n3 + n0, precision);
        const Vec3 front3 = P3 + r * n3, front0 = P0 + r * n0;
        const Vec3 c = normalized(cross(front0 - front3, S - front3), precision);
        if (const double o = dot(c, n3); isZero(o, precision) || o < 0) {
            n3 = -n3;
            n0 = -n0;
            nS = -nS;
        }
        const SheetVertex tip{nS, L + len / 2, 0, S};
        drawConeSheet({n3, L + len, l3, front3}, {n0, L, l0, front0}, tip, false, normals, texture);
        if (r > 0) {
            const SheetVertex backTip{-nS, tip.s, 0, S};
            drawConeSheet({-n3, L + len, l3, front3 + 2 * r * -n3}, {-n0, L, l0, front0 + 2 * r * -n0}, backTip,
                          true, normals, texture);
        }
        return true;
    });
}

void glRenderBezierFrustumSurface(const double* controls, const double* apex, const double* plane,
                                  const double* quadric, double r, double* runningLength, bool normals, bool texture,
                                  int precision)
{
    const double* A = apex;
    // An apex in the plane has no central projection onto it, so nothing is drawn and
    // runningLength stays as it was.
    if (isZero(plane[0] * A[0] + plane[1] * A[1] + plane[2] * A[2] + plane[3] * A[3], 8))
        return;
    const Vec3 e = load(plane);
    struct Quad {
        SheetVertex corners[4];
    };
    // Collected first, so that a projection that fails late in the curve leaves nothing drawn
    // rather than part of a sheet.
    std::vector<Quad> quads;
    // The central projection from the apex onto the plane; false when it degenerates.
    auto project = [&](Vec3 p, Vec3& out) {
        // The line through apex and p as direction and moment, which also holds for A[3] = 0, an
        // apex at infinity. For apex (0, 0, 2, 1), plane (0, 0, 1, 0) and p (1, 0, 1): direction
        // (1, 0, -1), moment (0, 2, 0), w = 1 before scaling, result (2, 0, 0).
        double line[6];
        store(A[3] * p - load(A), line);
        store(cross(load(A), p), line + 3);
        const double l = norm(6, line, 1);
        if (isZero(l, precision))
            return false;
        for (double& x : line)
            x /= l;
        const Vec3 dv = load(line), m = load(line + 3);
        const double w = -dot(dv, e);
        if (isZero(w, precision))
            return false;
        out = (1.0 / w) * (plane[3] * dv + cross(m, e));
        return true;
    };
    bool failed = false;
    forEachFlatPiece(controls, [&](const double* piece) {
        double chord[3];
        store(load(piece + 9) - load(piece), chord);
        const double len = norm(3, chord, 1);
        Vec3 X[4];
        // All four control points must project, though only the outer two become corners.
        for (int i = 0; i < 4; ++i)
            if (!project(load(piece + 3 * i), X[i])) {
                failed = true;
                return false;
            }
        const double L = *runningLength;
        *runningLength += len;
        const Vec3 c0 = load(piece), c3 = load(piece + 9);
        Quad q{{{{}, L, length(c0 - X[0]), c0}, {{}, L + len, length(c3 - X[3]), c3}, {{}, L + len, 0, X[3]},
                {{}, L, 0, X[0]}}};
        for (SheetVertex& k : q.corners) {
            k.normal = normalized(gradient(quadric, k.point), precision);
            k.point = k.point + r * k.normal;
        }
        const Vec3 c = normalized(cross(q.corners[0].point - q.corners[1].point,
                                        q.corners[1].point - q.corners[2].point),
                                  precision);
        if (const double o = dot(c, q.corners[0].normal); !isZero(o, precision) && o < 0)
            for (SheetVertex& k : q.corners)
                k.normal = -k.normal;
        quads.push_back(q);
        return true;
    });
    if (failed)
        return;
    for (const Quad& q : quads) {
        glBegin(GL_QUADS);
        for (const SheetVertex& k : q.corners)
            send(k, normals, texture);
        // Walking the corners backwards turns the winding round for the second face.
        for (int i : {0, 3, 2, 1}) {
            const SheetVertex& k = q.corners[i];
            send({-k.normal, k.s, k.t, k.point - 2 * r * k.normal}, normals, texture);
        }
        glEnd();
    }
}

void glRenderBezierBiCubicPatch(const double* controls, int nu, int nv, double r, int borders, bool normals,
                                bool texture, const double* corners)
{
    if (nu < 1 || nv < 1)
        return;
    struct Sample {
        double u, v, s, t;
        Vec3 point, normal;
    };
    std::vector<Sample> grid(static_cast<std::size_t>(nu) * nv);
    auto at = [&](int i, int j) -> Sample& { return grid[static_cast<std::size_t>(i) * nv + j]; };
    const double du = nu > 1 ? 1.0 / (nu - 1) : 0, dv = nv > 1 ? 1.0 / (nv - 1) : 0;
    double u = 0;
    for (int i = 0; i < nu; ++i, u += du) {
        double v = 0;
        for (int j = 0; j < nv; ++j, v += dv) {
            Sample& sample = at(i, j);
            sample = {u, v, 0, 0, {}, {}};
            // Bilinear between four corner pairs, v running fastest: u = 1, v = 0 takes entries 4
            // and 5. corners is read only here, so it may be null without texture.
            if (texture)
                for (int k = 0; k < 2; ++k)
                    (k ? sample.t : sample.s) = (1 - u) * (1 - v) * corners[k] + (1 - u) * v * corners[2 + k] +
                                                u * (1 - v) * corners[4 + k] + u * v * corners[6 + k];
            double split[7 * 7 * 3];
            // Splitting at (u, v) puts the surface point at (3, 3), the middle of the 7 x 7 grid.
            // Its neighbours on either side differ by a third of the derivative, also at the
            // border, where u or v is 0 or 1.
            subdivide2(3, 4, 4, controls, 12, 3, split, 21, 3, u, v);
            auto point = [&](int a, int b) { return load(split + 21 * a + 3 * b); };
            sample.point = point(3, 3);
            double tangents[6];
            store(point(4, 3) - point(2, 3), tangents);
            store(point(3, 4) - point(3, 2), tangents + 3);
            double q[9];
            // With dependent tangents the normal stays zero, so both sides meet in the surface
            // point itself.
            if (obasis3(2, tangents, q, 24) == 2)
                sample.normal = load(q + 6);
        }
    }
    auto sendSample = [&](const Sample& s, double side) {
        if (normals)
            normal(side * s.normal);
        if (texture)
            glTexCoord2d(s.s, s.t);
        vertex(s.point + side * (r / 2) * s.normal);
    };
    for (double side : {1.0, -1.0})
        for (int i = 0; i + 1 < nu; ++i) {
            glBegin(GL_QUAD_STRIP);
            for (int j = 0; j < nv; ++j) {
                // The second side takes the two rows in the other order, which reverses its
                // winding.
                sendSample(at(side > 0 ? i : i + 1, j), side);
                sendSample(at(side > 0 ? i + 1 : i, j), side);
            }
            glEnd();
        }
    auto ribbon = [&](int count, auto sampleAt) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k < count; ++k) {
            const Sample& s = sampleAt(k);
            vertex(s.point - (r / 2) * s.normal);
            vertex(s.point + (r / 2) * s.normal);
        }
        glEnd();
    };
    // Bits 1 and 2 close the edges u = 0 and u = 1, bits 4 and 8 the edges v = 0 and v = 1. Two of
    // them run backwards, so that the four ribbons go round the patch in one direction.
    if (borders & 1)
        ribbon(nv, [&](int k) -> const Sample& { return at(0, k); });
    if (borders & 2)
        ribbon(nv, [&](int k) -> const Sample& { return at(nu - 1, nv - 1 - k); });
    if (borders & 4)
        ribbon(nu, [&](int k) -> const Sample& { return at(nu - 1 - k, 0); });
    if (borders & 8)
        ribbon(nu, [&](int k) -> const Sample& { return at(k, nv - 1); });
}

} // namespace de
