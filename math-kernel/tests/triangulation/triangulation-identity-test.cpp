// The triangulation of 500 seeded random polygons (convex, star, with collinear runs,
// self-crossing), each built four ways (as the polygon builder interleaves vertices and sides,
// and all vertices before the sides; Delaunay legalisation off and on), must stay exactly what it
// was when the fixture was recorded: every record in list order with its links, flags and ids,
// the inside triangles in the order they are handed out, and every result code. Faster code may
// change how records are stored and found, never what the structure holds.
//
// The polygons use only the four basic operations on mt19937 output, so they are the same on
// every machine. To record the fixture again after a deliberate change of the algorithm:
// TIVRA_RECORD_POLYGON_IDENTITY=<file> kx3mk-tests --gtest_filter='TriangulationIdentity.*'
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "algebra/basic-linear-algebra.h"
#include "core/real-traits.h"
#include "seeded-identity.h"
#include "triangulation/triangulation-predicates.h"
#include "triangulation/triangulation.h"

namespace {

using Tri = mk::Triangulation;
using Processor = Tri::TriangulationProcessor;
using Point = std::pair<double, double>;
using seeded_identity::Digest;
using seeded_identity::Random;

constexpr int p = mk::Epsilon;
constexpr int kPolygons = 500;
constexpr int kWays = 4;

struct Recorded {
    std::uint64_t hashes[kWays];
};

const Recorded recorded[] = {
#include "triangulation/polygon-identity-fixture.inc"
};

// ---------------------------------------------------------------------------------------------
// Polygons

// The point of the circle of radius r about c at the rational parameter t (the angle 2·atan t):
// increasing t runs counter-clockwise.
Point onCircle(Point c, double r, double t)
{
    const double d = 1 + t * t;
    return {c.first + r * ((1 - t * t) / d), c.second + r * (2 * t / d)};
}

std::vector<Point> roundPolygon(Random& random, int n, bool star)
{
    std::vector<double> t;
    for (int k = 0; k < n; ++k)
        t.push_back(random.uniform(-4, 4));
    std::sort(t.begin(), t.end());
    const Point c{random.uniform(-5, 5), random.uniform(-5, 5)};
    const double r = random.uniform(0.01, 10);
    const double inner = random.uniform(0.2, 0.8);
    std::vector<Point> points;
    for (int k = 0; k < n; ++k)
        points.push_back(onCircle(c, star && k % 2 ? r * inner : r, t[k]));
    if (random.between(0, 1))
        std::reverse(points.begin(), points.end());
    return points;
}

// A rectangle or a triangle whose sides carry evenly spaced vertices: on an axis-parallel side
// they lie exactly on the line, on a slanted one only up to rounding.
std::vector<Point> collinearRuns(Random& random)
{
    std::vector<Point> corners;
    if (random.between(0, 1)) {
        const double u0 = random.uniform(-3, 3), v0 = random.uniform(-3, 3);
        const double u1 = u0 + random.uniform(0.1, 4), v1 = v0 + random.uniform(0.1, 4);
        corners = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    } else {
        for (int k = 0; k < 3; ++k)
            corners.push_back({random.uniform(-3, 3), random.uniform(-3, 3)});
    }
    std::vector<Point> points;
    for (std::size_t side = 0; side < corners.size(); ++side) {
        const Point a = corners[side];
        const Point b = corners[(side + 1) % corners.size()];
        const int steps = random.between(1, 10);
        for (int k = 0; k < steps; ++k)
            points.push_back({a.first + k * (b.first - a.first) / steps, a.second + k * (b.second - a.second) / steps});
    }
    return points;
}

// Random points taken in random order: sides cross, and some points repeat.
std::vector<Point> selfCrossing(Random& random, int n)
{
    std::vector<Point> points;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && random.between(0, 15) == 0)
            points.push_back(points[static_cast<std::size_t>(random.between(0, k - 1))]);
        else
            points.push_back({random.uniform(-2, 2), random.uniform(-2, 2)});
    }
    return points;
}

