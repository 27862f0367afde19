// plane_perpendicular_to_line_by_point3: the plane through a point at a right angle to a line. A
// tool's prototype can be set to refuse picks made with Option held.
#include "constructions/object-and-point.h"
#include "constructions/tool-flag.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_perpendicular_to_line_by_point3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"plptlbp3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* plane = outputPlane(out, 0);
        return plane && l && p && mk.GetPlanePerpendicularToLineByPoint3(l, p, plane) >= 1 ? 1 : 0;
    });
}

// A later line-like pick takes the line's place; the point must be the only other pick.
constexpr Role kRoles[] = {
    {id::in_line, isLineLike, L"plptlbp3_plane_perpendicular_to_x_string", L"plptlbp3_to_x_string"},
    {id::in_point, isPoint, L"plptlbp3_plane_perpendicular_by_x_string", L"plptlbp3_by_x_string"}};
constexpr ObjectAndPoint kPicks{{kRoles}, id::tool_disabled_if_ctrl, true, alongInputLine};

constexpr Behaviour kBehaviour = objectAndPoint<kClass, kPicks>(operate);

} // namespace

bool registerPlanePerpendicularToLineByPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour>(sizeof(ToolFlag));
}

} // namespace g3
