// Dragging one free point in space with N dependent curved constructions, in turn: the circle
// through the point and two fixed points, the circle the point draws about a fixed axis, the
// sphere about a fixed centre through the point, and the circle where that sphere meets a fixed
// one. One step moves the point and runs the tasks, which recompute the N relations. The floor
// computes the same values with bare kernel calls. Counters: p95_ms, the 95th percentile of a
// step's time; p95_over_budget, its share of the 1/60 s a frame may take; ratio_to_floor, the
// mean step against the floor's.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace bench;

enum Dependent { throughThree, aroundAxis, sphereThrough, whereSpheresMeet, kinds };

// The fixed objects of dependent i: two points near a circle of radius 5 and an axis beside them.
struct Place {
    double first[3];
    double second[3];
};

Place placeOf(int i)
{
    const double t = 0.1 * i;
    return {{5 * std::cos(t), 5 * std::sin(t), 3 + std::sin(3 * t)}, {5 * std::cos(t) + 1, 5 * std::sin(t), 3 + std::sin(3 * t)}};
}

constexpr double fixedRadius = 5.5;

sDEObject* fixedSphere(sDEObject* document, const double (&centre)[3])
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* q = DECreateObject(g3::id::quadric3, document, nullptr);
    DEQuadric3Info info{};
    DEProcessMessage(q, g3::id::get_quadric3_info, &info);
    sMKReal* r = mk->CreateReal();
    mk->SetRealDoubleValue(fixedRadius, r);
    sMKPoint3* c = nullptr;
    DEProcessMessage(fixedPoint(document, centre[0], centre[1], centre[2]), de::id::get_kernel_handle, &c);
    mk->GetSphereByCenterAndRadius3(c, r, info.quadric);
    mk->DestroyReal(r);
    info.type = DE_QUADRIC_SPHERE;
    DEProcessMessage(q, g3::id::set_quadric3_info, &info);
    DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return q;
}

sDEObject* fixedAxis(sDEObject* document, const double (&at)[3])
{
    sDEObject* ends[2] = {fixedPoint(document, at[0], at[1], 0), fixedPoint(document, at[0], at[1], 1)};
    return construct(document, g3::id::segment_by_two_points3, g3::id::in_points, {ends[0], ends[1]}, g3::id::subline3,
                     g3::id::out_subline);
}

// The same dependents as kernel values, recomputed from the dragged point by bare calls.
struct Floor {
    const DEMathKernel* mk;
    int n;
    std::vector<sMKPoint3*> firsts, seconds;
    std::vector<sMKLine3*> axes;
    std::vector<sMKQuadric3*> spheres, fixedSpheres;
    std::vector<sMKConic3*> conics;
    std::vector<sMKPlane3*> planes;

    Floor(const DEMathKernel* kernel, int count) : mk(kernel), n(count)
    {
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(fixedRadius, r);
        for (int i = 0; i < n; ++i) {
            const Place p = placeOf(i);
            const double first[4] = {p.first[0], p.first[1], p.first[2], 1};
            const double second[4] = {p.second[0], p.second[1], p.second[2], 1};
            firsts.push_back(mk->CreatePoint3());
            seconds.push_back(mk->CreatePoint3());
            mk->SetPointDoubleCoordinates3(first, firsts.back());
            mk->SetPointDoubleCoordinates3(second, seconds.back());
            const double low[4] = {p.first[0], p.first[1], 0, 1};
            const double high[4] = {p.first[0], p.first[1], 1, 1};
            sMKPoint3* a = mk->CreatePoint3();
            sMKPoint3* b = mk->CreatePoint3();
            mk->SetPointDoubleCoordinates3(low, a);
            mk->SetPointDoubleCoordinates3(high, b);
            axes.push_back(mk->CreateLine3());
            mk->GetLineByTwoPoints3(a, b, axes.back());
            mk->DestroyPoint3(a);
            mk->DestroyPoint3(b);
            spheres.push_back(mk->CreateQuadric3());
            fixedSpheres.push_back(mk->CreateQuadric3());
            mk->GetSphereByCenterAndRadius3(seconds.back(), r, fixedSpheres.back());
            conics.push_back(mk->CreateConic3());
            planes.push_back(mk->CreatePlane3());
        }
        mk->DestroyReal(r);
    }

