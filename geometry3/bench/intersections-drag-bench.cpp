// Dragging one free point in space with N dependent pairs of crossing points, in turn: the line
// through the point along a fixed direction with the circle the point draws about a fixed upright
// axis; the circles the point draws about two fixed upright axes; the line through the point and
// a fixed centre with the fixed sphere about that centre. The first two pairs hold the point
// itself by construction, so each gives one further point; the third gives two. One step moves the
// point and runs the tasks, which recompute the lines, circles and pairs. The floor computes the
// same values with bare kernel calls. Counters: p95_ms, the 95th percentile of a step's time;
// p95_over_budget, its share of the 1/60 s a frame may take; ratio_to_floor, the mean step against
// the floor's; p95_ratio_to_floor, the 95th percentiles against each other (goal at 1,000 pairs:
// at most 1.5).
#include "figures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace bench;

enum Dependent { lineAndCircle, twoCircles, lineAndSphere, kinds };

// The upright axes of dependent i, away from the point's path so that no line is a tangent, and
// the centre of its sphere.
struct Place {
    double first[2];
    double second[2];
    double centre[3];
};

Place placeOf(int i)
{
    const double t = 0.1 * i;
    return {{4 * std::cos(t), 4 + std::sin(3 * t)},
            {-3 + std::cos(2 * t), -4 + std::sin(t)},
            {std::cos(t), std::sin(t), 1 + 0.5 * std::sin(2 * t)}};
}

constexpr double sphereRadius = 6;
// The fixed direction of the lines through the point.
constexpr double along[3] = {1, 0, 0};

sDEObject* fixedAxis(sDEObject* document, const double (&at)[2])
{
    sDEObject* ends[2] = {fixedPoint(document, at[0], at[1], 0), fixedPoint(document, at[0], at[1], 1)};
    return construct(document, g3::id::line_by_two_points3, g3::id::in_points, {ends[0], ends[1]}, g3::id::line3,
                     g3::id::out_line);
}

sDEObject* fixedSphere(sDEObject* document, sDEObject* centre)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* q = DECreateObject(g3::id::quadric3, document, nullptr);
    DEQuadric3Info info{};
    DEProcessMessage(q, g3::id::get_quadric3_info, &info);
    sMKReal* r = mk->CreateReal();
    mk->SetRealDoubleValue(sphereRadius, r);
    sMKPoint3* c = nullptr;
    DEProcessMessage(centre, de::id::get_kernel_handle, &c);
    mk->GetSphereByCenterAndRadius3(c, r, info.quadric);
    mk->DestroyReal(r);
    info.type = DE_QUADRIC_SPHERE;
    DEProcessMessage(q, g3::id::set_quadric3_info, &info);
    DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return q;
}

// The relation of the class on the two inputs with its two points, linked and operated; answers
// the relation.
sDEObject* pair(sDEObject* document, int classId, int firstAttribute, sDEObject* first, int secondAttribute,
                sDEObject* second)
{
    sDEObject* relation = DECreateObject(classId, document, nullptr);
    sDEObject* points[2] = {DECreateObject(g3::id::point3, document, nullptr),
                            DECreateObject(g3::id::point3, document, nullptr)};
    if (firstAttribute == secondAttribute) {
        sDEObject* both[2] = {first, second};
        DESetAttribute(relation, firstAttribute, 2, both);
    } else {
        DESetAttribute(relation, firstAttribute, 1, &first);
        DESetAttribute(relation, secondAttribute, 1, &second);
    }
    DESetAttribute(relation, g3::id::out_points, 2, points);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEProcessMessage(relation, de::id::operate, nullptr);
    return relation;
}

sDEObject* circleAbout(sDEObject* document, const double (&axis)[2], sDEObject* through)
{
    return construct(document, g3::id::circle_by_axis_and_point3, g3::id::in_line, {fixedAxis(document, axis)},
                     g3::id::conic3, g3::id::out_conic, g3::id::in_point, through);
}

// The same dependents as kernel values, recomputed from the dragged point by bare calls.
struct Floor {
    const DEMathKernel* mk;
    int n;
    sMKLine3* direction;
    sMKPoint3* farAlong;
    std::vector<sMKLine3*> firstAxes, secondAxes, lines;
    std::vector<sMKConic3*> firstCircles, secondCircles;
    std::vector<sMKPoint3*> centres, firstPoints, secondPoints;
    std::vector<sMKQuadric3*> spheres;

    sMKLine3* upright(const double (&at)[2])
    {
        sMKPoint3* a = mk->CreatePoint3();
        sMKPoint3* b = mk->CreatePoint3();
        const double low[4] = {at[0], at[1], 0, 1};
        const double high[4] = {at[0], at[1], 1, 1};
        mk->SetPointDoubleCoordinates3(low, a);
        mk->SetPointDoubleCoordinates3(high, b);
        sMKLine3* line = mk->CreateLine3();
        mk->GetLineByTwoPoints3(a, b, line);
        mk->DestroyPoint3(a);
        mk->DestroyPoint3(b);
        return line;
    }