std::vector<Point> polygon(int index)
{
    Random random(static_cast<unsigned>(index) + 1);
    // Mostly small polygons, now and then a long one.
    const int n = random.between(0, 9) == 0 ? random.between(41, 150) : random.between(3, 40);
    switch (index % 4) {
    case 0:
        return roundPolygon(random, n, false);
    case 1:
        return roundPolygon(random, std::max(n, 4), true);
    case 2:
        return collinearRuns(random);
    default:
        return selfCrossing(random, std::min(n, 24));
    }
}

// ---------------------------------------------------------------------------------------------
// Building and digesting

bool addTriangle(mk::Triangle const* triangle, void* context)
{
    auto* digest = static_cast<Digest*>(context);
    digest->add(triangle->dimension);
    for (int k = 0; k < 6; ++k)
        digest->add(triangle->corners[k]);
    for (int k = 0; k < 3; ++k) {
        digest->add(triangle->vertexIds[k]);
        digest->add(triangle->edgeIds[k]);
        digest->add(triangle->edgeKinds[k]);
    }
    return true;
}

// Every record in list order, its links given as positions in their lists.
void addStructure(const Processor& t, Digest& digest)
{
    std::unordered_map<const void*, int> position{{nullptr, -1}};
    int n = 0;
    for (auto* x = t.vertexList; x; x = x->next)
        position[x] = n++;
    n = 0;
    for (auto* e = t.edgeList; e; e = e->next)
        position[e] = n++;
    n = 0;
    for (auto* f = t.faceList; f; f = f->next)
        position[f] = n++;
    for (auto* x = t.vertexList; x; x = x->next) {
        digest.add(x->u);
        digest.add(x->v);
        digest.add(x->flags);
        digest.add(x->id);
        digest.add(position.at(x->edge));
    }
    for (auto* e = t.edgeList; e; e = e->next) {
        for (const void* link : {static_cast<const void*>(e->origin), static_cast<const void*>(e->destination),
                                 static_cast<const void*>(e->originNext), static_cast<const void*>(e->destinationNext),
                                 static_cast<const void*>(e->leftFace), static_cast<const void*>(e->rightFace)})
            digest.add(position.at(link));
        digest.add(e->flags);
        digest.add(e->id);
    }
    for (auto* f = t.faceList; f; f = f->next) {
        digest.add(f->flags);
        digest.add(position.at(f->edge));
    }
    digest.add(position.at(t.borderEdge));
}

// Builds the polygon in t and digests every answer and the result. Way 0 and 2 interleave
// vertices and sides as the polygon builder does; 1 and 3 insert every vertex first.
std::uint64_t triangulate(Processor& t, const std::vector<Point>& points, int way)
{
    Digest digest;
    double umin = points[0].first, umax = umin, vmin = points[0].second, vmax = vmin;
    for (const Point& q : points) {
        umin = std::min(umin, q.first);
        umax = std::max(umax, q.first);
        vmin = std::min(vmin, q.second);
        vmax = std::max(vmax, q.second);
    }
    int code = t.initialize(umin - 1, vmin - 1, umax + 1, vmax + 1, p);
    digest.add(code);
    const int n = static_cast<int>(points.size());
    auto vertexAt = [&](int i, Tri::DCEL_Vertex*& x) {
        code = t.insertVertex(points[static_cast<std::size_t>(i)].first, points[static_cast<std::size_t>(i)].second,
                              &x, p);
        digest.add(code);
        if (code == 1) {
            x->flags |= 1;
            if (x->id == -1)
                x->id = i;
        }
        return code == 1;
    };
    bool failed = code != 1;
    if (way % 2 == 0) {
        for (int i = 0; i < n && !failed; ++i) {
            Tri::DCEL_Vertex *a = nullptr, *b = nullptr;
            if (!vertexAt(i, a) || !vertexAt((i + 1) % n, b)) {
                failed = true;
                break;
            }
            code = t.insertEdge(a, b, 1, i, nullptr, 0, p);
            digest.add(code);
            failed = code != 1 && code != -1;
        }
    } else {
        std::vector<Tri::DCEL_Vertex*> ring(static_cast<std::size_t>(n), nullptr);
        for (int i = 0; i < n && !failed; ++i)
            failed = !vertexAt(i, ring[static_cast<std::size_t>(i)]);
        for (int i = 0; i < n && !failed; ++i) {
            code = t.insertEdge(ring[static_cast<std::size_t>(i)], ring[static_cast<std::size_t>((i + 1) % n)], 1, i,
                                nullptr, 0, p);
            digest.add(code);
            failed = code != 1 && code != -1;
        }
    }
    if (!failed) {
        digest.add(t.computeInsideZones());
        digest.add(t.processTriangles(addTriangle, &digest));
    }
    addStructure(t, digest);
    return digest.hash;
}

} // namespace

