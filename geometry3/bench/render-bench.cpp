// Drawing a figure: every point, line and plane gets render with a 3D view's device whose sink
// only counts records, as one frame of a view does before OpenGL. The counter budget_fraction is
// the time of one frame over the 1/60 s a frame may take.
#include "counting-device.h"
#include "geometry3/geometry3.h"
#include "ids/ids.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

template <class Handle>
sDEObject* drawn(sDEObject* document, int classId, int (*DEMathKernel::*set)(const double*, Handle*), const double* value)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* object = DECreateObject(classId, document, nullptr);
    Handle* handle = nullptr;
    DEProcessMessage(object, de::id::get_kernel_handle, &handle);
    (mk->*set)(value, handle);
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return object;
}

// A figure of points, lines through them and planes in the ratio a construction usually has.
void BM_RenderFigure(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    std::vector<sDEObject*> figure;
    const auto points = state.range(0);
    for (int64_t i = 0; i < points; ++i) {
        const double t = 0.01 * double(i);
        const double p[4] = {std::cos(t), std::sin(t), 0.5 * std::sin(3 * t), 1};
        figure.push_back(drawn(document, g3::id::point3, &DEMathKernel::SetPointDoubleCoordinates3, p));
        if (i % 3 == 0) {
            const double l[6] = {std::cos(t), std::sin(t), 1, 0, 0, 0.1 * t};
            figure.push_back(drawn(document, g3::id::line3, &DEMathKernel::SetLineDoubleCoordinates3, l));
        }
        if (i % 30 == 0) {
            const double pl[4] = {std::sin(t), 0.5, std::cos(t), 0.2};
            figure.push_back(drawn(document, g3::id::plane3, &DEMathKernel::SetPlaneDoubleCoordinates3, pl));
        }
    }
    {
        // The device's transformations go before the engine stops.
        bench::CountingDevice counting(*mk);
        DEGraphicDevice& device = counting.device;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            for (sDEObject* object : figure)
                benchmark::DoNotOptimize(DEProcessMessage(object, de::id::render, &device));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

        state.counters["objects"] = double(figure.size());
        state.counters["records_per_frame"] = double(counting.records) / double(state.iterations());
        state.counters["budget_fraction"] = elapsed.count() / double(state.iterations()) / bench::frameBudgetSeconds;
    }
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_RenderFigure)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
