// plane_by_three_points3: the plane through three points, undefined while they are collinear.
// While the pointer hovers after two picks, the line through them shows how far the construction
// has come.
#include "constructions/three-points.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_by_three_points3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_points, 3, 0}}, L"plbtp3_description_string");

constexpr const wchar_t* kPrompts[] = {L"plbtp3_plane_by_x_string", L"plbtp3_by_x_string", L"plbtp3_and_by_x_string"};
constexpr ThreePoints kPoints{
    [](const DEMathKernel& mk, sMKPoint3* const (&p)[3], sMKPlane3* plane) {
        return mk.GetPlaneByThreePoints3(p[0], p[1], p[2], plane);
    },
    {threePointRoles, kPrompts, Distinct::points, nullptr, lineThroughFirstTwo}};

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (int holds = holdsPlanes(x); holds != 1)
        return holds;
    return holdsByInputs(kClass, relation, x, 0, threePoints);
}

// The points that are there; a missing one is skipped.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    for (const Element& e : threePoints)
        if (sDEObject* point = input(relation, e.attribute, e.index, e.classId))
            handTo(os, point);
    return 0;
}

constexpr Behaviour kBehaviour = byThreePoints<kClass, kPoints>(isIncidentTo, streamIncidentObjects);

} // namespace

bool registerPlaneByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
