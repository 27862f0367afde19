// The convex hulls of 640 seeded point sets must stay exactly what they were when the fixture was
// recorded: the exported function's answer and its net (every face in order with its corners,
// edges, twins, hinge angles, triangles and placement; the reference face), and, built point by
// point, every answer of the processor and its records in list order with their links, normals
// and flags. The sets are chosen where a hull is easy to get subtly wrong: random in a ball and
// on a sphere, lattice and cube corners (many points coplanar and co-spherical, exactly or up to
// rounding), points on a plane with and without a point off it, collinear and repeated points,
// sets within the tolerance of a degenerate one, and the corners of the reference solids. Faster
// code may change how the faces a point sees are found, never what it builds.
//
// The sets use only the basic operations and square roots on mt19937 output, so they are the
// same on every machine; the nets' hinge angles come from the C library's trigonometry, so the
// fixture holds for the toolchain the project builds with. To record it again after a
// deliberate change of the algorithm:
// TIVRA_RECORD_HULL_IDENTITY=<file> kx3mk-tests --gtest_filter='ConvexHullIdentity.*'
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "polyhedra/convex-hull.h"
#include "polyhedra/polyhedron-test-support.h"
#include "seeded-identity.h"

using namespace polyhedron_test;
using seeded_identity::Digest;
using seeded_identity::Random;

namespace {

using HullProcessor = mk::Polyhedron::ConvexHullProcessor;
using Xyz = std::array<double, 3>;

constexpr int kSets = 640;
constexpr int kShapes = 8;

struct Recorded {
    // The exported function's answer and net; the processor's answers and records.
    std::uint64_t net;
    std::uint64_t steps;
};

const Recorded recorded[] = {
#include "polyhedra/convex-hull-identity-fixture.inc"
};

// ---------------------------------------------------------------------------------------------
// Point sets

Xyz inCube(Random& random, double r) { return {random.uniform(-r, r), random.uniform(-r, r), random.uniform(-r, r)}; }

Xyz inBall(Random& random, double r)
{
    for (;;) {
        const Xyz p = inCube(random, 1);
        if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] <= 1)
            return {r * p[0], r * p[1], r * p[2]};
    }
}

Xyz onSphere(Random& random, double r)
{
    for (;;) {
        const Xyz p = inCube(random, 1);
        const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0.1 && length <= 1)
            return {r * p[0] / length, r * p[1] / length, r * p[2] / length};
    }
}

void shuffle(Random& random, std::vector<Xyz>& points)
{
    for (int i = static_cast<int>(points.size()) - 1; i > 0; --i)
        std::swap(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(random.between(0, i))]);
}

// A rotation from a random unit quaternion and a translation: coplanar points stay coplanar only
// up to rounding.
void turn(Random& random, std::vector<Xyz>& points)
{
    double q[4];
    double length = 0;
    while (length < 0.1) {
        for (double& x : q)
            x = random.uniform(-1, 1);
        length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    }
    for (double& x : q)
        x /= length;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                            {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                            {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    const Xyz shift = inCube(random, 3);
    for (Xyz& p : points) {
        const Xyz o = p;
        for (int r = 0; r < 3; ++r)
            p[static_cast<std::size_t>(r)] = m[r][0] * o[0] + m[r][1] * o[1] + m[r][2] * o[2] + shift[static_cast<std::size_t>(r)];
    }
}

// Random points in a ball or on a sphere, now and then with repeats and interior points.
std::vector<Xyz> roundSet(Random& random, int n, bool sphere)
{
    const double r = random.uniform(0.01, 20);
    std::vector<Xyz> points;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && random.between(0, 19) == 0)
            points.push_back(points[static_cast<std::size_t>(random.between(0, i - 1))]);
        else if (sphere && random.between(0, 9) == 0)
            points.push_back(inBall(random, r * 0.9));
        else
            points.push_back(sphere ? onSphere(random, r) : inBall(random, r));
    }
    return points;
}

// The points of an a × b × c lattice, or only its eight corners, or the corners and the lattice
// points on the surface; in random order, now and then turned.
std::vector<Xyz> lattice(Random& random)
{
    const int a = random.between(2, 5), b = random.between(2, 5), c = random.between(2, 5);
    const double step = random.uniform(0.1, 3);
    const int which = random.between(0, 2);
    std::vector<Xyz> points;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j)
            for (int k = 0; k < c; ++k) {
                const int onSurface = (i == 0 || i == a - 1) + (j == 0 || j == b - 1) + (k == 0 || k == c - 1);
                if (which == 0 || (which == 1 && onSurface == 3) || (which == 2 && onSurface >= 1))
                    points.push_back({i * step, j * step, k * step});
            }
    shuffle(random, points);
    if (random.between(0, 2) == 0)
        turn(random, points);
    return points;
}

