// Polygon triangulation: ours (vertices in polygon order, then the sides in polygon order as
// constrained edges, then the even-odd fill; Delaunay legalisation off, as the subsets run it,
// and on) against CGAL's constrained Delaunay triangulation with the same insertion order and
// its nesting-level flood. Ours runs again and again in one processor, as a subset's face is
// triangulated anew while its polygon is dragged; CGAL's starts from an empty triangulation
// each time. Each case is first checked: n − 2 triangles inside and every side present, and
// ours sound by its own check. A bounded failure code of ours is reported as the case's error.
// At the end of the run the ratios of our time to CGAL's are printed as a table.
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <benchmark/benchmark.h>

#include "bench-support/peer-times.h"

#include "core/real-traits.h"
#include "triangulation/triangulation.h"

namespace {

using Point = std::pair<double, double>;
using Tri = mk::Triangulation;

// The outlines polygon() can make: points on a circle, points alternating between two radii, and a
// square with extra vertices along its sides.
enum Shape { kConvex, kStar, kCollinearRuns };

// Returns the vertices counter-clockwise, without repeating the first. For kCollinearRuns n must
// be a multiple of 4: n = 10 would give only 8 points, and the n - 2 check in the benchmarks would
// fail. For kStar n must be even, or the last and first vertices would both lie on the outer
// radius.
std::vector<Point> polygon(Shape shape, int n)
{
    std::vector<Point> points;
    if (shape == kCollinearRuns) {
        // A square whose sides carry n/4 vertices each.
        int perSide = n / 4;
        // The first corner is repeated at the end so that corners[side + 1] needs no wrap on the
        // last side.
        const Point corners[5] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < perSide; ++k) {
                // t stays below 1, so a corner is emitted once, as the start of its own side. For
                // n = 24 each side has 6 vertices, and the bottom one runs x = -1, -2/3, -1/3, 0,
                // 1/3, 2/3.
                double t = static_cast<double>(k) / perSide;
                points.push_back({corners[side].first + t * (corners[side + 1].first - corners[side].first),
                                  corners[side].second + t * (corners[side + 1].second - corners[side].second)});
            }
        return points;
    }
    for (int k = 0; k < n; ++k) {
        double angle = 2 * M_PI * k / n + 0.1;
        // The condition groups as (shape == kStar && k % 2), so only the odd vertices of a star
        // move in to radius 0.5.
        double radius = shape == kStar && k % 2 ? 0.5 : 1.0;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

// ---------------------------------------------------------------------------------------------

struct OurResult {
    // 1 means success; otherwise step names the call that failed and the fields below keep their
    // defaults. sidesPresent and soundness also keep their passing defaults when no check was
    // asked for, so they mean something only after a checked run.
    int code = 1;
    const char* step = "";
    int inside = 0;
    bool sidesPresent = true;
    int soundness = Tri::TriangulationProcessor::kSound;
};

// Runs the whole sequence on a processor that may still hold the previous polygon; initialize
// comes first in every run. It stops at the first step that fails. The timed loop passes check as
// false, which leaves out the soundness test and the search for the sides.
OurResult triangulateOurs(Tri::TriangulationProcessor& t, const std::vector<Point>& points, bool check)
{
    const int p = mk::Epsilon;
    OurResult result;
    // The bounds leave a margin around the polygons, whose coordinates all lie between -1 and 1.
    if ((result.code = t.initialize(-2, -2, 2, 2, p)) != 1) {
        result.step = "initialize";
        return result;
    }
    std::vector<Tri::DCEL_Vertex*> ring;
    ring.reserve(points.size());
    for (const Point& q : points) {
        Tri::DCEL_Vertex* v = nullptr;
        if ((result.code = t.insertVertex(q.first, q.second, &v, p)) != 1) {
            result.step = "insertVertex";
            return result;
        }
        v->flags |= 1;
        ring.push_back(v);
    }
    // The index wraps, so the last side joins the last vertex to the first and closes the outline.
    for (std::size_t i = 0; i < ring.size(); ++i)
        if ((result.code = t.insertEdge(ring[i], ring[(i + 1) % ring.size()], 1, -1, nullptr, 0, p)) != 1) {
            result.step = "insertEdge";
            return result;
        }
    // This step answers only true or false, so a failure is turned into code -1 to be reported
    // like the others.
    if (!t.computeInsideZones()) {
        result.code = -1;
        result.step = "computeInsideZones";
        return result;
    }
    // The callback accepts every triangle and does nothing with it; only the returned count is
    // used, which the caller compares with n - 2.
    result.inside = t.processTriangles([](mk::Triangle const*, void*) { return true; }, nullptr);
    if (check) {
        result.soundness = t.checkSoundness(p);
        for (std::size_t i = 0; i < ring.size() && result.sidesPresent; ++i) {
            bool found = false;
            // Looks for one flagged edge joining the two vertices in either direction, since an
            // edge may be stored from either end. Scanning the whole edge list for each side grows
            // with the square of n, which is why it stays out of the timed runs.
            for (Tri::DCEL_Edge* e = t.edgeList; e && !found; e = e->next)
                found = (e->flags & 1) && ((e->origin == ring[i] && e->destination == ring[(i + 1) % ring.size()]) ||
                                           (e->destination == ring[i] && e->origin == ring[(i + 1) % ring.size()]));
            result.sidesPresent = found;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fbb = CGAL::Triangulation_face_base_with_info_2<int, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;

// Nesting levels by flooding across unconstrained edges: odd levels are inside.
int markInside(CDT& cdt)
{
    // -1 marks a face as not yet reached. The infinite faces need it too, because the flood starts
    // from one of them.
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
        f->info() = -1;
    std::list<CDT::Edge> border;
    // Gives one level to all faces reachable from start without crossing a constrained edge.
    // Constrained edges that lead to unreached faces are saved in border for the next level. A
    // face can be queued more than once, so its mark is tested again when it is taken out.
    auto flood = [&](CDT::Face_handle start, int level) {
        if (start->info() != -1)
            return;
        std::list<CDT::Face_handle> queue{start};
        while (!queue.empty()) {
            CDT::Face_handle f = queue.front();
            queue.pop_front();
            if (f->info() == -1) {
                f->info() = level;
                for (int i = 0; i < 3; ++i) {
                    // In CGAL the edge (f, i) is the one opposite vertex i, which f shares with
                    // neighbor(i).
                    CDT::Edge e(f, i);
                    CDT::Face_handle n = f->neighbor(i);
                    if (n->info() == -1)
                        (cdt.is_constrained(e) ? border.push_back(e) : queue.push_back(n));
                }
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    // e.first is the face the edge was met from, so the face across it lies one level deeper: 0
    // outside the polygon, 1 inside. Many border edges lead to the same region; once the first has
    // flooded it, the others are skipped.
    while (!border.empty()) {
        CDT::Edge e = border.front();
        border.pop_front();
        CDT::Face_handle n = e.first->neighbor(e.second);
        if (n->info() == -1)
            flood(n, e.first->info() + 1);
    }
    int inside = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        inside += f->info() % 2 == 1 ? 1 : 0;
    return inside;
}

struct CgalResult {
    int inside = 0;
    bool sidesPresent = true;
};

// Builds, marks and destroys a triangulation in each call. The vertex handles are kept so that the
// constraints can be inserted between known vertices without locating the points again.
CgalResult triangulateCgal(const std::vector<Point>& points, bool check)
{
    CDT cdt;
    std::vector<CDT::Vertex_handle> ring;
    ring.reserve(points.size());
    for (const Point& q : points)
        ring.push_back(cdt.insert(K::Point_2(q.first, q.second)));
    for (std::size_t i = 0; i < ring.size(); ++i)
        cdt.insert_constraint(ring[i], ring[(i + 1) % ring.size()]);
    CgalResult result;
    result.inside = markInside(cdt);
    if (check)
        for (std::size_t i = 0; i < ring.size() && result.sidesPresent; ++i) {
            CDT::Face_handle f;
            int index = 0;
            // is_edge fills f and index only when it finds the edge, so is_constrained must come
            // second and is reached only with a valid face.
            result.sidesPresent = cdt.is_edge(ring[i], ring[(i + 1) % ring.size()], f, index) &&
                                  cdt.is_constrained(CDT::Edge(f, index));
        }
    return result;
}

// ---------------------------------------------------------------------------------------------

void Ours(benchmark::State& state, Shape shape, bool delaunay)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Point> points = polygon(shape, n);
    // The same processor serves the checked run and all the timed ones, so its construction is not
    // timed.
    Tri::TriangulationProcessor t(delaunay);
    // The library may call this function several times while it settles the number of iterations;
    // the checked run is repeated each time, but outside the timed loop.
    OurResult checked = triangulateOurs(t, points, true);
    if (checked.code != 1) {
        state.SkipWithError((std::string(checked.step) + " answered " + std::to_string(checked.code)).c_str());
        return;
    }
    if (checked.soundness != Tri::TriangulationProcessor::kSound) {
        state.SkipWithError(
            (std::string("unsound: ") + Tri::TriangulationProcessor::soundnessRule(checked.soundness)).c_str());
        return;
    }
    // Triangulating a simple polygon with n vertices, without adding any, gives n - 2 triangles.
    // This holds for the collinear runs too: 24 vertices give 22 triangles.
    if (checked.inside != n - 2 || !checked.sidesPresent) {
        state.SkipWithError(("wrong result: " + std::to_string(checked.inside) + " triangles inside").c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(triangulateOurs(t, points, false).inside);
    state.counters["triangles"] = checked.inside;
}

// Follows the same course as Ours and applies the same test on triangles and sides, so both times
// stand for an equal result.
void Cgal(benchmark::State& state, Shape shape)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<Point> points = polygon(shape, n);
    CgalResult checked = triangulateCgal(points, true);
    if (checked.inside != n - 2 || !checked.sidesPresent) {
        state.SkipWithError(("wrong result: " + std::to_string(checked.inside) + " triangles inside").c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(triangulateCgal(points, false).inside);
    state.counters["triangles"] = checked.inside;
}

// Prints our time over CGAL's for each shape and size, with the legalisation off and on.
class RatioReporter : public PeerTimesReporter {
protected:
    // Finds the times by benchmark name, such as "Ours/StarDelaunayOff/24" and "Cgal/Star/24". A
    // value below 1 means ours was faster. The shape names must match those registered below, or
    // the cell shows a dash.
    void printRatios(const std::map<std::string, double>& times) const override
    {
        static const char* const shapes[] = {"Convex", "Star", "CollinearRuns"};
        // Must list the same sizes as POLYGON_SIZES; a size missing here would be measured but not
        // appear in the table.
        static const int sizes[] = {4, 24, 200, 5000};
        std::printf("\nTivra time / CGAL time:\n  %-28s", "");
        for (int n : sizes)
            std::printf("%8d", n);
        std::printf("\n");
        for (const char* shape : shapes)
            for (const char* legalisation : {"DelaunayOff", "DelaunayOn"}) {
                std::printf("  %-28s", (std::string(shape) + " " + legalisation).c_str());
                for (int n : sizes) {
                    const auto ours = times.find("Ours/" + std::string(shape) + legalisation + "/" + std::to_string(n));
                    // CGAL's name carries no legalisation suffix, so both rows of a shape are
                    // divided by the same time.
                    const auto theirs = times.find("Cgal/" + std::string(shape) + "/" + std::to_string(n));
                    if (ours == times.end() || theirs == times.end() || theirs->second <= 0.0)
                        std::printf("%8s", "-");
                    else
                        std::printf("%8.2f", ours->second / theirs->second);
                }
                std::printf("\n");
            }
    }
};

} // namespace

// Starts with an arrow because it continues the registration expression that BENCHMARK_CAPTURE
// leaves open. Both sides share the one list, so every size of ours has its CGAL counterpart in
// the same unit.
#define POLYGON_SIZES ->Arg(4)->Arg(24)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond)
BENCHMARK_CAPTURE(Ours, ConvexDelaunayOff, kConvex, false) POLYGON_SIZES;
BENCHMARK_CAPTURE(Ours, ConvexDelaunayOn, kConvex, true) POLYGON_SIZES;
BENCHMARK_CAPTURE(Cgal, Convex, kConvex) POLYGON_SIZES;
BENCHMARK_CAPTURE(Ours, StarDelaunayOff, kStar, false) POLYGON_SIZES;
BENCHMARK_CAPTURE(Ours, StarDelaunayOn, kStar, true) POLYGON_SIZES;
BENCHMARK_CAPTURE(Cgal, Star, kStar) POLYGON_SIZES;
BENCHMARK_CAPTURE(Ours, CollinearRunsDelaunayOff, kCollinearRuns, false) POLYGON_SIZES;
BENCHMARK_CAPTURE(Ours, CollinearRunsDelaunayOn, kCollinearRuns, true) POLYGON_SIZES;
BENCHMARK_CAPTURE(Cgal, CollinearRuns, kCollinearRuns) POLYGON_SIZES;

int main(int argc, char** argv)
{
    // Must come before the run, as it reads the benchmark flags, such as a filter, from the
    // command line.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
