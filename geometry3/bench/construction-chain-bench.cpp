// Dragging one free point in space with N dependants in chains of four constructions: a segment
// from the chain's last midpoint to a fixed point, the segment's midpoint, a vector from that
// midpoint and a box on it. One step moves the point and runs the tasks, which recompute the N
// relations. The floor computes the same values with bare kernel calls. Counters: p95_ms, the
// 95th percentile of a step's time; p95_over_budget, its share of the 1/60 s a frame may take;
// ratio_to_floor, the mean step against the floor's.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace bench;

// The same chain as kernel values, recomputed from the dragged point by bare calls.
struct Floor {
    const DEMathKernel* mk;
    int groups;
    std::vector<sMKPoint3*> fixed, middles;
    std::vector<sMKLine3*> lines;
    std::vector<sMKLineSubset3*> subsets;
    std::vector<sMKVector3*> vectors;
    std::vector<sMKNet3*> boxes;

    Floor(const DEMathKernel* kernel, int n) : mk(kernel), groups(n)
    {
        for (int i = 0; i < groups; ++i) {
            const double t = 0.1 * i;
            const double xyzw[4] = {5 * std::cos(t), 5 * std::sin(t), 3 + std::sin(3 * t), 1};
            fixed.push_back(mk->CreatePoint3());
            mk->SetPointDoubleCoordinates3(xyzw, fixed.back());
            middles.push_back(mk->CreatePoint3());
            lines.push_back(mk->CreateLine3());
            lines.push_back(mk->CreateLine3());
            subsets.push_back(mk->CreateLineSubset3());
            subsets.push_back(mk->CreateLineSubset3());
            vectors.push_back(mk->CreateVector3());
            boxes.push_back(mk->CreateNet3());
        }
    }

    ~Floor()
    {
        for (auto* p : fixed)
            mk->DestroyPoint3(p);
        for (auto* p : middles)
            mk->DestroyPoint3(p);
        for (auto* l : lines)
            mk->DestroyLine3(l);
        for (auto* s : subsets)
            mk->DestroyLineSubset3(s);
        for (auto* v : vectors)
            mk->DestroyVector3(v);
        for (auto* b : boxes)
            mk->DestroyNet3(b);
    }

    void recompute(sMKPoint3* start)
    {
        sMKPoint3* from = start;
        for (int i = 0; i < groups; ++i) {
            mk->GetSegmentByTwoPoints3(from, fixed[i], lines[2 * i], subsets[2 * i]);
            mk->GetIsobarycenterOfSubline3(lines[2 * i], subsets[2 * i], middles[i]);
            mk->GetVectorByTwoPoints3(middles[i], fixed[i], vectors[i]);
            mk->GetSegmentByTwoPoints3(middles[i], fixed[i], lines[2 * i + 1], subsets[2 * i + 1]);
            mk->GetXYZBoxByTwoPoints3(middles[i], fixed[i], boxes[i]);
            from = middles[i];
        }
    }
};

void BM_ConstructionChainDrag(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    const int groups = static_cast<int>(state.range(0)) / 4;
    sDEObject* dragged = freePoint(document, 0, 0, 0);
    sDEObject* from = dragged;
    sDEObject* last = nullptr;
    for (int i = 0; i < groups; ++i) {
        const double t = 0.1 * i;
        sDEObject* fixed = freePoint(document, 5 * std::cos(t), 5 * std::sin(t), 3 + std::sin(3 * t));
        sDEObject* segment = construct(document, g3::id::segment_by_two_points3, g3::id::in_points, {from, fixed},
                                       g3::id::subline3, g3::id::out_subline);
        sDEObject* middle = construct(document, g3::id::point_middle_of_segment3, g3::id::in_subline, {segment},
                                      g3::id::point3, g3::id::out_point);
        construct(document, g3::id::vector_by_two_points3, g3::id::in_origin, {middle}, g3::id::vector3, g3::id::out_vector,
                  g3::id::in_end, fixed);
        last = construct(document, g3::id::box_by_two_points3, g3::id::in_points, {middle, fixed}, g3::id::polynet3,
                         g3::id::out_polynet);
        from = middle;
    }
    DEProcessTasks(0);
    Floor floor(mk, groups);

    timeMovesAgainstFloor(state, dragged, floor);
    if (last && DECheckObjectStateBits(last, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0)
        state.SkipWithError("the last box of the chain is not defined");
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_ConstructionChainDrag)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