    Floor(const DEMathKernel* kernel, int count)
        : mk(kernel), n(count), direction(mk->CreateLine3()), farAlong(mk->CreatePoint3())
    {
        sMKPoint3* origin = mk->CreatePoint3();
        sMKPoint3* end = mk->CreatePoint3();
        const double o[4] = {0, 0, 0, 1};
        const double e[4] = {along[0], along[1], along[2], 1};
        mk->SetPointDoubleCoordinates3(o, origin);
        mk->SetPointDoubleCoordinates3(e, end);
        mk->GetLineByTwoPoints3(origin, end, direction);
        mk->DestroyPoint3(origin);
        mk->DestroyPoint3(end);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(sphereRadius, r);
        for (int i = 0; i < n; ++i) {
            const Place p = placeOf(i);
            firstAxes.push_back(upright(p.first));
            secondAxes.push_back(upright(p.second));
            lines.push_back(mk->CreateLine3());
            firstCircles.push_back(mk->CreateConic3());
            secondCircles.push_back(mk->CreateConic3());
            centres.push_back(mk->CreatePoint3());
            const double c[4] = {p.centre[0], p.centre[1], p.centre[2], 1};
            mk->SetPointDoubleCoordinates3(c, centres.back());
            spheres.push_back(mk->CreateQuadric3());
            mk->GetSphereByCenterAndRadius3(centres.back(), r, spheres.back());
            firstPoints.push_back(mk->CreatePoint3());
            secondPoints.push_back(mk->CreatePoint3());
        }
        mk->DestroyReal(r);
    }

    ~Floor()
    {
        mk->DestroyLine3(direction);
        mk->DestroyPoint3(farAlong);
        for (int i = 0; i < n; ++i) {
            mk->DestroyLine3(firstAxes[i]);
            mk->DestroyLine3(secondAxes[i]);
            mk->DestroyLine3(lines[i]);
            mk->DestroyConic3(firstCircles[i]);
            mk->DestroyConic3(secondCircles[i]);
            mk->DestroyPoint3(centres[i]);
            mk->DestroyQuadric3(spheres[i]);
            mk->DestroyPoint3(firstPoints[i]);
            mk->DestroyPoint3(secondPoints[i]);
        }
    }

    void recompute(sMKPoint3* moving)
    {
        for (int i = 0; i < n; ++i) {
            switch (i % kinds) {
            case lineAndCircle:
                mk->GetPointAtInfinity3(direction, farAlong);
                mk->GetLineByTwoPoints3(moving, farAlong, lines[i]);
                mk->GetCircleByAxisAndPoint3(firstAxes[i], moving, firstCircles[i]);
                mk->GetPointsByLineAndConic3(lines[i], firstCircles[i], firstPoints[i], secondPoints[i]);
                break;
            case twoCircles:
                mk->GetCircleByAxisAndPoint3(firstAxes[i], moving, firstCircles[i]);
                mk->GetCircleByAxisAndPoint3(secondAxes[i], moving, secondCircles[i]);
                mk->GetPointsByTwoCoplanarCircles3(firstCircles[i], secondCircles[i], firstPoints[i], secondPoints[i]);
                break;
            default:
                mk->GetLineByTwoPoints3(moving, centres[i], lines[i]);
                mk->GetPointsByLineAndQuadric3(lines[i], spheres[i], firstPoints[i], secondPoints[i]);
                break;
            }
        }
    }
};

void BM_IntersectionsDrag(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    const int n = static_cast<int>(state.range(0));
    sDEObject* dragged = freePoint(document, 0, 0, 0);
    sDEObject* direction = construct(document, g3::id::line_by_two_points3, g3::id::in_points,
                                     {fixedPoint(document, 0, 0, 0), fixedPoint(document, along[0], along[1], along[2])},
                                     g3::id::line3, g3::id::out_line);
    std::vector<sDEObject*> pairs;
    for (int i = 0; i < n; ++i) {
        const Place p = placeOf(i);
        switch (i % kinds) {
        case lineAndCircle:
            pairs.push_back(pair(document, g3::id::points_by_line_and_conic3, g3::id::in_line,
                                 construct(document, g3::id::line_parallel_to_line_by_point3, g3::id::in_line,
                                           {direction}, g3::id::line3, g3::id::out_line, g3::id::in_point, dragged),
                                 g3::id::in_conic, circleAbout(document, p.first, dragged)));
            break;
        case twoCircles:
            pairs.push_back(pair(document, g3::id::points_by_two_circles3, g3::id::in_circles,
                                 circleAbout(document, p.first, dragged), g3::id::in_circles,
                                 circleAbout(document, p.second, dragged)));
            break;
        default: {
            sDEObject* centre = fixedPoint(document, p.centre[0], p.centre[1], p.centre[2]);
            pairs.push_back(pair(document, g3::id::points_by_line_and_quadric3, g3::id::in_line,
                                 construct(document, g3::id::line_by_two_points3, g3::id::in_points, {dragged, centre},
                                           g3::id::line3, g3::id::out_line),
                                 g3::id::in_quadric, fixedSphere(document, centre)));
            break;
        }
        }
    }
    DEProcessTasks(0);
    Floor floor(mk, n);

    timeMovesAgainstFloor(state, dragged, floor);
    // Each pair keeps a point, the further crossing, in slot 0 all along the drag.
    for (sDEObject* relation : pairs)
        if (DECheckObjectStateBits(DELookupAttributeElement(relation, g3::id::out_points, 0, 0, 0), DE_STATE_DEFINED,
                                   DE_STATE_DEFINED)
            <= 0) {
            state.SkipWithError("a crossing is not defined");
            break;
        }
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_IntersectionsDrag)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
