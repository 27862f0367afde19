// What the module's drag benchmarks build their figures from: free points on a support, fixed
// points and supports of the kinds' own values, and the share of a frame a step may take.
#ifndef KX3DE_GEOMETRY3_BENCH_FIGURES_H
#define KX3DE_GEOMETRY3_BENCH_FIGURES_H

#include "de/de-geometry-records.h"
#include "geometry3/geometry3.h"
#include "ids/ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace bench {

constexpr double frameBudgetMs = 1000.0 / 60;

inline sDEObject* freePointOn(sDEObject* document, int classId, int supportAttribute, sDEObject* support)
{
    sDEObject* relation = DECreateObject(classId, document, nullptr);
    sDEObject* point = DECreateObject(g3::id::point3, document, nullptr);
    DESetAttribute(relation, supportAttribute, 1, &support);
    DESetAttribute(relation, g3::id::out_point, 1, &point);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    return relation;
}

inline sDEObject* fixedPoint(sDEObject* document, double x, double y, double z)
{
    sDEObject* p = DECreateObject(g3::id::point3, document, nullptr);
    sMKPoint3* handle = nullptr;
    DEProcessMessage(p, de::id::get_kernel_handle, &handle);
    const double xyzw[4] = {x, y, z, 1};
    DEGetMathKernelInstance()->SetPointDoubleCoordinates3(xyzw, handle);
    DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return p;
}

// The plane z = 0, as a document's base plane.
inline sDEObject* groundPlane(sDEObject* document)
{
    sDEObject* p = DECreateObject(g3::id::plane3, document, nullptr);
    sMKPlane3* handle = nullptr;
    DEProcessMessage(p, de::id::get_kernel_handle, &handle);
    const double abcd[4] = {0, 0, 1, 0};
    DEGetMathKernelInstance()->SetPlaneDoubleCoordinates3(abcd, handle);
    DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return p;
}

inline sDEObject* segment(sDEObject* document)
{
    sDEObject* s = DECreateObject(g3::id::subline3, document, nullptr);
    DEElement ends{de::id::value, L"(0,0,0,1)(4,0,0,1)"};
    DEProcessMessage(s, de::id::parse_element, &ends);
    return s;
}

inline sDEObject* triangle(sDEObject* document)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* s = DECreateObject(g3::id::subplane3, document, nullptr);
    DESubplane3Info info{};
    DEProcessMessage(s, g3::id::get_subplane3_info, &info);
    const double corners[3][4] = {{0, 0, 0, 1}, {4, 0, 0, 1}, {0, 4, 0, 1}};
    sMKPoint3* points[3];
    for (int i = 0; i < 3; ++i) {
        points[i] = mk->CreatePoint3();
        mk->SetPointDoubleCoordinates3(corners[i], points[i]);
    }
    DESubplane3Info type{};
    type.type = mk->GetPolygonByNPoints3(3, points, info.plane, info.subset, &type.symbol);
    for (sMKPoint3* p : points)
        mk->DestroyPoint3(p);
    DEProcessMessage(s, g3::id::set_subplane3_info, &type);
    DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return s;
}

