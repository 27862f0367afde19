#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "polyhedra/convex-hull.h"
#include "polyhedra/polyhedron-test-support.h"

using namespace polyhedron_test;

namespace {

class ConvexHull : public StartedKernel {};

using HullProcessor = mk::Polyhedron::ConvexHullProcessor;

int hull(const Points& points, NetHandle& net)
{
    return MKGetConvexHullByNPoints3(points.size(), points.data(), net.get());
}

// The corner counts of the faces, sorted.
std::vector<std::size_t> faceSizes(const Net& net)
{
    std::vector<std::size_t> sizes;
    for (const auto& f : net.faces)
        sizes.push_back(f->edges.size());
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The hull holds every point, every face is a convex polygon glued all round, and nothing is
// stored as its volume.
void expectHullOf(const Points& points, const Net& net)
{
    EXPECT_EQ(brokenRule(net), "");
    EXPECT_TRUE(net.isClosed());
    EXPECT_EQ(apartPairs(net), 0);
    EXPECT_EQ(net.volume, -1);
    double scale = 1;
    for (const Point3& p : points.values)
        scale = std::fmax(scale, std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
    for (const Point3& p : points.values)
        EXPECT_LE(outside(net, {p.x / p.w, p.y / p.w, p.z / p.w}), 1e-9 * scale) << p.x << " " << p.y << " " << p.z;
}

} // namespace

TEST_F(ConvexHull, KindsAndFaces)
{
    const struct {
        const char* name;
        Points points;
        int kind;
        std::vector<std::size_t> faces;
    } cases[] = {
        {"tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 2, {3, 3, 3, 3}},
        {"tetrahedron and a point inside", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.1, 0.1, 0.1}}, 4, {3, 3, 3, 3}},
        {"cube corners",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
         4,
         {4, 4, 4, 4, 4, 4}},
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, {4, 4}},
        {"triangle", {{0, 0, 0}, {2, 0, 1}, {0, 3, 1}}, 1, {3, 3}},
        {"square around a point", {{0, 0, 5}, {2, 0, 5}, {1, 1, 5}, {2, 2, 5}, {0, 2, 5}}, 1, {4, 4}},
        {"triangle around a point", {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {0, 4, 0}}, 1, {3, 3}},
        {"square with points on its sides", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}}, 1, {4, 4}},
        {"points on a line", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {-1, -1, -1}}, 0, {}},
        {"equal points", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0, {}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetHandle net;
        ASSERT_EQ(hull(c.points, net), c.kind);
        EXPECT_EQ(faceSizes(*net), c.faces);
        if (c.kind > 0)
            expectHullOf(c.points, *net);
    }
    NetHandle net;
    EXPECT_EQ(MKGetConvexHullByNPoints3(0, nullptr, net.get()), 0);

    // Four points spanning a solid are a tetrahedron by both names.
    const Points four{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(MKGetTetrahedronByFourPoints3(four.handles[0], four.handles[1], four.handles[2], four.handles[3], net.get()), 2);
    EXPECT_EQ(net->faceCount(), 4);
}