TEST(TriangulationIdentity, RandomPolygonsKeepTheirTriangulation)
{
    // One processor per way serves every polygon, as a subset's face does while it is dragged;
    // now and then a fresh one must give the same.
    Processor reused[kWays] = {Processor(false), Processor(false), Processor(true), Processor(true)};
    std::vector<Recorded> computed;
    for (int index = 0; index < kPolygons; ++index) {
        const std::vector<Point> points = polygon(index);
        Recorded row{};
        for (int way = 0; way < kWays; ++way) {
            row.hashes[way] = triangulate(reused[way], points, way);
            if (index % 10 == 0) {
                Processor fresh(way >= 2);
                EXPECT_EQ(triangulate(fresh, points, way), row.hashes[way])
                    << "polygon " << index << " way " << way << ": a fresh processor differs from a reused one";
            }
        }
        computed.push_back(row);
    }

    if (const char* path = std::getenv("TIVRA_RECORD_POLYGON_IDENTITY")) {
        FILE* file = std::fopen(path, "w");
        ASSERT_NE(file, nullptr) << path;
        std::fprintf(file, "// Recorded by TriangulationIdentity: one row per polygon, one digest per way.\n");
        for (const Recorded& row : computed)
            std::fprintf(file, "{{0x%016llxull, 0x%016llxull, 0x%016llxull, 0x%016llxull}},\n",
                         static_cast<unsigned long long>(row.hashes[0]), static_cast<unsigned long long>(row.hashes[1]),
                         static_cast<unsigned long long>(row.hashes[2]), static_cast<unsigned long long>(row.hashes[3]));
        std::fclose(file);
        // Recording is asked for from outside the program, by the environment: such a run compares
        // nothing, so it shows as skipped rather than passed (scripts/allowed-skips.txt lets it).
        GTEST_SKIP() << "recorded " << computed.size() << " polygons in " << path;
    }

    ASSERT_EQ(sizeof(recorded) / sizeof(recorded[0]), computed.size()) << "the fixture is not recorded";
    int differing = 0;
    for (int index = 0; index < kPolygons; ++index)
        for (int way = 0; way < kWays; ++way)
            if (computed[static_cast<std::size_t>(index)].hashes[way] != recorded[index].hashes[way] && ++differing <= 20)
                ADD_FAILURE() << "polygon " << index << " (shape " << index % 4 << ", "
                              << polygon(index).size() << " vertices) way " << way << " differs";
    EXPECT_EQ(differing, 0);
}

// ---------------------------------------------------------------------------------------------
// The fast predicates against the plain computations they stand for