inline double percentile95(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

inline double mean(const std::vector<double>& times)
{
    return std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
}

// A free point in space at (x, y, z), linked and operated as a document reads one.
inline sDEObject* freePoint(sDEObject* document, double x, double y, double z)
{
    sDEObject* relation = DECreateObject(g3::id::free_point_in_space3, document, nullptr);
    sDEObject* point = DECreateObject(g3::id::point3, document, nullptr);
    DESetAttribute(relation, g3::id::out_point, 1, &point);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    double xyz[3] = {x, y, z};
    DEProcessMessage(relation, g3::id::set_affine_double_coordinates, xyz);
    DEProcessMessage(relation, de::id::operate, nullptr);
    return point;
}

// A relation on the inputs with its output, linked and operated as a document reads it.
inline sDEObject* construct(sDEObject* document, int classId, int attribute, std::vector<sDEObject*> inputs,
                            int outputKind, int outputAttribute, int secondAttribute = 0, sDEObject* second = nullptr)
{
    sDEObject* relation = DECreateObject(classId, document, nullptr);
    sDEObject* output = DECreateObject(outputKind, document, nullptr);
    DESetAttribute(relation, attribute, static_cast<int>(inputs.size()), inputs.data());
    if (second)
        DESetAttribute(relation, secondAttribute, 1, &second);
    DESetAttribute(relation, outputAttribute, 1, &output);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEProcessMessage(relation, de::id::operate, nullptr);
    return output;
}

// Drags the point that the relation dragged places, along a pick ray falling straight down, one
// step per iteration with the recomputation of everything that depends on it; the counters give
// the 95th percentile of a step in milliseconds (p95_ms) and as a share of a frame
// (p95_over_budget), and the share of the steps that moved the point (placed_share).
inline void timeDragSteps(benchmark::State& state, sDEObject* dragged, sDEObject* moving, sDEObject* document)
{
    DEPickVector pv{};
    pv.hasRay = true;
    DEInputEvent event{};
    event.kind = 5;
    event.pickVector = &pv;
    DEProcessManipulatorInput pmi{};
    pmi.event = &event;
    pmi.object = moving;
    pmi.owner = document;
    std::vector<double> times;
    long step = 0;
    long placed = 0;
    for (auto _ : state) {
        const double s = 0.02 * double(step++ % 100);
        const double origin[3] = {0.5 + s, 0.5 + 0.5 * s, 10};
        const double down[3] = {0, 0, -1};
        std::copy(origin, origin + 3, pv.origin);
        std::copy(down, down + 3, pv.direction);
        const auto begin = std::chrono::steady_clock::now();
        placed += DEProcessMessage(dragged, de::id::process_manipulator_input, &pmi) == 1 ? 1 : 0;
        DEProcessTasks(0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    if (times.empty())
        return;
    const double p95 = percentile95(times);
    state.counters["p95_ms"] = p95;
    state.counters["p95_over_budget"] = p95 / frameBudgetMs;
    state.counters["placed_share"] = double(placed) / double(std::max<long>(step, 1));
}

// Counters of timed steps against the floor's: p95_ms, the 95th percentile of a step; p95_over_budget,
// its share of a frame; ratio_to_floor, the mean step against the floor's; p95_ratio_to_floor, the
// 95th percentiles against each other.
inline void reportAgainstFloor(benchmark::State& state, const std::vector<double>& times,
                               const std::vector<double>& floorTimes)
{
    if (times.empty())
        return;
    const double p95 = percentile95(times);
    state.counters["p95_ms"] = p95;
    state.counters["p95_over_budget"] = p95 / frameBudgetMs;
    state.counters["ratio_to_floor"] = mean(times) / mean(floorTimes);
    state.counters["p95_ratio_to_floor"] = p95 / percentile95(floorTimes);
}

// Moves a free point in space along a fixed path, one step per iteration with the recomputation
// of everything that depends on it, and times floor.recompute(its kernel point) apart after each
// step. Counters: p95_ms, the 95th percentile of a step; p95_over_budget, its share of a frame;
// ratio_to_floor, the mean step against the floor's.
template <class Floor>
void timeMovesAgainstFloor(benchmark::State& state, sDEObject* dragged, Floor& floor)
{
    sDEObject* relation = DEGetControllingRelation(dragged);
    sMKPoint3* moving = nullptr;
    DEProcessMessage(dragged, de::id::get_kernel_handle, &moving);
    std::vector<double> times, floorTimes;
    long step = 0;
    for (auto _ : state) {
        const double s = 0.02 * double(step++ % 100);
        double xyz[3] = {s, 0.5 * s, 0.25 * s};
        auto begin = std::chrono::steady_clock::now();
        DEProcessMessage(relation, g3::id::set_affine_double_coordinates, xyz);
        DEProcessTasks(0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        begin = std::chrono::steady_clock::now();
        floor.recompute(moving);
        floorTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.ResumeTiming();
    }
    reportAgainstFloor(state, times, floorTimes);
}

} // namespace bench

#endif
