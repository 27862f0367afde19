// plane_bisector_by_three_points3: the plane that bisects the angle at the second of three points.
// Only the vertex lies on it.
#include "constructions/three-points.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_bisector_by_three_points3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_points, 3, 0}}, L"pbbtp3_description_string");

constexpr const wchar_t* kPrompts[] = {L"pbbtp3_plane_by_x_string", L"pbbtp3_by_x_string", L"pbbtp3_and_by_x_string"};
constexpr ThreePoints kPoints{
    [](const DEMathKernel& mk, sMKPoint3* const (&p)[3], sMKPlane3* plane) {
        return mk.GetBisectorPlaneByThreePoints3(p[0], p[1], p[2], plane);
    },
    {threePointRoles, kPrompts, Distinct::points}};

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    if (sDEObject* vertex = input(relation, id::in_points, 1, id::point3))
        handTo(os, vertex);
    return 0;
}

// Only the same bisector, of the same points in the same order, is known to be this plane.
constexpr Behaviour kBehaviour =
    byThreePoints<kClass, kPoints>(sameConstructionAs<kClass, threePoints>, streamIncidentObjects);

} // namespace

bool registerPlaneBisectorByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