// Points of one plane: axis-parallel (exact) or slanted (up to rounding), some on a circle; now
// and then with one or a few points off it, first, in the middle or last.
std::vector<Xyz> planar(Random& random, int n)
{
    const Xyz o = inCube(random, 5);
    Xyz u{1, 0, 0}, v{0, 1, 0};
    if (random.between(0, 1)) {
        u = inCube(random, 1);
        v = inCube(random, 1);
    }
    const bool circle = random.between(0, 3) == 0;
    std::vector<Xyz> points;
    for (int i = 0; i < n; ++i) {
        double s = random.uniform(-2, 2), t = random.uniform(-2, 2);
        if (circle) {
            const double d = 1 + s * s;
            t = 2 * s / d;
            s = (1 - s * s) / d;
        }
        points.push_back({o[0] + s * u[0] + t * v[0], o[1] + s * u[1] + t * v[1], o[2] + s * u[2] + t * v[2]});
    }
    const int off = random.between(0, 3);
    for (int k = 0; k < off; ++k) {
        const Xyz p = inCube(random, 3);
        const int at = random.between(0, 2);
        const std::size_t index = at == 0 ? 0 : at == 1 ? points.size() / 2 : points.size();
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(index), {o[0] + p[0], o[1] + p[1], o[2] + p[2]});
    }
    return points;
}

// Points of one line, repeated points, and now and then a point or two off the line.
std::vector<Xyz> collinear(Random& random, int n)
{
    const Xyz o = inCube(random, 5);
    const Xyz d = random.between(0, 1) ? Xyz{0, 0, 1} : inCube(random, 1);
    std::vector<Xyz> points;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && random.between(0, 3) == 0) {
            points.push_back(points[static_cast<std::size_t>(random.between(0, i - 1))]);
            continue;
        }
        const double t = random.uniform(-3, 3);
        points.push_back({o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]});
    }
    const int off = random.between(0, 2);
    for (int k = 0; k < off; ++k) {
        const Xyz p = inCube(random, 2);
        points.insert(points.begin() + random.between(0, static_cast<int>(points.size())),
                      {o[0] + p[0], o[1] + p[1], o[2] + p[2]});
    }
    return points;
}

// A degenerate set (plane, cube corners, sphere, tetrahedron) whose points are moved by amounts
// about the tolerance 2^-39, so that some tests of the hull fall on either side of it.
std::vector<Xyz> nearDegenerate(Random& random, int n)
{
    std::vector<Xyz> points;
    switch (random.between(0, 3)) {
    case 0:
        for (int i = 0; i < n; ++i)
            points.push_back({random.uniform(-1, 1), random.uniform(-1, 1), 0});
        break;
    case 1:
        for (int i = 0; i < 8; ++i)
            points.push_back({static_cast<double>(i & 1), static_cast<double>((i >> 1) & 1), static_cast<double>(i >> 2)});
        for (int i = 8; i < n && i < 20; ++i)
            points.push_back({random.uniform(0, 1), random.uniform(0, 1), static_cast<double>(random.between(0, 1))});
        shuffle(random, points);
        break;
    case 2:
        for (int i = 0; i < n; ++i)
            points.push_back(onSphere(random, 1));
        break;
    default:
        points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25, 0.25, 0}};
        for (int i = 4; i < n && i < 12; ++i)
            points.push_back({random.uniform(0, 0.5), random.uniform(0, 0.5), 0});
        break;
    }
    const int exponent = random.between(36, 43);
    for (Xyz& p : points)
        if (random.between(0, 2) == 0)
            for (double& x : p)
                x += std::ldexp(random.uniform(-1, 1), -exponent);
    return points;
}

