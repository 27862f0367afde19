// Drags on polyhedra. The folding of a convex solid of 92 faces, the hull of 48 points on a sphere:
// one drag step turns every hinge to the angle the pick ray gives and refolds the net. The hull of 200 points on
// a sphere: one step moves one of them and recomputes the hull. Each step is the arrow tool's
// message (or the point's move) and the tasks it schedules; the floor does the same with bare
// kernel calls. Counters: p95_ms, the 95th percentile of a step; p95_over_budget, its share of the
// 1/60 s a frame may take; ratio_to_floor, the mean step against the floor's.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace bench;

std::array<double, 3> netVertex(const DEMathKernel* mk, sMKNet3* net, int face, int k)
{
    sMKPoint3* p = mk->CreatePoint3();
    double xyzw[4] = {0, 0, 0, 1};
    mk->GetNetVertex3(net, face, k, p);
    mk->GetPointDoubleCoordinates3(p, xyzw);
    mk->DestroyPoint3(p);
    return {xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3]};
}

// A ray from outside the folded net onto a place of the face near its first edge.
void aimAt(const DEMathKernel* mk, sMKNet3* net, int face, DEPickVector& pv)
{
    std::array<double, 3> centre{};
    int count = 0;
    for (int f = 0; f < mk->GetNetNFaces(net); ++f)
        for (int k = 0; k < 3; ++k, ++count) {
            const auto v = netVertex(mk, net, f, k);
            for (int i = 0; i < 3; ++i)
                centre[i] += v[i];
        }
    const auto a = netVertex(mk, net, face, 0);
    const auto b = netVertex(mk, net, face, 1);
    const auto c = netVertex(mk, net, face, 2);
    double length = 0;
    for (int i = 0; i < 3; ++i) {
        const double q = 0.4 * a[i] + 0.4 * b[i] + 0.2 * c[i];
        pv.origin[i] = q + 3 * (q - centre[i] / count);
        pv.direction[i] = q - pv.origin[i];
        length += pv.direction[i] * pv.direction[i];
    }
    for (double& d : pv.direction)
        d /= std::sqrt(length);
    pv.hasRay = true;
}

// The folding's work by bare calls: every hinge at one opening, the copy refolded.
struct FoldingFloor {
    const DEMathKernel* mk;
    sMKNet3* source;
    sMKNet3* net;
    sMKNetFoldingContext3* context;

    FoldingFloor(const DEMathKernel* kernel, sMKNet3* from)
        : mk(kernel), source(from), net(mk->CreateNet3()), context(mk->CreateNetFoldingContext3())
    {
        mk->GetNetFoldingContextFromFace3(source, -1, 0.1, context);
    }

    ~FoldingFloor()
    {
        mk->DestroyNet3(net);
        mk->DestroyNetFoldingContext3(context);
    }

    void step(double opening)
    {
        mk->UpdateNetFoldingContextGlobal3(source, opening, context);
        mk->CopyNet3(source, net);
        mk->SetNetFoldingContextMappingFromFaceMapping3(net, -1, context);
        mk->OperateNetFoldingContext3(context, net);
    }
};

// n points spread evenly over a sphere of radius 5.
std::array<double, 3> onSphere(int i, int n)
{
    const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
    const double z = 1 - 2 * (i + 0.5) / n;
    const double r = std::sqrt(1 - z * z);
    return {5 * r * std::cos(golden * i), 5 * r * std::sin(golden * i), 5 * z};
}

// The corners of the folded solid: its hull has 2 × 48 − 4 = 92 triangles, as many faces as the
// largest of the reference solids, whose nets the kernel does not hold.
constexpr int hullCorners = 48;

