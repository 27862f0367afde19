// Dragging one free point in space with N dependent curved constructions, in turn: the circle
// through the point and two fixed points, the circle the point draws about a fixed axis, the
// sphere about a fixed centre through the point, the circle where that sphere meets a fixed one,
// the cone on that circle about the axis with a fixed apex, and the section of that sphere by the
// one fixed plane z = 3, which each sphere's centre lies within a unit of. One step moves the point and runs the tasks, which recompute the N relations. The floor
// computes the same values with bare kernel calls. Counters: p95_ms, the 95th percentile of a
// step's time; p95_over_budget, its share of the 1/60 s a frame may take; ratio_to_floor, the
// mean step against the floor's.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace bench;

enum Dependent { throughThree, aroundAxis, sphereThrough, whereSpheresMeet, coneOnCircle, sphereSection, kinds };

// How far back in the list the circle about the axis and the sphere stand from the cone and the
// section built on them.
constexpr int backToBase = 3;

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

// The fixed sphere that dependent i meets the sphere before it with: two units beside that
// sphere's centre, as large as that sphere is while the point is halfway, so that the two meet
// all along the drag.
struct Sphere {
    double centre[3];
    double radius;
};

Sphere meetingSphere(int i)
{
    const Place before = placeOf(i - 1);
    const double halfway[3] = {1, 0.5, 0.25};
    const double* c = before.first;
    return {{c[0] + 2, c[1], c[2]},
            std::sqrt((c[0] - halfway[0]) * (c[0] - halfway[0]) + (c[1] - halfway[1]) * (c[1] - halfway[1])
                      + (c[2] - halfway[2]) * (c[2] - halfway[2]))};
}

sDEObject* fixedSphere(sDEObject* document, int i)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    const Sphere sphere = meetingSphere(i);
    sDEObject* q = DECreateObject(g3::id::quadric3, document, nullptr);
    DEQuadric3Info info{};
    DEProcessMessage(q, g3::id::get_quadric3_info, &info);
    sMKReal* r = mk->CreateReal();
    mk->SetRealDoubleValue(sphere.radius, r);
    sMKPoint3* c = nullptr;
    DEProcessMessage(fixedPoint(document, sphere.centre[0], sphere.centre[1], sphere.centre[2]), de::id::get_kernel_handle,
                     &c);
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

// The plane the spheres are cut by. A document's planes are few: circles through three points
// look for one that holds them among the owner's members.
constexpr double sectionHeight = 3;

sDEObject* fixedPlane(sDEObject* document, double height)
{
    sDEObject* plane = DECreateObject(g3::id::plane3, document, nullptr);
    sMKPlane3* handle = nullptr;
    DEProcessMessage(plane, de::id::get_kernel_handle, &handle);
    const double abcd[4] = {0, 0, 1, -height};
    DEGetMathKernelInstance()->SetPlaneDoubleCoordinates3(abcd, handle);
    DESetObjectStateBits(plane, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return plane;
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
    sMKPlane3* cut;
    std::vector<sMKPoint3*> vertices;
    std::vector<sMKLineSubset3*> subsets;

    Floor(const DEMathKernel* kernel, int count) : mk(kernel), n(count), cut(mk->CreatePlane3())
    {
        const double abcd[4] = {0, 0, 1, -sectionHeight};
        mk->SetPlaneDoubleCoordinates3(abcd, cut);
        sMKReal* r = mk->CreateReal();
        sMKPoint3* centre = mk->CreatePoint3();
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
            if (i % kinds == whereSpheresMeet) {
                const Sphere sphere = meetingSphere(i);
                const double xyzw[4] = {sphere.centre[0], sphere.centre[1], sphere.centre[2], 1};
                mk->SetPointDoubleCoordinates3(xyzw, centre);
                mk->SetRealDoubleValue(sphere.radius, r);
                mk->GetSphereByCenterAndRadius3(centre, r, fixedSpheres.back());
            }
            conics.push_back(mk->CreateConic3());
            planes.push_back(mk->CreatePlane3());
            vertices.push_back(mk->CreatePoint3());
            subsets.push_back(mk->CreateLineSubset3());
        }
        mk->DestroyReal(r);
        mk->DestroyPoint3(centre);
    }

    ~Floor()
    {
        mk->DestroyPlane3(cut);
        for (int i = 0; i < n; ++i) {
            mk->DestroyPoint3(firsts[i]);
            mk->DestroyPoint3(seconds[i]);
            mk->DestroyLine3(axes[i]);
            mk->DestroyQuadric3(spheres[i]);
            mk->DestroyQuadric3(fixedSpheres[i]);
            mk->DestroyConic3(conics[i]);
            mk->DestroyPlane3(planes[i]);
            mk->DestroyPoint3(vertices[i]);
            mk->DestroyLineSubset3(subsets[i]);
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
            case whereSpheresMeet:
                mk->GetCircleByTwoSpheres3(spheres[i - 1], fixedSpheres[i], conics[i]);
                mk->GetPlaneOfConic3(conics[i], planes[i]);
                break;
            case coneOnCircle: {
                const int base = i - backToBase;
                mk->GetConeByConicAndPoint3(conics[base], firsts[i], spheres[i]);
                mk->GetCenterOfConic3(conics[base], vertices[i]);
                mk->GetSegmentByTwoPoints3(firsts[i], vertices[i], axes[i], subsets[i]);
                mk->CopyPlane3(planes[base], planes[i]);
                mk->CopyPoint3(firsts[i], vertices[i]);
                break;
            }
            default:
                mk->GetConicByQuadricAndPlane3(spheres[i - backToBase], cut, conics[i]);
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
    sDEObject* cut = fixedPlane(document, sectionHeight);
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
        case whereSpheresMeet:
            outputs.push_back(construct(document, g3::id::circle_by_two_spheres3, g3::id::in_spheres,
                                        {outputs.back(), fixedSphere(document, i)}, g3::id::conic3,
                                        g3::id::out_conic));
            break;
        case coneOnCircle:
            outputs.push_back(construct(document, g3::id::cone_by_conic_and_point3, g3::id::in_conic,
                                        {outputs[i - backToBase]}, g3::id::quadric3, g3::id::out_quadric,
                                        g3::id::in_point, first));
            break;
        default:
            outputs.push_back(construct(document, g3::id::conic_by_quadric_and_plane3, g3::id::in_quadric,
                                        {outputs[i - backToBase]}, g3::id::conic3, g3::id::out_conic, g3::id::in_plane,
                                        cut));
            break;
        }
    }
    DEProcessTasks(0);
    Floor floor(mk, n);

    timeMovesAgainstFloor(state, dragged, floor);
    for (sDEObject* output : outputs)
        if (DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0) {
            state.SkipWithError("a dependent is not defined");
            break;
        }
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_CurvedConstructionsDrag)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
