// Dragging a free point on its support: one drag step places the point at the pick ray,
// schedules its relation and runs the tasks, which recompute 100 points that depend on it (each
// on a line through the dragged point and a fixed point). The counter p95_ms is the 95th
// percentile of a step's time and p95_over_budget its share of the 1/60 s a frame may take.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace bench;

constexpr int dependents = 100;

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

    timeDragSteps(state, dragged, moving, document);
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