// The corners of a reference solid, scaled and moved: once each in random order, or every
// face's corners with the repeats, now and then with a point inside.
std::vector<Xyz> referenceSolid(Random& random)
{
    NetHandle net;
    const MKReferencePolyhedronSymbol symbol{random.between(1, 24)};
    if (MKGetReferencePolyhedron3(&symbol, net.get()) <= 0)
        return {};
    std::vector<Xyz> points;
    for (const auto& f : net->faces)
        for (const auto& v : f->vertices)
            if (!v.auxiliary)
                points.push_back({v.position[0] / v.position[3], v.position[1] / v.position[3], v.position[2] / v.position[3]});
    if (random.between(0, 1)) {
        const int n = net->getUniqueVertices(0, nullptr);
        std::vector<Point3> corners(static_cast<std::size_t>(n));
        std::vector<Point3*> pointers;
        for (Point3& p : corners)
            pointers.push_back(&p);
        net->getUniqueVertices(n, pointers.data());
        points.clear();
        for (const Point3& p : corners)
            points.push_back({p.x / p.w, p.y / p.w, p.z / p.w});
        shuffle(random, points);
    }
    const double scale = random.uniform(0.1, 10);
    const Xyz shift = inCube(random, 5);
    for (Xyz& p : points)
        for (std::size_t k = 0; k < 3; ++k)
            p[k] = p[k] * scale + shift[k];
    if (random.between(0, 3) == 0)
        points.insert(points.begin() + random.between(0, static_cast<int>(points.size())), shift);
    return points;
}

// Two parallel circles of points (a prism's or cylinder's corners), or a circle and an apex.
std::vector<Xyz> rings(Random& random, int n)
{
    const int k = std::max(3, n / 2);
    const double r = random.uniform(0.5, 3), h = random.uniform(0.1, 4);
    const bool apex = random.between(0, 2) == 0;
    std::vector<Xyz> points;
    for (int i = 0; i < k; ++i) {
        const double t = random.uniform(-3, 3), d = 1 + t * t;
        const double x = r * (1 - t * t) / d, y = r * 2 * t / d;
        points.push_back({x, y, 0});
        if (!apex)
            points.push_back({x, y, h});
    }
    if (apex)
        points.push_back({0, 0, h});
    if (random.between(0, 1))
        shuffle(random, points);
    if (random.between(0, 2) == 0)
        turn(random, points);
    return points;
}

std::vector<Xyz> pointSet(int index)
{
    Random random(static_cast<unsigned>(index) * 7919u + 11u);
    const int n = random.between(0, 9) == 0 ? random.between(61, 300) : random.between(4, 60);
    switch (index % kShapes) {
    case 0:
        return roundSet(random, n, false);
    case 1:
        return roundSet(random, n, true);
    case 2:
        return lattice(random);
    case 3:
        return planar(random, n);
    case 4:
        return collinear(random, std::min(n, 40));
    case 5:
        return nearDegenerate(random, n);
    case 6:
        return referenceSolid(random);
    default:
        return rings(random, n);
    }
}

Points handles(const std::vector<Xyz>& xyz)
{
    std::vector<Point3> points;
    for (const Xyz& p : xyz)
        points.push_back(point3(p[0], p[1], p[2]));
    return Points(std::move(points));
}

// ---------------------------------------------------------------------------------------------
// Digests

void addNet(const Net& net, Digest& digest)
{
    digest.add(net.faceCount());
    for (const auto& f : net.faces) {
        digest.add(f->index);
        digest.add(f->tag);
        digest.add(f->symbol);
        // The placement only: the text a face was read from is no part of the hull.
        digest.add(f->mapping.translation);
        digest.add(f->mapping.rotation);
        digest.add(f->mapping.scale);
        digest.add(f->vertices.size());
        for (const auto& v : f->vertices) {
            digest.add(v.uv);
            digest.add(v.position);
            digest.add(v.auxiliary);
        }
        digest.add(f->edges.size());
        for (const auto& e : f->edges) {
            digest.add(e->vertex);
            digest.add(e->index);
            digest.add(e->angle);
            digest.add(e->foldedAngle);
            digest.add(e->twin ? e->twin->face->index : -1);
            digest.add(e->twin ? e->twin->index : -1);
        }
        digest.add(f->triangles.size());
        for (const auto& t : f->triangles)
            digest.add(t.vertices);
        for (wchar_t c : f->shapeText)
            digest.add(c);
    }
    digest.add(net.referenceFace);
    digest.add(net.volume);
}

// Every record in list order, its links given as positions in their lists.
void addRecords(const HullProcessor& hull, Digest& digest)
{
    std::unordered_map<const void*, int> position{{nullptr, -1}};
    int n = 0;
    for (auto* v = hull.vertices; v; v = v->next)
        position[v] = n++;
    n = 0;
    for (auto* e = hull.edges; e; e = e->next)
        position[e] = n++;
    n = 0;
    for (auto* f = hull.faces; f; f = f->next)
        position[f] = n++;
    auto at = [&position](const void* record) {
        const auto found = position.find(record);
        return found == position.end() ? -2 : found->second;
    };
    for (auto* v = hull.vertices; v; v = v->next) {
        digest.add(v->point);
        digest.add(at(v->edge));
    }
    for (auto* e = hull.edges; e; e = e->next)
        for (int i = 0; i < 2; ++i) {
            digest.add(at(e->vertex[i]));
            digest.add(at(e->link[i]));
            digest.add(at(e->face[i]));
        }
    for (auto* f = hull.faces; f; f = f->next) {
        digest.add(f->normal);
        digest.add(f->convex);
        digest.add(at(f->edge));
    }
    digest.add(hull.flat);
}