    ~Floor()
    {
        for (int i = 0; i < n; ++i) {
            mk->DestroyPoint3(firsts[i]);
            mk->DestroyPoint3(seconds[i]);
            mk->DestroyLine3(axes[i]);
            mk->DestroyQuadric3(spheres[i]);
            mk->DestroyQuadric3(fixedSpheres[i]);
            mk->DestroyConic3(conics[i]);
            mk->DestroyPlane3(planes[i]);
        }
    }

    void recompute(sMKPoint3* moving)
    {
        for (int i = 0; i < n; ++i) {
            switch (i % kinds) {
            case throughThree:
                mk->GetCircleByThreePoints3(moving, firsts[i], seconds[i], conics[i]);
                mk->GetAffineKindOfConic3(conics[i]);
                mk->GetPlaneOfConic3(conics[i], planes[i]);
                break;
            case aroundAxis:
                mk->GetCircleByAxisAndPoint3(axes[i], moving, conics[i]);
                mk->GetPlaneOfConic3(conics[i], planes[i]);
                break;
            case sphereThrough:
                mk->GetSphereByCenterAndPoint3(firsts[i], moving, spheres[i]);
                break;
            default:
                mk->GetCircleByTwoSpheres3(spheres[i - 1], fixedSpheres[i], conics[i]);
                mk->GetPlaneOfConic3(conics[i], planes[i]);
                break;
            }
        }
    }
};

void BM_CurvedConstructionsDrag(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    const int n = static_cast<int>(state.range(0));
    sDEObject* dragged = freePoint(document, 0, 0, 0);
    std::vector<sDEObject*> outputs;
    for (int i = 0; i < n; ++i) {
        const Place p = placeOf(i);
        sDEObject* first = freePoint(document, p.first[0], p.first[1], p.first[2]);
        switch (i % kinds) {
        case throughThree:
            outputs.push_back(construct(document, g3::id::circle_by_three_points3, g3::id::in_points,
                                        {dragged, first, freePoint(document, p.second[0], p.second[1], p.second[2])},
                                        g3::id::conic3, g3::id::out_conic));
            break;
        case aroundAxis:
            outputs.push_back(construct(document, g3::id::circle_by_axis_and_point3, g3::id::in_line,
                                        {fixedAxis(document, p.first)}, g3::id::conic3, g3::id::out_conic, g3::id::in_point,
                                        dragged));
            break;
        case sphereThrough:
            outputs.push_back(construct(document, g3::id::sphere_by_center_and_point3, g3::id::in_center, {first},
                                        g3::id::quadric3, g3::id::out_quadric, g3::id::in_point, dragged));
            break;
        default:
            outputs.push_back(construct(document, g3::id::circle_by_two_spheres3, g3::id::in_spheres,
                                        {outputs.back(), fixedSphere(document, p.second)}, g3::id::conic3,
                                        g3::id::out_conic));
            break;
        }
    }
    DEProcessTasks(0);
    sDEObject* relation = DEGetControllingRelation(dragged);
    sMKPoint3* moving = nullptr;
    DEProcessMessage(dragged, de::id::get_kernel_handle, &moving);
    Floor floor(mk, n);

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
    for (sDEObject* output : outputs)
        if (DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0) {
            state.SkipWithError("a dependent is not defined");
            break;
        }
    const double p95 = percentile95(times);
    state.counters["p95_ms"] = p95;
    state.counters["p95_over_budget"] = p95 / frameBudgetMs;
    state.counters["ratio_to_floor"] = mean(times) / mean(floorTimes);
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_CurvedConstructionsDrag)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
