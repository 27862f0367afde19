/*
 * Draws tubes, polyline legs, frustum sides and cone facets as OpenGL strips in immediate mode, so
 * a context must be current. Most of the round shapes reduce to ringTube, which joins two rings of
 * points. generatePolylineSegment is called once per leg and carries its state between calls in
 * the caller's frame vectors and running length, so the calls must follow the order of the points.
 * The frustum and cone functions each draw a single facet and build its normals themselves.
 */
#include "rendering/strip-generators.h"

#include "rendering/bezier-math.h"
#include "rendering/gl-base-utils.h"
#include "rendering/gl-vector.h"

#include <GL/gl.h>

#include <vector>

namespace de {

namespace {

using namespace glmath;

// A ring's direction at side k: cosine direction times cos, sine direction times sin.
Vec3 ringDirection(int n, int k, Vec3 cosine, Vec3 sine)
{
    const RingStep s = ringStep(n, k);
    return s.cos * cosine + s.sin * sine;
}

// cosine and sine should be perpendicular unit vectors: ringTube scales their combination by the
// radius for the position and sends it unscaled as the normal.
struct Ring {
    Vec3 centre, cosine, sine;
    double texture;
};

// A tube between two rings of 4n sides as one strip. End-ring side s, the one closest in direction
// to start-ring side 0, is paired with it (ties keep the smaller side) and the others follow in
// order; the end vertex of each pair comes first unless startFirst.
void ringTube(const Ring& start, const Ring& end, int n, double radius, bool normals, bool texture, bool startFirst)
{
    n = clampSides(n);
    const int sides = 4 * n;
    std::vector<Vec3> d0(sides), d1(sides);
    for (int k = 0; k < sides; ++k) {
        d0[k] = ringDirection(n, k, start.cosine, start.sine);
        d1[k] = ringDirection(n, k, end.cosine, end.sine);
    }
    // The two rings may have frames turned against each other, and joining equal indices would
    // then twist the tube. With 8 sides and a shift of 3, start side 0 meets end side 3, and start
    // side 6 meets (3 + 6) % 8 = 1.
    int shift = 0;
    double best = -1.0;
    for (int k = 0; k < sides; ++k)
        if (const double p = dot(d1[k], d0[0]); p > best) {
            best = p;
            shift = k;
        }
    auto send = [&](const Ring& ring, Vec3 direction) {
        if (normals)
            normal(direction);
        if (texture)
            glTexCoord1d(ring.texture);
        vertex(ring.centre + radius * direction);
    };
    auto pair = [&](int i) {
        const int j = (shift + i) % sides;
        // Swapping the two vertices of a pair reverses the winding of the whole strip, and with it
        // which face counts as front.
        if (startFirst) {
            send(start, d0[i]);
            send(end, d1[j]);
        } else {
            send(end, d1[j]);
            send(start, d0[i]);
        }
    };
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < sides; ++i)
        pair(i);
    // Repeats the first pair to close the tube, so 4n sides take 4n + 1 pairs.
    pair(0);
    glEnd();
}

// The conic segment with separate sine directions at its two ends, start vertex first.
void generateConicSegment2(Vec3 start, Vec3 end, Vec3 a0, Vec3 b, Vec3 a1, Vec3 c, int n, double radius, bool normals,
                           bool texture, double t0, double t1)
{
    ringTube({start, b, a0, t0}, {end, c, a1, t1}, n, radius, normals, texture, true);
}

// The bent sleeve at a sharp corner: for each sector one strip from the first leg's end ring over
// the mitre ring to the second leg's start ring. The angle wraps, its texture coordinate does not.
void drawKnee(Vec3 corner, Vec3 w, Vec3 u, Vec3 m, Vec3 v, int n, double radius, bool normals, bool texture,
              double along)
{
    const int sides = 4 * n;
    for (int k = 0; k < sides; ++k) {
        glBegin(GL_QUAD_STRIP);
        // The three rings share w, the axis of the bend, and differ only in the sine direction, so
        // a sector becomes two quads that fan around that axis.
        for (Vec3 sine : {u, m, v})
            for (int step : {k, k + 1}) {
                const Vec3 d = ringDirection(n, step, w, sine);
                if (normals)
                    normal(d);
                if (texture)
                    glTexCoord2d(along, static_cast<double>(step) / sides);
                vertex(corner + radius * d);
            }
        glEnd();
    }
}

} // namespace

void generateConicSegment(const double* start, const double* end, const double* a, const double* b, const double* c,
                          int n, double radius, bool normals, bool texture, double t0, double t1)
{
    ringTube({load(start), load(b), load(a), t0}, {load(end), load(c), load(a), t1}, n, radius, normals, texture,
             false);
}

