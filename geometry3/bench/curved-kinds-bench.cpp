// Drawing the curved kinds: one frame of 200 circles, 50 spheres and 10 reference solids, each
// object sent render with a 3D view's device whose sink only counts records. The counters
// p50_budget_fraction and p95_budget_fraction are the median and the 95th percentile frame over
// the 1/60 s a frame may take.
#include "de/de-geometry-records.h"
#include "geometry3/geometry3.h"
#include "ids/ids.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Three builders make conics, quadrics and polynets under one document, and each benchmark
// iteration then sends render to all of them in turn. A builder creates the object, fetches its
// info record, has the kernel write the shape through the handles in that record, sends the record
// back and marks the object defined. The engine and module are started before the first builder
// runs, because the builders need the math kernel. The sink's running count and the list of frame
// times become counters only after the loop.
constexpr double frameBudgetSeconds = 1.0 / 60;

// The context must point to a long, as the benchmark sets it. The record itself is ignored, so the
// sink adds almost nothing to the frame time.
void count(void* context, const MKGraphicDeviceData*)
{
    ++*static_cast<long*>(context);
}

// The caller owns the point and must pass it to DestroyPoint3. The fourth coordinate, 1, is the
// homogeneous weight, so x, y and z are the position itself.
sMKPoint3* kernelPoint(const DEMathKernel& mk, double x, double y, double z)
{
    sMKPoint3* p = mk.CreatePoint3();
    const double h[4] = {x, y, z, 1};
    mk.SetPointDoubleCoordinates3(h, p);
    return p;
}

// A circle of radius r about (x, y, z) in the plane of that height.
sDEObject* circle(const DEMathKernel& mk, sDEObject* document, double x, double y, double z, double r)
{
    sDEObject* c = DECreateObject(g3::id::conic3, document, nullptr);
    DEConic3Info info{};
    DEProcessMessage(c, g3::id::get_conic3_info, &info);
    sMKPoint3* centre = kernelPoint(mk, x, y, z);
    sMKReal* radius = mk.CreateReal();
    mk.SetRealDoubleValue(r, radius);
    // The coefficients say Z - z = 0, so the centre lies in the plane: for z = -0.4 the last one
    // is 0.4.
    const double plane[4] = {0, 0, 1, -z};
    mk.SetPlaneDoubleCoordinates3(plane, info.plane);
    mk.GetCircleOnPlaneByCenterAndRadius3(info.plane, centre, radius, info.conic);
    info.type = 7;
    DEProcessMessage(c, g3::id::set_conic3_info, &info);
    mk.DestroyReal(radius);
    mk.DestroyPoint3(centre);
    // No relation computes this object, so its defined bit is set by hand.
    DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return c;
}

sDEObject* sphere(const DEMathKernel& mk, sDEObject* document, double x, double y, double z, double r)
{
    sDEObject* s = DECreateObject(g3::id::quadric3, document, nullptr);
    DEQuadric3Info info{};
    DEProcessMessage(s, g3::id::get_quadric3_info, &info);
    sMKPoint3* centre = kernelPoint(mk, x, y, z);
    sMKReal* radius = mk.CreateReal();
    mk.SetRealDoubleValue(r, radius);
    mk.GetSphereByCenterAndRadius3(centre, radius, info.quadric);
    info.type = DE_QUADRIC_SPHERE;
    DEProcessMessage(s, g3::id::set_quadric3_info, &info);
    mk.DestroyReal(radius);
    mk.DestroyPoint3(centre);
    DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return s;
}

sDEObject* solid(const DEMathKernel& mk, sDEObject* document, int symbol)
{
    sDEObject* n = DECreateObject(g3::id::polynet3, document, nullptr);
    DEPolynet3Info info{};
    DEProcessMessage(n, g3::id::get_polynet3_info, &info);
    const MKReferencePolyhedronSymbol s{symbol};
    mk.GetReferencePolyhedron3(&s, info.handle);
    info.symbol = symbol;
    DEProcessMessage(n, g3::id::set_polynet3_info, &info);
    DESetObjectStateBits(n, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return n;
}

void BM_RenderCurvedKinds(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    std::vector<sDEObject*> figure;
    for (int i = 0; i < 200; ++i) {
        // The angle ends at 0.03 * 199 = 5.97, just short of a full turn, while the height climbs
        // from -0.4 to 0.396 and the radius grows from 0.1 to 0.498, so no two circles are alike.
        const double t = 0.03 * i;
        figure.push_back(circle(*mk, document, 0.3 * std::cos(t), 0.3 * std::sin(t), 0.004 * i - 0.4, 0.1 + 0.002 * i));
    }
    for (int i = 0; i < 50; ++i) {
        const double t = 0.12 * i;
        figure.push_back(sphere(*mk, document, 0.5 * std::cos(t), 0.5 * std::sin(t), 0.01 * i - 0.25, 0.05 + 0.002 * i));
    }
    for (int symbol = 1; symbol <= 10; ++symbol)
        figure.push_back(solid(*mk, document, symbol));

    // The count runs on over all iterations, so it is divided by their number below.
    long records = 0;
    DEGraphicDevice device{};
    device.mkDevice.flags = 1 | 2 | 4;
    device.mkDevice.process = count;
    device.mkDevice.context = &records;
    device.curveClip = mk->CreateTransfo3();
    device.surfaceClip = mk->CreateTransfo3();
    // The view's cube of half-side 10, where the solids, of edge 5, fit.
    const double view[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(view, device.curveClip);
    mk->SetTransfoDoubleMatrix3(view, device.surfaceClip);

    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (sDEObject* object : figure)
            benchmark::DoNotOptimize(DEProcessMessage(object, de::id::render, &device));
        // The clock is read before push_back runs, so growing the vector never counts in a frame.
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    // Needs sorted, non-empty frames. The index is cut down to a whole number: with 10 frames,
    // 0.95 * 9 = 8.55 picks index 8.
    auto percentile = [&](double p) { return frames[std::size_t(p * double(frames.size() - 1))]; };

    state.counters["objects"] = double(figure.size());
    state.counters["records_per_frame"] = double(records) / double(state.iterations());
    state.counters["p50_budget_fraction"] = percentile(0.5) / frameBudgetSeconds;
    state.counters["p95_budget_fraction"] = percentile(0.95) / frameBudgetSeconds;
    mk->DestroyTransfo3(device.curveClip);
    mk->DestroyTransfo3(device.surfaceClip);
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_RenderCurvedKinds)->Unit(benchmark::kMillisecond);

} // namespace
