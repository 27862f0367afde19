// The convex hull of space points: ours (a net of merged faces) against qhull's, with its default
// merging of coplanar facets, over the corners of the reference solids, the 200 points of the
// geometry module's hull drag, and over 10^3, 10^4 and 10^5 random points on a sphere (every
// point a vertex, the hardest case) and in a ball. Each case is first checked: both hulls have
// the same numbers of vertices and faces. At the end the ratios of our time over qhull's are
// printed, and how the time of each grows from 10^4 to 10^5 points (about 10 to 15 for n log n,
// 100 for a cost that grows with the square), once by the clock and once by processor time. Both
// sides are timed from the points to the hull handed back and freed; counting the corners, which
// only the check needs, is left out. Our hull is also timed as records only, without the net and
// the steps around it (the flatness test, the reference face), so that the table tells the hull's
// own cost from the net's. Both sides make hull after hull in one process and reuse what their
// storage kept from the one before: ours the large blocks a net and its hull give back
// (nets/net-storage.h), qhull the heap its memory manager's buffers return to.
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include "bench-support/peer-times.h"

#include "kinds.h"
#include "kx3mk/mk-core.h"
#include "kx3mk/mk-nets.h"
#include "linear/point.h"
#include "nets/net-queries.h"
#include "nets/net.h"
#include "polyhedra/convex-hull.h"

namespace {

using Point3 = mk::LinearSystems::Point3;
using Net = mk::Nets::Net;

struct Case {
    std::string label;
    std::vector<double> xyz;
};

constexpr int kSizes[] = {1000, 10000, 100000};

struct Counts {
    int vertices = -1;
    int faces = -1;
};

std::vector<Case> makeCases()
{
    std::vector<Case> cases;
    const struct {
        int id;
        const char* label;
    } solids[] = {{1, "tetra"}, {2, "cube"}, {3, "octa"}, {4, "dodeca"}, {5, "icosa"}, {15, "cubocta"}, {18, "icosidodeca"}};
    for (const auto& solid : solids) {
        sMKNet3* handle = MKCreateNet3();
        const MKReferencePolyhedronSymbol symbol{solid.id};
        MKGetReferencePolyhedron3(&symbol, handle);
        const Net& net = mk::in(handle);
        const int n = net.getUniqueVertices(0, nullptr);
        std::vector<Point3> corners(static_cast<std::size_t>(n));
        std::vector<Point3*> pointers;
        for (Point3& p : corners)
            pointers.push_back(&p);
        net.getUniqueVertices(n, pointers.data());
        Case c{solid.label, {}};
        for (const Point3& p : corners)
            c.xyz.insert(c.xyz.end(), {p.x / p.w, p.y / p.w, p.z / p.w});
        cases.push_back(c);
        MKDestroyNet3(handle);
    }
    {
        // The points of the geometry module's hull drag: 200 spread evenly over a sphere of radius 5.
        const int n = 200;
        const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
        Case c{"spiral-200", {}};
        for (int i = 0; i < n; ++i) {
            const double z = 1 - 2 * (i + 0.5) / n;
            const double r = std::sqrt(1 - z * z);
            c.xyz.insert(c.xyz.end(), {5 * r * std::cos(golden * i), 5 * r * std::sin(golden * i), 5 * z});
        }
        cases.push_back(c);
    }
    for (int n : kSizes) {
        std::mt19937 random(static_cast<unsigned>(n));
        std::normal_distribution<double> gauss;
        Case c{"sphere-" + std::to_string(n), {}};
        for (int i = 0; i < n; ++i) {
            const double x = gauss(random), y = gauss(random), z = gauss(random);
            const double r = std::sqrt(x * x + y * y + z * z);
            c.xyz.insert(c.xyz.end(), {x / r, y / r, z / r});
        }
        cases.push_back(c);
    }
    for (int n : kSizes) {
        std::mt19937 random(static_cast<unsigned>(n) + 1);
        std::uniform_real_distribution<double> coordinate(-1, 1);
        Case c{"ball-" + std::to_string(n), {}};
        while (c.xyz.size() < 3 * static_cast<std::size_t>(n)) {
            const double x = coordinate(random), y = coordinate(random), z = coordinate(random);
            if (x * x + y * y + z * z <= 1)
                c.xyz.insert(c.xyz.end(), {x, y, z});
        }
        cases.push_back(c);
    }
    return cases;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = makeCases();
    return all;
}

// Our hull's net as the exported function makes it: 1 or more on success.
int ourNet(const Case& c, Net& net)
{
    const std::size_t n = c.xyz.size() / 3;
    std::vector<Point3> points(n);
    std::vector<const Point3*> pointers(n);
    for (std::size_t i = 0; i < n; ++i) {
        points[i].x = c.xyz[3 * i];
        points[i].y = c.xyz[3 * i + 1];
        points[i].z = c.xyz[3 * i + 2];
        points[i].w = 1;
        pointers[i] = &points[i];
    }
    return mk::Polyhedron::ConvexHullProcessor::computeNet(static_cast<int>(n), pointers.data(), net, mk::Epsilon);
}

// The counts compared with qhull's; telling the net's corners apart is a query of its own, so the
// timed runs leave it out.
Counts ours(const Case& c, Net& net)
{
    Counts counts;
    if (ourNet(c, net) > 0) {
        counts.vertices = net.getUniqueVertices(0, nullptr);
        counts.faces = net.faceCount();
    }
    return counts;
}

Counts qhull(const Case& c)
{
    qhT context;
    qhT* qh = &context;
    qh_zero(qh, stderr);
    std::vector<double> xyz = c.xyz;
    Counts counts;
    char options[] = "qhull";
    if (qh_new_qhull(qh, 3, static_cast<int>(xyz.size() / 3), xyz.data(), False, options, nullptr, stderr) == 0) {
        facetT* facet;
        vertexT* vertex;
        counts.faces = counts.vertices = 0;
        FORALLfacets
            ++counts.faces;
        FORALLvertices
            ++counts.vertices;
    }
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return counts;
}

void Ours(benchmark::State& state, const Case* c)
{
    for (auto _ : state) {
        Net net;
        benchmark::DoNotOptimize(ourNet(*c, net));
    }
}

// The hull's records only, as computeNet builds them before it translates them.
void HullOnly(benchmark::State& state, const Case* c)
{
    const std::size_t n = c->xyz.size() / 3;
    for (auto _ : state) {
        mk::Polyhedron::ConvexHullProcessor hull;
        for (std::size_t i = 0; i < n; ++i)
            hull.addPoint(&c->xyz[3 * i]);
        int next = 0;
        if (hull.prepareTopologyTriangle(next, mk::Epsilon) == 1)
            benchmark::DoNotOptimize(hull.insertRemaining(next, mk::Epsilon));
    }
}

void Qhull(benchmark::State& state, const Case* c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qhull(*c).faces);
}