int generatePolylineSegment(const double* p0, const double* p1, const double* p2, double* frameNormal,
                            double* frameSide, int n, double radius, bool normals, bool texture, bool last,
                            double* runningLength)
{
    const Vec3 P0 = load(p0), P1 = load(p1), P2 = load(p2);
    const Vec3 d = P1 - P0;
    const double len = length(d);
    // A leg without length draws nothing and leaves the frame and running length alone; returning
    // 1 lets the caller move on from P0.
    if (isZero(len, 40))
        return 1;
    const double L = *runningLength;
    Vec3 e = P2 - P1;
    Vec3 w = cross(d, e);
    // A zero frameNormal means that no corner has set a frame yet, so the caller must clear it
    // before the first leg. frameSide is used only when the normal is there.
    const bool hasFrame = !isZero(length(load(frameNormal)), 40);
    if (hasFrame)
        store(normalized(load(frameNormal), 40), frameNormal);
    const Vec3 side = load(frameSide), fn = load(frameNormal);

    if (isZero(length(e), 40) || isZero(length(w), 40)) {
        // Straight: the caller keeps P0, so collinear points merge into one leg.
        if (!last)
            return 0;
        if (hasFrame) {
            const double whole = length(P2 - P0);
            if (isZero(whole, 40))
                return 0;
            ringTube({P0, side, fn, L}, {P2, side, fn, L + whole}, n, radius, normals, texture, false);
            return 0;
        }
        glRenderCylinder(p0, p2, radius, n, 1, normals, texture, L, L + len);
        return 0;
    }
    e = normalized(e, 40);
    w = normalized(w, 40);
    // u and v are perpendicular to the first and second leg within the plane of the bend, and m
    // halves the angle between them. For d along x and e along y, w is (0,0,1), u is (0,-1,0) and
    // v is (1,0,0).
    const Vec3 u = normalized(cross(d, w), 40);
    const Vec3 v = cross(e, w);
    const Vec3 m = normalized(u + v, 40);
    const Vec3 startCosine = hasFrame ? side : u, startSine = hasFrame ? fn : w;
    // The dot product is the cosine of the turn, so the limit lies near 37 degrees: a turn of 30
    // gives 0.87 and bends smoothly, one of 90 gives 0 and gets a knee.
    const bool smooth = dot(u, v) > 0.8;
    // A smooth leg bends into the next leg's frame; a sharp one ends square and a knee follows.
    generateConicSegment2(P0, P1, startSine, startCosine, w, smooth ? v : u, n, radius, normals, texture, L, L + len);
    // The next leg starts its ring from this frame, which is how its sides join those drawn here.
    // side and fn were copied earlier, so overwriting the arrays does not disturb this leg.
    store(w, frameNormal);
    store(v, frameSide);
    const double after = L + len;
    *runningLength = after;
    if (!smooth)
        drawKnee(P1, w, u, m, v, n, radius, normals, texture, after);
    // No further call follows to draw the second leg, so it is drawn here in the new frame.
    if (last)
        ringTube({P1, v, w, after}, {P2, v, w, after + length(P2 - P1)}, n, radius, normals, texture, false);
    return 1;
}

