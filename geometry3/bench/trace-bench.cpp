// Drawing traces: a point's trail of 250 snapshots, a sheaf of 50 circles and one of 250
// segments, all drawn every frame through a counting device. The counter p95_budget_fraction is
// the 95th percentile of the frame times over the 1/60 s a frame may take; the goal is under a
// quarter. p95_cpu_budget_fraction counts the thread's processor time only, which a machine busy
// with other work does not inflate.
#include "counting-device.h"
#include "geometry3/geometry3.h"
#include "ids/ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Processor time of the calling thread in seconds. A single reading means nothing here; the frame
// loop uses the difference of two.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Takes the list by value, so sorting leaves the caller's frame order alone. The list must hold at
// least one time: with 200 times the result is the one at index 190 after sorting.
double p95(std::vector<double> times)
{
    std::ranges::sort(times);
    return times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

// Returns its argument so that it can wrap a creation, as traceOf does.
sDEObject* defined(sDEObject* object)
{
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return object;
}

sDEObject* parsed(sDEObject* document, int classId, const std::wstring& value)
{
    sDEObject* object = DECreateObject(classId, document, nullptr);
    // The element only points into value's characters, so the string has to outlive the message
    // below.
    DEElement element{de::id::value, value.c_str()};
    DEProcessMessage(object, de::id::parse_element, &element);
    return object;
}

// Homogeneous coordinates with w fixed at 1, six decimals each: 0.5, 0, 0 gives
// (0.500000,0.000000,0.000000,1).
std::wstring pointText(double x, double y, double z)
{
    return L"(" + std::to_wstring(x) + L"," + std::to_wstring(y) + L"," + std::to_wstring(z) + L",1)";
}

// A circle about the centre in the plane z = 0, made as a circle.
sDEObject* circle(const DEMathKernel& mk, sDEObject* document, double cx, double cy, double radius)
{
    sDEObject* c = DECreateObject(g3::id::conic3, document, nullptr);
    DEConic3Info info{};
    // This must come before the kernel calls, which write the circle and its plane through the
    // handles in info.
    DEProcessMessage(c, g3::id::get_conic3_info, &info);
    sMKPoint3* p[3] = {mk.CreatePoint3(), mk.CreatePoint3(), mk.CreatePoint3()};
    for (int i = 0; i < 3; ++i) {
        // Angles of 0, 2 and 4 radians stay within one turn, so for a positive radius the three
        // points are distinct and fix one circle.
        const double a = 2.0 * i;
        const double h[4] = {cx + radius * std::cos(a), cy + radius * std::sin(a), 0, 1};
        mk.SetPointDoubleCoordinates3(h, p[i]);
    }
    mk.GetCircleByThreePoints3(p[0], p[1], p[2], info.conic);
    // The plane is derived from the conic, so the circle has to be computed first.
    mk.GetPlaneOfConic3(info.conic, info.plane);
    for (sMKPoint3* q : p)
        mk.DestroyPoint3(q);
    info.type = DE_CONIC_CIRCLE;
    DEProcessMessage(c, g3::id::set_conic3_info, &info);
    return defined(c);
}

// The list must not be empty: its first value sets up the trace before any value is pushed, that
// one included. Snapshots go in list order.
sDEObject* traceOf(sDEObject* document, const std::vector<sDEObject*>& values)
{
    sDEObject* trace = defined(DECreateObject(g3::id::trace3, document, nullptr));
    DEProcessMessage(trace, g3::id::initialize_classid_trace3, values.front());
    for (sDEObject* value : values)
        DEProcessMessage(trace, g3::id::push_object_in_trace3, value);
    return trace;
}

void BM_RenderTraces(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    std::vector<sDEObject*> points, circles, segments;
    for (int i = 0; i < 250; ++i) {
        // The last t is 6.225, just short of a full turn, so the trail does not close on itself.
        const double t = 0.025 * i;
        points.push_back(parsed(document, g3::id::point3, pointText(0.5 * std::cos(t), 0.5 * std::sin(t), 0.1 * t)));
        // A segment is written as its two end points, one straight after the other.
        segments.push_back(parsed(document, g3::id::subline3,
                                  pointText(0.3 * std::cos(t), 0.3 * std::sin(t), 0)
                                      + pointText(0.6 * std::cos(t), 0.6 * std::sin(t), 0.2)));
        // Every fifth step gives 50 circles; the last, at i = 245, has its centre at x = 2.45 and
        // radius 0.69.
        if (i % 5 == 0)
            circles.push_back(circle(*mk, document, 0.01 * i, 0, 0.2 + 0.002 * i));
    }
    const std::vector<sDEObject*> traces = {traceOf(document, points), traceOf(document, circles),
                                            traceOf(document, segments)};
    std::vector<double> frames, cpuFrames;
    {
        // The inner block ends the device's life before the document is destroyed and the engine
        // stops.
        bench::CountingDevice counting(*mk);
        for (auto _ : state) {
            // The wall clock starts before the processor clock and is read after it, so its
            // interval encloses the other.
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadSeconds();
            for (sDEObject* trace : traces)
                benchmark::DoNotOptimize(DEProcessMessage(trace, de::id::render, &counting.device));
            cpuFrames.push_back(threadSeconds() - cpuStart);
            frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // The device counts over all frames, hence the division; it must be read while the device
        // still exists.
        state.counters["records_per_frame"] = double(counting.records) / double(state.iterations());
    }
    state.counters["p95_budget_fraction"] = p95(frames) / bench::frameBudgetSeconds;
    state.counters["p95_cpu_budget_fraction"] = p95(cpuFrames) / bench::frameBudgetSeconds;
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_RenderTraces)->Unit(benchmark::kMillisecond);

} // namespace