class RatioReporter : public PeerTimesReporter {
protected:
    void printRatios(const std::map<std::string, double>& times) const override
    {
        printRatios("time", times);
        printRatios("processor time", cpuTimes());
    }

private:
    static void printRatios(const char* kind, const std::map<std::string, double>& times)
    {
        auto time = [&times](const std::string& side, const std::string& label) {
            const auto found = times.find("ConvexHull/" + side + "/" + label);
            return found == times.end() ? 0.0 : found->second;
        };
        std::printf("\nTivra %s / qhull %s (the net: the part of ours spent on it):\n  %-16s %10s %10s %10s\n",
                    kind, kind, "", "hull+net", "hull", "net");
        for (const Case& c : cases()) {
            const double ours = time("tivra", c.label), theirs = time("qhull", c.label);
            const double bare = time("tivra-hull", c.label);
            if (ours > 0 && theirs > 0 && bare > 0)
                std::printf("  %-16s %10.2f %10.2f %9.0f%%\n", c.label.c_str(), ours / theirs, bare / theirs,
                            100 * (ours - bare) / ours);
        }
        std::printf("\n%s at 10^5 points / %s at 10^4:\n  %-16s %10s %10s\n", kind, kind, "", "tivra", "qhull");
        for (const char* shape : {"sphere", "ball"}) {
            const std::string small = std::string(shape) + "-10000", large = std::string(shape) + "-100000";
            std::printf("  %-16s", shape);
            for (const char* side : {"tivra", "qhull"}) {
                const double from = time(side, small), to = time(side, large);
                if (from > 0 && to > 0)
                    std::printf(" %10.1f", to / from);
                else
                    std::printf(" %10s", "-");
            }
            std::printf("\n");
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    int console = 0;
    MKInitLibraryInternal(&console);
    for (const Case& c : cases()) {
        Net net;
        const Counts mine = ours(c, net);
        const Counts theirs = qhull(c);
        if (mine.vertices != theirs.vertices || mine.faces != theirs.faces || mine.faces <= 0) {
            std::fprintf(stderr, "%s: different hulls: %d vertices and %d faces against qhull's %d and %d\n",
                         c.label.c_str(), mine.vertices, mine.faces, theirs.vertices, theirs.faces);
            continue;
        }
        std::printf("%s: %d vertices, %d faces\n", c.label.c_str(), mine.vertices, mine.faces);
        benchmark::RegisterBenchmark(("ConvexHull/tivra/" + c.label).c_str(), Ours, &c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ConvexHull/qhull/" + c.label).c_str(), Qhull, &c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ConvexHull/tivra-hull/" + c.label).c_str(), HullOnly, &c)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    MKFreeLibraryInternal();
    return 0;
}