namespace {

using Traits = mk::RealTraits<double>;
using Algebra = mk::BasicLinearAlgebraT<double>;

double plainCrossAbout(const double* o, const double* a, const double* b, int precision)
{
    double da[2] = {a[0] - o[0], a[1] - o[1]};
    double db[2] = {b[0] - o[0], b[1] - o[1]};
    Algebra::normalize(2, da, 1, precision);
    Algebra::normalize(2, db, 1, precision);
    return da[0] * db[1] - db[0] * da[1];
}

int plainAhead(const double* a, const double* b, const double* x, const double* y, int precision)
{
    double d[2] = {b[0] - a[0], b[1] - a[1]};
    double t[2] = {y[0] - x[0], y[1] - x[1]};
    Algebra::normalize(2, d, 1, precision);
    Algebra::normalize(2, t, 1, precision);
    return Traits::sign(d[0] * t[0] + d[1] * t[1], precision);
}

int plainInCircle(const double* x, const double* a, const double* b, const double* c, int precision)
{
    double rows[3][3];
    const double* corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const double* y = corners[k];
        rows[k][0] = y[0] - x[0];
        rows[k][1] = y[1] - x[1];
        rows[k][2] = (y[0] + x[0]) * (y[0] - x[0]) + (y[1] + x[1]) * (y[1] - x[1]);
        if (!Algebra::normalize(3, rows[k], 1, precision))
            return -2;
    }
    const double *A = rows[0], *B = rows[1], *C = rows[2];
    const double det = (A[0] * B[1] - A[1] * B[0]) * C[2] + (A[1] * B[2] - A[2] * B[1]) * C[0] +
                       (A[2] * B[0] - A[0] * B[2]) * C[1];
    return Traits::sign(det, 2 * precision) < 0 ? 1 : 0;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Points that sit on, near and far from the line or circle the others define, at scales from
// the tiny to the huge; some coincide.
struct Quadruple {
    double x[2], a[2], b[2], c[2];
};

std::vector<Quadruple> awkwardPoints()
{
    std::vector<Quadruple> cases;
    Random random(7);
    for (int scale : {-70, -40, -20, 0, 20, 150, 600})
        for (int offset : {0, 20, 30, 36, 38, 39, 40, 42, 50, 60, 1000}) {
            for (int k = 0; k < 40; ++k) {
                const double s = std::ldexp(1.0, scale);
                const double o[2] = {random.uniform(-1, 1) * s, random.uniform(-1, 1) * s};
                const double a[2] = {o[0] + random.uniform(-1, 1) * s, o[1] + random.uniform(-1, 1) * s};
                const double t = random.uniform(-2, 2);
                const double e = offset == 1000 ? 0.0 : std::ldexp(random.uniform(-1, 1), -offset) * s;
                const double b[2] = {o[0] + t * (a[0] - o[0]) - e * (a[1] - o[1]),
                                     o[1] + t * (a[1] - o[1]) + e * (a[0] - o[0])};
                // The fourth point near the circle through the other three's rational parametrisation.
                const Point on = onCircle({o[0], o[1]}, s, random.uniform(-3, 3));
                const double c[2] = {on.first + e, on.second - e};
                const Point p1 = onCircle({o[0], o[1]}, s, random.uniform(-3, 3));
                const Point p2 = onCircle({o[0], o[1]}, s, random.uniform(-3, 3));
                const Point p3 = onCircle({o[0], o[1]}, s, random.uniform(-3, 3));
                cases.push_back({{o[0], o[1]}, {a[0], a[1]}, {b[0], b[1]}, {c[0], c[1]}});
                cases.push_back({{c[0], c[1]}, {p1.first, p1.second}, {p2.first, p2.second}, {p3.first, p3.second}});
                cases.push_back({{o[0], o[1]}, {o[0], o[1]}, {b[0], b[1]}, {c[0], c[1]}});
            }
        }
    return cases;
}

} // namespace