TEST_F(ConvexHull, RefusesPointsAtInfinityAndMissingHandles)
{
    const Points good{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Points atInfinity{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    atInfinity.values[2].w = 0;
    Points withNull = good;
    withNull.handles[1] = nullptr;
    NetHandle net;
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"point at infinity", [&] { return hull(atInfinity, net); }},
        {"null point", [&] { return hull(withNull, net); }},
        {"null array", [&] { return MKGetConvexHullByNPoints3(3, nullptr, net.get()); }},
        {"null net", [&] { return MKGetConvexHullByNPoints3(good.size(), good.data(), nullptr); }},
        {"tetrahedron of a null point",
         [&] { return MKGetTetrahedronByFourPoints3(good.handles[0], nullptr, good.handles[2], good.handles[3], net.get()); }},
        {"tetrahedron into a null net",
         [&] { return MKGetTetrahedronByFourPoints3(good.handles[0], good.handles[1], good.handles[2], good.handles[3], nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
    }
    // A hull that fails leaves its net empty.
    ASSERT_EQ(hull(good, net), 2);
    EXPECT_EQ(hull(atInfinity, net), -1);
    EXPECT_EQ(net->faceCount(), 0);
}

// The face of the first three points is the reference face; an interior point among them leaves
// face 0.
TEST_F(ConvexHull, ReferenceFaceIsTheFaceOfTheFirstThreePoints)
{
    NetHandle net;
    ASSERT_EQ(hull({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 1, 1}}, net), 4);
    const Face* reference = net->face(net->referenceFace);
    ASSERT_NE(reference, nullptr);
    for (const Corner& c : cornersOf(*reference))
        EXPECT_NEAR(c[2], 1, kTolerance);

    ASSERT_EQ(hull({{0.2, 0.2, 0.2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, net), 4);
    EXPECT_EQ(net->referenceFace, 0);
}

// A point in the plane of a face but outside it widens that face instead of adding a sliver.
TEST_F(ConvexHull, APointInTheFacesPlaneExtendsTheFace)
{
    NetHandle net;
    const Points points{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 2, 0}};
    ASSERT_EQ(hull(points, net), 4);
    EXPECT_EQ(faceSizes(*net), (std::vector<std::size_t>{3, 3, 3, 3, 4}));
    expectHullOf(points, *net);
}

// A point that the first triangle's scan passes over, on the line of its first side beyond its
// first corner, is still taken into the hull.
TEST_F(ConvexHull, APointBehindTheFirstCornerIsInside)
{
    NetHandle net;
    const Points points{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ASSERT_EQ(hull(points, net), 4);
    expectHullOf(points, *net);
    EXPECT_EQ(net->faceCount(), 4);

    // The same on a flat hull, and for an earlier second corner left behind by a farther one.
    const Points flat{{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(hull(flat, net), 1);
    expectHullOf(flat, *net);
    EXPECT_EQ(faceSizes(*net), (std::vector<std::size_t>{3, 3}));
}

TEST_F(ConvexHull, ContainsEveryPointOfRandomSets)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 4 + static_cast<int>(seed * 7 % 60);
        Points points(randomPoints(seed, n, seed % 2 == 0));
        NetHandle net;
        ASSERT_EQ(hull(points, net), n == 4 ? 2 : 4);
        expectHullOf(points, *net);
    }
    // Grid points: many of them coplanar, collinear or inside.
    std::vector<Point3> grid;
    for (int i = 0; i < 27; ++i)
        grid.push_back(point3((i * 5) % 3, (i * 7 / 3) % 3, i / 9));
    for (unsigned seed = 0; seed < 10; ++seed) {
        SCOPED_TRACE(seed);
        std::shuffle(grid.begin(), grid.end(), std::mt19937(seed));
        Points points(grid);
        NetHandle net;
        ASSERT_EQ(hull(points, net), 4);
        EXPECT_EQ(faceSizes(*net), (std::vector<std::size_t>{4, 4, 4, 4, 4, 4}));
        expectHullOf(points, *net);
    }
}

// The polyhedron keeps its own rules after every point, flat or solid.
TEST_F(ConvexHull, TheDcelStaysSoundPointByPoint)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<Point3> points = randomPoints(seed, 40, seed % 2 == 1);
        // The first five in one plane: the hull stays flat for a while.
        for (int i = 0; i < 5; ++i)
            points[static_cast<std::size_t>(i)].z = 0.25;
        HullProcessor processor;
        for (const Point3& p : points) {
            const double x[3] = {p.x, p.y, p.z};
            ASSERT_TRUE(processor.addPoint(x));
        }
        int next = 0;
        ASSERT_EQ(processor.prepareTopologyTriangle(next, p), 1);
        EXPECT_EQ(processor.checkSoundness(p), 0);
        for (int i = next; i < processor.count; ++i) {
            ASSERT_GE(processor.insertPoint(processor.point(i), p), 0);
            const int code = processor.checkSoundness(p);
            ASSERT_EQ(code, 0) << HullProcessor::soundnessRule(code) << " after point " << i;
        }
        EXPECT_EQ(processor.flat, 0);
    }
}

// Larger sets, where the faces a point sees come from the lists kept per face: the hull holds
// every point within the tolerance, every face is a convex polygon, and with the points in
// general position V − E + F = 2. The processor's records stay sound after the last point.
TEST_F(ConvexHull, LargeSetsAreConvexHulls)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const int n = 300 * static_cast<int>(seed);
        std::vector<Point3> values = randomPoints(seed, n, seed % 2 == 0);
        // Interior and repeated points too.
        for (int i = 0; i < n / 10; ++i) {
            values.push_back(point3(values[static_cast<std::size_t>(i)].x * 0.5, values[static_cast<std::size_t>(i)].y * 0.5, 0));
            values.push_back(values[static_cast<std::size_t>(3 * i)]);
        }
        const Points points(values);
        NetHandle net;
        ASSERT_EQ(hull(points, net), 4);
        expectHullOf(points, *net);
        for (const auto& f : net->faces) {
            const auto& v = f->vertices;
            const std::size_t k = f->edges.size();
            for (std::size_t j = 0; j < k; ++j) {
                const double* a = v[j].uv;
                const double* b = v[(j + 1) % k].uv;
                const double* c = v[(j + 2) % k].uv;
                EXPECT_GE((b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]), -1e-12)
                    << "face " << f->index << " turns back at corner " << (j + 1) % k;
            }
        }
        const int V = net->getUniqueVertices(0, nullptr);
        EXPECT_EQ(V - gluedEdges(*net) / 2 + net->faceCount(), 2);
        EXPECT_EQ(apartPairs(*net), 0);

        HullProcessor processor;
        for (const Point3& p : values) {
            const double x[3] = {p.x, p.y, p.z};
            ASSERT_TRUE(processor.addPoint(x));
        }
        int next = 0;
        ASSERT_EQ(processor.prepareTopologyTriangle(next, p), 1);
        ASSERT_EQ(processor.insertRemaining(next, p), 1);
        const int code = processor.checkSoundness(p);
        EXPECT_EQ(code, 0) << HullProcessor::soundnessRule(code);
    }
}
