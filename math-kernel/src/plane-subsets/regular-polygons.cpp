// The regular and star polygons {p/q}: built in a frame (C; e1, e2) of their plane, either on a
// given plane by their centre and a vertex or around an axis through a vertex.
#include <cmath>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-subsets.h"
#include "triangulation/triangulation.h"

namespace mk {

namespace {

using Processor = Triangulation::TriangulationProcessor;

// Builds {p/q} by reducing either kind of input to a centre, a vertex and a unit normal, which
// regularPolygonInFrame turns into a frame and a plane. getRegularPolygonTriangulation then draws
// the sides in a local triangulation, empties faces 0 and 1 and copies the result into face 2. The
// greatest common divisor of p and q tells how many separate cycles have to be drawn. Symbols are
// validated before any output is touched, but a later failure can leave the plane or the subset
// partly rewritten.
int greatestCommonDivisor(int a, int b)
{
    // For 5 and 2 the pairs run (5, 2), (2, 1), (1, 0) and give 1; for 6 and 2 the first remainder
    // is already 0 and gives 2.
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Scales the point to weight 1 so that coordinate differences are true vectors; a point at
// infinity cannot be scaled and gives false.
template <class Point3, class R>
bool affinePoint(const Point3& point, R (&x)[4], int precision)
{
    loadPoint(point, x);
    return BasicLinearAlgebraT<R>::hnormalize(4, x, 1, precision);
}

} // namespace

// For p = 5 the bound is 4 / 2 = 2, so {5/2} passes; for p = 6 it is 5 / 2 = 2, so {6/3}, which
// would be three diameters, is refused.
template <class R>
bool PlaneSubsetsT<R>::isValidSymbol(const MKRegularPolygonSymbol* symbol)
{
    // p > 2q, written so that no q can overflow.
    return symbol && symbol->p >= 3 && symbol->p <= kLargestRegularPolygon && symbol->q >= 1
        && symbol->q <= (symbol->p - 1) / 2;
}

// Vertex 0 is placed at (r, 0), on the first axis of the frame, and the rest follow
// counterclockwise. Face 2 is replaced only by the last step, whereas the kind and the records
// change earlier.
template <class R>
bool PlaneSubsetsT<R>::getRegularPolygonTriangulation(const MKRegularPolygonSymbol* symbol, R const& r,
                                                      PolygonalSurfaceSubset& subset, MKSubplaneTypes& type,
                                                      int precision)
{
    if (!isValidSymbol(symbol))
        return false;
    const int p = symbol->p;
    const int q = symbol->q;
    const int cycles = greatestCommonDivisor(p, q);
    std::vector<R> u(static_cast<std::size_t>(p)), v(static_cast<std::size_t>(p));
    R theta = R(0);
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = r * std::cos(theta);
        v[i] = r * std::sin(theta);
        theta += Traits::TWO_PI / R(p);
    }

    // Flipping keeps the triangles of a star, whose vertices all lie on the circle, well shaped.
    Processor local(true);
    if (local.initialize(-r, -r, r, r, precision) != 1)
        return false;
    type = q > 1 ? kMKSubplanePolygon : p == 3 ? kMKSubplaneTriangle : kMKSubplaneConvexPolygon;
    subset.subsetKind = type;
    reserveVertexRecords(subset, p);