TEST(TriangulationIdentity, ToleranceSignAndNormalisation)
{
    using mk::triangulation_detail::normalizeAt;
    using mk::triangulation_detail::signAt;
    const double special[] = {0.0, -0.0, 1.0, -3.5, 1e-300, -4.9e-324, 2.2250738585072014e-308, 1e300,
                              HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (int precision : {-1100, -1024, -1023, -1022, -60, -1, 0, 1, 21, 29, 39, 45, 78, 1021, 1022, 1023, 1074,
                          1075, 1100}) {
        std::vector<double> values(std::begin(special), std::end(special));
        // Around the tolerance itself, where an off-by-one would show.
        const double edge = std::ldexp(1.0, -precision);
        for (double v : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, HUGE_VAL)}) {
            values.push_back(v);
            values.push_back(-v);
        }
        for (double v : values)
            EXPECT_EQ(signAt<Traits>(v, precision), Traits::sign(v, precision)) << v << " at " << precision;
    }
    Random random(3);
    for (int scale : {-600, -200, -45, -40, -39, -38, 0, 200, 511, 512, 513, 1000}) {
        for (int k = 0; k < 50; ++k) {
            double x[3], y[3];
            for (int i = 0; i < 3; ++i)
                x[i] = y[i] = std::ldexp(random.uniform(-1, 1), scale);
            EXPECT_EQ(normalizeAt<2>(x, 39), Algebra::normalize(2, y, 1, 39));
            EXPECT_TRUE(sameBits(x[0], y[0]) && sameBits(x[1], y[1])) << "scale " << scale;
            for (int i = 0; i < 3; ++i)
                x[i] = y[i] = std::ldexp(random.uniform(-1, 1), scale);
            EXPECT_EQ(normalizeAt<3>(x, 39), Algebra::normalize(3, y, 1, 39));
            EXPECT_TRUE(sameBits(x[0], y[0]) && sameBits(x[1], y[1]) && sameBits(x[2], y[2])) << "scale " << scale;
        }
    }
}

TEST(TriangulationIdentity, FilteredPredicatesAnswerAsThePlainOnes)
{
    using mk::triangulation_detail::aheadAbout;
    using mk::triangulation_detail::crossExceeds;
    using mk::triangulation_detail::sideAbout;
    int plainCases = 0;
    for (const Quadruple& q : awkwardPoints())
        for (int precision : {10, 20, 21, 29, 39, 45, 46, 60}) {
            // Dot products near zero: c − x runs nearly across or along b − a.
            EXPECT_EQ(aheadAbout<Traits>(q.x, q.a, q.x, q.b, precision), plainAhead(q.x, q.a, q.x, q.b, precision));
            EXPECT_EQ(aheadAbout<Traits>(q.a, q.b, q.x, q.c, precision), plainAhead(q.a, q.b, q.x, q.c, precision));
            // Two crosses about one point, one of them a slight turn of the other.
            const double turned[2] = {q.b[0] + (q.c[0] - q.b[0]) * 1e-12, q.b[1] + (q.c[1] - q.b[1]) * 1e-12};
            for (const double* other : {turned, q.c, q.b})
                EXPECT_EQ(crossExceeds(q.x, q.a, q.b, q.a, other, precision),
                          plainCrossAbout(q.x, q.a, other, precision) > plainCrossAbout(q.x, q.a, q.b, precision));
            for (const auto& [o, a, b] : {std::tuple{q.x, q.a, q.b}, std::tuple{q.a, q.b, q.c}, std::tuple{q.x, q.c, q.x}}) {
                EXPECT_EQ(sideAbout<Traits>(o, a, b, precision), Traits::sign(plainCrossAbout(o, a, b, precision), precision))
                    << "(" << o[0] << ", " << o[1] << ") (" << a[0] << ", " << a[1] << ") (" << b[0] << ", " << b[1]
                    << ") at " << precision;
            }
            const int plain = plainInCircle(q.x, q.a, q.b, q.c, precision);
            EXPECT_EQ(Tri::P2_isPointInCCT(q.x, q.a, q.b, q.c, precision), plain) << "at " << precision;
            plainCases += plain == 1;
        }
    EXPECT_GT(plainCases, 0);
}
