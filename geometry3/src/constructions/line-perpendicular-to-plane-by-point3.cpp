// line_perpendicular_to_plane_by_point3: the line through a point along a plane's normal. A
// tool's prototype can be set to refuse picks made with Option held.
#include "constructions/object-and-point.h"
#include "constructions/tool-flag.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_perpendicular_to_plane_by_point3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_plane, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"lptpbp3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPlane3* e = de::getMKPlane3(input(relation, id::in_plane));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKLine3* line = outputLine(out, 0);
        if (!line || !e || !p)
            return 0;
        TemporaryPoint3 normal(&mk);
        return normal && mk.GetPolarPointAtInfinity3(e, normal.get()) >= 1
                && mk.GetLineByTwoPoints3(p, normal.get(), line) >= 1
            ? 1
            : 0;
    });
}

// A plane or plane piece by kind only: an undefined plane is taken too.
bool isPlaneKind(sDEObject* object)
{
    return DEIsA(object, id::plane3) > 0 || DEIsA(object, id::subplane3) > 0;
}

constexpr Role kRoles[] = {
    {id::in_plane, isPlaneKind, L"lptpbp3_perpendicular_to_x_string", L"lptpbp3_to_x_string"},
    {id::in_point, isPoint, L"lptpbp3_perpendicular_by_x_string", L"lptpbp3_by_x_string"}};
constexpr ObjectAndPoint kPicks{{kRoles}, id::tool_disabled_if_ctrl, true, withinInputPlane};

constexpr Behaviour kBehaviour = objectAndPoint<kClass, kPicks>(operate);

} // namespace

bool registerLinePerpendicularToPlaneByPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour>(sizeof(ToolFlag));
}

} // namespace g3
