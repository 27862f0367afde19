// line_perpendicular_to_plane_by_point3: the line through a point along a plane's normal. A
// tool's prototype can be set to refuse picks made with Option held.
#include "constructions/object-and-point.h"
#include "constructions/tool-flag.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::line_perpendicular_to_plane_by_point3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_plane, 1, 0}, {id::in_point, 1, id::point3}},
                       2,
                       L"lptpbp3_description_string",
                       false};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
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

constexpr ObjectAndPoint kPicks{id::in_plane,
                                isPlaneKind,
                                L"lptpbp3_perpendicular_to_x_string",
                                L"lptpbp3_perpendicular_by_x_string",
                                L"lptpbp3_to_x_string",
                                L"lptpbp3_by_x_string",
                                id::tool_disabled_if_ctrl,
                                true,
                                withinInputPlane,
                                nullptr};

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = objectAndPoint(kClass, kPicks, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    default:
        return baseProc(relation, messageId, data);
    }
}

int linePerpendicularToPlaneByPoint3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLinePerpendicularToPlaneByPoint3Class()
{
    return construction::registerClass<linePerpendicularToPlaneByPoint3MessageProc>(kClass, sizeof(ToolFlag), baseProc);
}

} // namespace g3