std::uint64_t netDigest(const Points& points)
{
    Digest digest;
    NetHandle net;
    digest.add(MKGetConvexHullByNPoints3(points.size(), points.data(), net.get()));
    addNet(*net, digest);
    return digest.hash;
}

struct Steps {
    // Every answer and the records; the records alone.
    std::uint64_t all;
    std::uint64_t records;
};

// The processor's answers as the exported function asks for them, each point against every face,
// and its records at the end.
Steps stepsDigest(const std::vector<Xyz>& points)
{
    Digest digest, records;
    HullProcessor hull;
    for (const Xyz& p : points)
        if (!hull.addPoint(p.data()))
            return {};
    int next = -1;
    const int prepared = hull.prepareTopologyTriangle(next, p);
    digest.add(prepared);
    digest.add(next);
    std::vector<int> order;
    for (int i = next; prepared == 1 && i < hull.count; ++i)
        order.push_back(i);
    order.insert(order.end(), hull.passedOver.begin(), hull.passedOver.end());
    int last = 1;
    for (int i : order) {
        last = hull.insertPoint(hull.point(i), p);
        digest.add(last);
        if (last < 0)
            break;
    }
    addRecords(hull, digest);
    records.add(last < 0 ? last : 1);
    addRecords(hull, records);
    return {digest.hash, records.hash};
}

// The records as the exported function builds them, each point against the faces listed for it.
std::uint64_t listedDigest(const std::vector<Xyz>& points)
{
    Digest records;
    HullProcessor hull;
    for (const Xyz& p : points)
        if (!hull.addPoint(p.data()))
            return 0;
    int next = -1;
    const int prepared = hull.prepareTopologyTriangle(next, p);
    records.add(prepared == 1 ? hull.insertRemaining(next, p) : 1);
    addRecords(hull, records);
    return records.hash;
}

class ConvexHullIdentity : public StartedKernel {};

} // namespace

TEST_F(ConvexHullIdentity, SeededPointSetsKeepTheirHulls)
{
    std::vector<Recorded> computed;
    for (int index = 0; index < kSets; ++index) {
        const std::vector<Xyz> xyz = pointSet(index);
        const Steps steps = stepsDigest(xyz);
        computed.push_back({netDigest(handles(xyz)), steps.all});
        EXPECT_EQ(listedDigest(xyz), steps.records)
            << "point set " << index << ": the listed insertion builds other records than the scan";
    }

    if (const char* path = std::getenv("TIVRA_RECORD_HULL_IDENTITY")) {
        FILE* file = std::fopen(path, "w");
        ASSERT_NE(file, nullptr) << path;
        std::fprintf(file, "// Recorded by ConvexHullIdentity: one row per point set, the net's and the steps' digests.\n");
        for (const Recorded& row : computed)
            std::fprintf(file, "{0x%016llxull, 0x%016llxull},\n", static_cast<unsigned long long>(row.net),
                         static_cast<unsigned long long>(row.steps));
        std::fclose(file);
        // Recording is asked for from outside the program, by the environment: such a run compares
        // nothing, so it shows as skipped rather than passed (scripts/allowed-skips.txt lets it).
        GTEST_SKIP() << "recorded " << computed.size() << " point sets in " << path;
    }

    ASSERT_EQ(sizeof(recorded) / sizeof(recorded[0]), computed.size()) << "the fixture is not recorded";
    int differing = 0;
    for (int index = 0; index < kSets; ++index) {
        const Recorded& now = computed[static_cast<std::size_t>(index)];
        const Recorded& then = recorded[index];
        if ((now.net != then.net || now.steps != then.steps) && ++differing <= 20)
            ADD_FAILURE() << "point set " << index << " (shape " << index % kShapes << ", " << pointSet(index).size()
                          << " points):" << (now.net != then.net ? " the net differs" : "")
                          << (now.steps != then.steps ? " the steps differ" : "");
    }
    EXPECT_EQ(differing, 0);
}