void BM_FoldingDragStep(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    std::vector<sDEObject*> corners;
    for (int i = 0; i < hullCorners; ++i) {
        const auto p = onSphere(i, hullCorners);
        corners.push_back(fixedPoint(document, p[0], p[1], p[2]));
    }
    sDEObject* solid = construct(document, g3::id::polynet_convex_by_n_points3, g3::id::in_objects, corners,
                                 g3::id::polynet3, g3::id::out_polynet);
    sDEObject* folded = construct(document, g3::id::polynet_free_folding_from_polynet3, g3::id::in_polynet, {solid},
                                  g3::id::polynet3, g3::id::out_polynet);
    sDEObject* relation = DEGetControllingRelation(folded);
    DEProcessMessage(relation, g3::id::reset_folding_context, nullptr);
    DEProcessMessage(relation, de::id::operate, nullptr);
    DEPolynet3Info net{};
    DEProcessMessage(folded, g3::id::get_polynet3_info, &net);
    DEPolynet3Info source{};
    DEProcessMessage(solid, g3::id::get_polynet3_info, &source);
    if (net.type != DE_POLYNET_FOLDED || mk->GetNetNFaces(net.handle) != 2 * hullCorners - 4) {
        state.SkipWithError("the solid did not fold");
        return;
    }

    DEPickInfo entry{};
    entry.implicit[0] = folded;
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = &entry;
    aimAt(mk, net.handle, mk->GetNetReferenceFace3(net.handle) == 0 ? 1 : 0, pv);
    DEInputEvent event{};
    event.kind = 4;
    event.pickVector = &pv;
    DEProcessManipulatorInput pmi{};
    pmi.event = &event;
    pmi.owner = document;
    if (DEProcessMessage(relation, de::id::process_manipulator_input, &pmi) != 1) {
        state.SkipWithError("the press grabbed no face");
        return;
    }
    const std::array<double, 3> origin{pv.origin[0], pv.origin[1], pv.origin[2]};
    FoldingFloor floor(mk, source.handle);
    std::vector<double> times, floorTimes;
    long step = 0;
    event.kind = 5;
    for (auto _ : state) {
        // The pointer swings to and fro across the face's hinge.
        const double s = std::sin(0.1 * double(++step));
        for (int i = 0; i < 3; ++i)
            pv.origin[i] = origin[i] + 2 * s * pv.direction[(i + 1) % 3];
        auto begin = std::chrono::steady_clock::now();
        DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
        DEProcessTasks(0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        begin = std::chrono::steady_clock::now();
        floor.step(0.5 + 0.4 * s);
        floorTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.ResumeTiming();
    }
    event.kind = 6;
    DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    sMKNetFoldingContext3* context = nullptr;
    DEProcessMessage(relation, g3::id::get_folding_context, &context);
    double opening = 0.1;
    mk->GetNetFoldingContextFirstFixedFace3(context, &opening);
    if (DECheckObjectStateBits(folded, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0 || std::fabs(opening - 0.1) < 1e-9)
        state.SkipWithError("the drags left the net undefined or as it was");
    reportAgainstFloor(state, times, floorTimes);
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_FoldingDragStep)->Unit(benchmark::kMillisecond);

void BM_HullPointDragStep(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    const int n = static_cast<int>(state.range(0));
    std::vector<sDEObject*> points;
    std::vector<sMKPoint3*> handles;
    for (int i = 0; i < n; ++i) {
        const auto p = onSphere(i, n);
        points.push_back(freePoint(document, p[0], p[1], p[2]));
        handles.push_back(nullptr);
        DEProcessMessage(points.back(), de::id::get_kernel_handle, &handles.back());
    }
    sDEObject* hull = construct(document, g3::id::polynet_convex_by_n_points3, g3::id::in_objects, points,
                                g3::id::polynet3, g3::id::out_polynet);
    sDEObject* moving = DEGetControllingRelation(points[0]);
    sMKNet3* floorNet = mk->CreateNet3();
    std::vector<double> times, floorTimes;
    long step = 0;
    for (auto _ : state) {
        const double s = 0.02 * double(step++ % 100);
        double xyz[3] = {s, 0.5 * s, 5 + s};
        auto begin = std::chrono::steady_clock::now();
        DEProcessMessage(moving, g3::id::set_affine_double_coordinates, xyz);
        DEProcessTasks(0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        begin = std::chrono::steady_clock::now();
        mk->GetConvexHullByNPoints3(n, handles.data(), floorNet);
        floorTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.ResumeTiming();
    }
    if (DECheckObjectStateBits(hull, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0)
        state.SkipWithError("the hull is not defined");
    reportAgainstFloor(state, times, floorTimes);
    mk->DestroyNet3(floorNet);
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_HullPointDragStep)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
