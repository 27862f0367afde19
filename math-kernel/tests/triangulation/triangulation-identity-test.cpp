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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/real-traits.h"
#include "triangulation/triangulation.h"

namespace {

using Tri = mk::Triangulation;
using Processor = Tri::TriangulationProcessor;
using Point = std::pair<double, double>;

constexpr int p = mk::Epsilon;
constexpr int kPolygons = 500;
constexpr int kWays = 4;

struct Recorded {
    std::uint64_t hashes[kWays];
};

const Recorded recorded[] = {
#include "triangulation/polygon-identity-fixture.inc"
};

// FNV-1a over everything fed to it.
class Digest {
public:
    template <class T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 0x100000001b3ull;
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

// ---------------------------------------------------------------------------------------------
// Polygons

class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}
    double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(engine()) / 4294967296.0); }
    int between(int lo, int hi) { return lo + static_cast<int>(engine() % static_cast<unsigned>(hi - lo + 1)); }

private:
    std::mt19937 engine;
};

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