// The inner control points only set the tilt of the end rings. The sides run straight from end to
// end, so a strongly curved piece has to be split before the call. The two ring frames are
// computed separately, and ringTube's matching lines them up.
void generateBezierCubicCylinder(const double* controls, int n, double radius, bool normals, bool texture, double t0,
                                 double t1)
{
    auto endRing = [](const double* from, const double* to, double t) {
        const double tangent[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        double q[9];
        obasis3(1, tangent, q, 24);
        return Ring{{}, load(q + 3), load(q + 6), t};
    };
    Ring start = endRing(controls, controls + 3, t0);
    Ring end = endRing(controls + 6, controls + 9, t1);
    start.centre = load(controls);
    end.centre = load(controls + 9);
    ringTube(start, end, n, radius, normals, texture, false);
}

void generateFrustumQuadrangle(const double* apex, const double* plane, const double* a, const double* b,
                               const double* reference, const double* normalA, const double* normalB, double,
                               bool normals, bool texture, double t0, double t1)
{
    const Vec3 A = load(a), B = load(b);
    double U[4], V[4];
    // With a nonzero weight the apex is a point, and U and V lead from A and B to it. With a zero
    // weight it is a direction shared by both edges. Either way the fourth component ends as zero
    // or near it, so planeDot measures a direction.
    if (!isZero(apex[3], 40)) {
        const Vec3 D = (1.0 / apex[3]) * load(apex);
        store(D - A, U);
        store(D - B, V);
        U[3] = V[3] = 0;
    } else
        for (int i = 0; i < 4; ++i)
            U[i] = V[i] = apex[i];
    auto planeDot = [plane](const double* h) {
        return plane[0] * h[0] + plane[1] * h[1] + plane[2] * h[2] + plane[3] * h[3];
    };
    const double sU = planeDot(U), sV = planeDot(V);
    // An edge parallel to the plane never meets it, so no facet is drawn.
    if (isZero(sU, 40) || isZero(sV, 40))
        return;
    // Moves p along the direction until the plane equation gives zero. For the plane z = 0, an
    // apex at (0,0,4) and A = (1,0,2), U is (-1,0,2), both plane values are 2, and X is (2,0,0).
    auto meet = [&](Vec3 p, const double* direction, double s) {
        const double h[4] = {p.x, p.y, p.z, 1};
        return p - (planeDot(h) / s) * load(direction);
    };
    const Vec3 X = meet(A, U, sU), Y = meet(B, V, sV);
    const Vec3 gA = X - A, gB = Y - B;
    const double s = dot(gA, load(reference));
    auto sideNormal = [](Vec3 seed, Vec3 along) {
        const Vec3 n0 = normalized(seed, 25), g = normalized(along, 25);
        // Removes the part of the seed that runs along the edge, leaving a normal perpendicular to
        // it.
        return normalized(n0 - dot(n0, g) * g, 25);
    };
    Vec3 nA = sideNormal(load(normalA), gA), nB = sideNormal(load(normalB), gB);
    // The normals keep their sign only when A's edge runs against the reference; a product of zero
    // flips them too.
    if (!(s != 0 && s < 0)) {
        nA = -nA;
        nB = -nB;
    }
    auto send = [&](Vec3 n, double s0, double s1, Vec3 p) {
        if (normals)
            normal(n);
        if (texture)
            glTexCoord2d(s0, s1);
        vertex(p);
    };
    glBegin(GL_QUAD_STRIP);
    send(nA, t0, 0, A);
    send(nB, t1, 0, B);
    send(nA, t0, length(gA), X);
    send(nB, t1, length(gB), Y);
    glEnd();
}

void generateConeTriangle(const double* apex, const double* p, const double* q, const double* reference, const double*,
                          const double*, const double* tangentP, const double* tangentQ, double offset, bool normals,
                          bool texture, double t0, double t1)
{
    const Vec3 S = load(apex), P = load(p), Q = load(q), E = load(reference);
    const Vec3 gP = S - P, gQ = S - Q;
    const double lP = length(gP), lQ = length(gQ);
    const double L = lP > lQ ? lP : lQ;
    // When the reference is perpendicular to the edge from P, the facet is flat and the reference
    // serves as the normal at all corners.
    const bool flat = isZero(dot(gP, E), 20);
    Vec3 nP = E, nQ = E, nS = E;
    bool reversed = false;
    // The cross product faces the side from which P, Q, S run counter-clockwise. If the reference
    // points the other way, Q is sent first so that the winding agrees with it.
    if (flat)
        reversed = dot(E, cross(gP, gQ)) < 0;
    else {
        nP = normalized(cross(load(tangentP), gP), 25);
        nQ = normalized(cross(load(tangentQ), gQ), 25);
        nS = normalized(nP + nQ, 25);
    }
    const double sApex = (t0 + t1) / 2;
    auto drawSide = [&](Vec3 vP, Vec3 vQ, Vec3 vS, bool swap) {
        const Vec3 dP = (1.0 / 11) * (vS - vP), dQ = (1.0 / 11) * (vS - vQ);
        double up = 0;
        auto send = [&](Vec3 n, double s0, double s1, Vec3 at) {
            if (normals)
                normal(n);
            if (texture)
                glTexCoord2d(s0, s1);
            vertex(at);
        };
        auto pair = [&]() {
            if (swap) {
                send(nQ, t1, up, vQ);
                send(nP, t0, up, vP);
            } else {
                send(nP, t0, up, vP);
                send(nQ, t1, up, vQ);
            }
        };
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= 10; ++i) {
            pair();
            // The step is left out after the eleventh pair, so vP and vQ stop at 10/11 of the way
            // and the closing triangle starts there. With L = 22, up grows by 2 to 20, and the tip
            // gets 22.
            if (i < 10) {
                vP = vP + dP;
                vQ = vQ + dQ;
                up += L / 11;
            }
        }
        glEnd();
        glBegin(GL_TRIANGLES);
        pair();
        send(nS, sApex, L, vS);
        glEnd();
    };
    const bool twoSided = offset > 0;
    // The apex of a curved cone stays in place; a flat facet moves as a whole.
    auto offsetSide = [&](double r) {
        drawSide(P + r * nP, Q + r * nQ, flat ? S + r * nS : S, reversed);
    };
    offsetSide(twoSided ? offset : 0);
    if (!twoSided)
        return;
    nP = -nP;
    nQ = -nQ;
    nS = -nS;
    // drawSide and offsetSide read the normals by reference, so negating them and swapping the
    // order draws the opposite face, moved the other way by the same offset.
    reversed = !reversed;
    offsetSide(offset);
}

} // namespace de
