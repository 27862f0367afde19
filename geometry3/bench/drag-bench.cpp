// Dragging a free point on its support: one drag step places the point at the pick ray,
// schedules its relation and runs the tasks, which recompute 100 points that depend on it (each
// on a line through the dragged point and a fixed point). The counter p95_ms is the 95th
// percentile of a step's time and p95_over_budget its share of the 1/60 s a frame may take.
#include "de/de-geometry-records.h"
#include "geometry3/geometry3.h"
#include "ids/ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr double frameBudgetMs = 1000.0 / 60;
constexpr int dependents = 100;

sDEObject* freePointOn(sDEObject* document, int classId, int supportAttribute, sDEObject* support)
{
    sDEObject* relation = DECreateObject(classId, document, nullptr);
    sDEObject* point = DECreateObject(g3::id::point3, document, nullptr);
    DESetAttribute(relation, supportAttribute, 1, &support);
    DESetAttribute(relation, g3::id::out_point, 1, &point);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    return relation;
}

sDEObject* fixedPoint(sDEObject* document, double x, double y, double z)
{
    sDEObject* p = DECreateObject(g3::id::point3, document, nullptr);
    sMKPoint3* handle = nullptr;
    DEProcessMessage(p, de::id::get_kernel_handle, &handle);
    const double xyzw[4] = {x, y, z, 1};
    DEGetMathKernelInstance()->SetPointDoubleCoordinates3(xyzw, handle);
    DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return p;
}

sDEObject* segment(sDEObject* document)
{
    sDEObject* s = DECreateObject(g3::id::subline3, document, nullptr);
    DEElement ends{de::id::value, L"(0,0,0,1)(4,0,0,1)"};
    DEProcessMessage(s, de::id::parse_element, &ends);
    return s;
}

sDEObject* triangle(sDEObject* document)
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

double percentile95(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

// Arg 0: a point on a segment; arg 1: a point on a triangle.
void BM_DragStep(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    const bool onTriangle = state.range(0) == 1;
    sDEObject* dragged = onTriangle
        ? freePointOn(document, g3::id::free_point_on_plane3, g3::id::in_plane, triangle(document))
        : freePointOn(document, g3::id::free_point_on_line3, g3::id::in_line, segment(document));
    const double start[4] = {1, 1, 0, 1};
    DEProcessMessage(dragged, de::id::set_position_from_coordinates, const_cast<double*>(start));
    sDEObject* moving = DEGetAttributeElement(dragged, g3::id::out_point, 0);
    for (int i = 0; i < dependents; ++i) {
        const double t = 0.1 * i;
        sDEObject* ends[2] = {moving, fixedPoint(document, 5 * std::cos(t), 5 * std::sin(t), 3 + std::sin(3 * t))};
        sDEObject* line = DECreateObject(g3::id::line3, document, nullptr);
        sDEObject* through = DECreateObject(g3::id::line_by_two_points3, document, nullptr);
        DESetAttribute(through, g3::id::in_points, 2, ends);
        DESetAttribute(through, g3::id::out_line, 1, &line);
        DEProcessMessage(through, de::id::link_attributes, nullptr);
        DEProcessMessage(through, de::id::operate, nullptr);
        sDEObject* onLine = freePointOn(document, g3::id::free_point_on_line3, g3::id::in_line, line);
        const double near[4] = {2, 1, 1, 1};
        DEProcessMessage(onLine, de::id::set_position_from_coordinates, const_cast<double*>(near));
    }
    DEProcessTasks(0);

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
    for (auto _ : state) {
        const double s = 0.02 * double(step++ % 100);
        const double origin[3] = {0.5 + s, 0.5 + 0.5 * s, 10};
        const double down[3] = {0, 0, -1};
        std::copy(origin, origin + 3, pv.origin);
        std::copy(down, down + 3, pv.direction);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DEProcessMessage(dragged, de::id::process_manipulator_input, &pmi));
        DEProcessTasks(0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    const double p95 = percentile95(times);
    state.counters["p95_ms"] = p95;
    state.counters["p95_over_budget"] = p95 / frameBudgetMs;
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