    // A compound polygon is drawn one cycle after the other; ids and records follow that order.
    int counter = 0;
    // {6/2} has two cycles of three steps, 0, 2, 4 and then 1, 3, 5. Each vertex starts exactly
    // one side, so p records are written, as many as were reserved.
    for (int cycle = 0; cycle < cycles; ++cycle) {
        int i = cycle;
        for (int step = 0; step < p / cycles; ++step) {
            const int next = (i + q) % p;
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(next);
            const R from[2] = {u[a], v[a]};
            const R to[2] = {u[b], v[b]};
            // The closing side of a cycle passes an id one too high, but its end vertex already
            // has one and keeps it. In {6/2} the third side offers 3 to vertex 0, which stays 0,
            // and vertex 1 then takes 3. A skipped side is a failure here, since the p vertices
            // should be distinct.
            if (insertPolygonSide(local, from, to, counter, counter + 1, precision) != 1)
                return false;
            subset.vertexRecords[subset.vertexRecordCount++] = {0, 2, u[a], v[a]};
            ++counter;
            i = next;
        }
    }
    // The centre becomes a vertex before the zones are computed, so they cover the triangles
    // around it. By the even-odd rule it is outside for {5/2}, where a ray from it crosses two
    // sides, and inside for {7/3}, where it crosses three.
    if (local.insertVertex(R(0), R(0), nullptr, precision) != 1 || !local.computeInsideZones())
        return false;
    if (!emptyOuterFaces(subset, precision))
        return false;
    Processor* face = subset.faceTriangulations[2].get();
    return face && face->copyFrom(local);
}

// Both points must lie on the support plane within precision. The support's normal direction fixes
// the sense in which the vertices run.
template <class R>
int PlaneSubsetsT<R>::regularPolygonOnPlaneByCenterAndPoint(const MKRegularPolygonSymbol* symbol,
                                                            const Plane3& support, const Point3& centre,
                                                            const Point3& vertex, Plane3& out,
                                                            PolygonalSurfaceSubset& subset, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    if (!isValidSymbol(symbol))
        return 0;
    const R* k = support.coefficients;
    for (const Point3* point : {&centre, &vertex})
        if (!Traits::isZero(k[0] * point->x + k[1] * point->y + k[2] * point->z + k[3] * point->w, precision))
            return 0;
    // regularPolygonInFrame expects a unit normal, so a copy is normalised and support stays
    // unchanged.
    R n[3] = {k[0], k[1], k[2]};
    R C[4], V[4];
    if (!BLA::normalize(3, n, 1, precision) || !affinePoint(centre, C, precision) || !affinePoint(vertex, V, precision))
        return 0;
    return regularPolygonInFrame(symbol, C, V, n, out, subset, precision);
}

// The centre is the foot of the perpendicular from the vertex to the axis, and the axis direction
// serves as the normal.
template <class R>
int PlaneSubsetsT<R>::regularPolygonByAxisAndPoint(const MKRegularPolygonSymbol* symbol, const Line3& axis,
                                                   const Point3& vertex, Plane3& out, PolygonalSurfaceSubset& subset,
                                                   int precision)
{
    if (!isValidSymbol(symbol))
        return 0;
    R V[4];
    if (!affinePoint(vertex, V, precision))
        return 0;
    R direction[3], Q[4];
    if (!LinearSystemsT<R>::axisFrame(axis, direction, Q, precision))
        return 0;
    // For the z axis with Q at the origin and V = (3, 4, 5), along is 5, C is (0, 0, 5) and the
    // radius comes out as 5.
    const R along = (direction[0] * (V[0] - Q[0]) + direction[1] * (V[1] - Q[1]) + direction[2] * (V[2] - Q[2]));
    R C[3];
    for (int i = 0; i < 3; ++i)
        C[i] = Q[i] + along * direction[i];
    return regularPolygonInFrame(symbol, C, V, direction, out, subset, precision);
}

// n must be a unit vector perpendicular to v − c, otherwise e2 is not a unit vector and the
// polygon is distorted. A vertex on the centre, or on the axis, has radius 0 and is refused.
template <class R>
int PlaneSubsetsT<R>::regularPolygonInFrame(const MKRegularPolygonSymbol* symbol, const R* c, const R* v, const R* n,
                                            Plane3& out, PolygonalSurfaceSubset& subset, int precision)
{
    R e1[3] = {v[0] - c[0], v[1] - c[1], v[2] - c[2]};
    const R r = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    if (Traits::isZero(r, precision))
        return 0;
    for (R& x : e1)
        x /= r;
    R e2[3];
    // n × e1 makes e1 × e2 equal to n, so the vertices run counterclockwise about n.
    BasicLinearAlgebraT<R>::cross3(n, 1, e1, 1, e2, 1);
    MKSubplaneTypes type = kMKSubplaneFull;
    if (!writeFramePlane(c, e1, e2, out, precision)
        || !getRegularPolygonTriangulation(symbol, r, subset, type, precision))
        return 0;
    return type;
}

// regularPolygonInFrame needs no entry, as its callers in this source instantiate it implicitly.
template bool PlaneSubsetsT<double>::isValidSymbol(const MKRegularPolygonSymbol*);
template bool PlaneSubsetsT<double>::getRegularPolygonTriangulation(const MKRegularPolygonSymbol*, double const&,
                                                                    PolygonalSurfaceSubset&, MKSubplaneTypes&, int);
template int PlaneSubsetsT<double>::regularPolygonOnPlaneByCenterAndPoint(const MKRegularPolygonSymbol*,
                                                                          const Plane3&, const Point3&,
                                                                          const Point3&, Plane3&,
                                                                          PolygonalSurfaceSubset&, int);
template int PlaneSubsetsT<double>::regularPolygonByAxisAndPoint(const MKRegularPolygonSymbol*, const Line3&,
                                                                 const Point3&, Plane3&, PolygonalSurfaceSubset&,
                                                                 int);

} // namespace mk
