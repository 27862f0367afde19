// Dragging a free point on its support (a segment, a triangle, a circle, a sphere): one drag
// step places the point at the pick ray, schedules its relation and runs the tasks, which
// recompute 100 points that depend on it (each on a line through the dragged point and a fixed
// point). The counters are timeDragSteps's.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace bench;

constexpr int dependents = 100;

sMKReal* radius(double r)
{
    sMKReal* real = DEGetMathKernelInstance()->CreateReal();
    DEGetMathKernelInstance()->SetRealDoubleValue(r, real);
    return real;
}

// The circle of radius 2 about the origin in z = 0.
sDEObject* circle(sDEObject* document)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* c = DECreateObject(g3::id::conic3, document, nullptr);
    DEConic3Info info{};
    DEProcessMessage(c, g3::id::get_conic3_info, &info);
    sMKPlane3* ground = mk->CreatePlane3();
    const double z0[4] = {0, 0, 1, 0};
    mk->SetPlaneDoubleCoordinates3(z0, ground);
    sMKReal* r = radius(2);
    sMKPoint3* centre = nullptr;
    DEProcessMessage(fixedPoint(document, 0, 0, 0), de::id::get_kernel_handle, &centre);
    mk->GetCircleOnPlaneByCenterAndRadius3(ground, centre, r, info.conic);
    mk->GetPlaneOfConic3(info.conic, info.plane);
    mk->DestroyReal(r);
    mk->DestroyPlane3(ground);
    info.type = DE_CONIC_CIRCLE;
    DEProcessMessage(c, g3::id::set_conic3_info, &info);
    DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return c;
}

// The sphere of radius 2 about the origin.
sDEObject* sphere(sDEObject* document)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* q = DECreateObject(g3::id::quadric3, document, nullptr);
    DEQuadric3Info info{};
    DEProcessMessage(q, g3::id::get_quadric3_info, &info);
    sMKReal* r = radius(2);
    sMKPoint3* centre = nullptr;
    DEProcessMessage(fixedPoint(document, 0, 0, 0), de::id::get_kernel_handle, &centre);
    mk->GetSphereByCenterAndRadius3(centre, r, info.quadric);
    mk->DestroyReal(r);
    info.type = DE_QUADRIC_SPHERE;
    DEProcessMessage(q, g3::id::set_quadric3_info, &info);
    DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return q;
}

enum Support { onSegment, onTriangle, onCircle, onSphere };

sDEObject* draggedPoint(sDEObject* document, Support support)
{
    switch (support) {
    case onTriangle:
        return freePointOn(document, g3::id::free_point_on_plane3, g3::id::in_plane, triangle(document));
    case onCircle:
        return freePointOn(document, g3::id::free_point_on_conic3, g3::id::in_conic, circle(document));
    case onSphere:
        return freePointOn(document, g3::id::free_point_on_quadric3, g3::id::in_quadric, sphere(document));
    default:
        return freePointOn(document, g3::id::free_point_on_line3, g3::id::in_line, segment(document));
    }
}

// Arg: the support, a segment, a triangle, a circle or a sphere. The pick rays run down onto
// the plane z = 0 (for the sphere, onto its top) over the support.
void BM_DragStep(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    sDEObject* dragged = draggedPoint(document, static_cast<Support>(state.range(0)));
    DEPickVector start{};
    start.hasRay = true;
    const double above[3] = {1, 1, 10};
    const double downwards[3] = {0, 0, -1};
    std::copy(above, above + 3, start.origin);
    std::copy(downwards, downwards + 3, start.direction);
    DEProcessMessage(dragged, de::id::set_position_from_pick_vector, &start);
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

BENCHMARK(BM_DragStep)->Arg(onSegment)->Arg(onTriangle)->Arg(onCircle)->Arg(onSphere)->Unit(benchmark::kMillisecond);

} // namespace
