// line_perpendicular_to_line_by_point3: the line through a point that meets a line at a right
// angle, through the foot of the perpendicular; undefined while the point lies on the line. A
// tool's prototype can be set to take picks only with Option held.
#include "constructions/object-and-point.h"
#include "constructions/tool-flag.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_perpendicular_to_line_by_point3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"lpetlbp3_description_string");

// The line through the point and its foot on the line.
int perpendicular(const DEMathKernel& mk, sMKLine3* l, sMKPoint3* p, sMKLine3* line)
{
    TemporaryPlane3 h(&mk);
    if (!h || mk.GetPlanePerpendicularToLineByPoint3(l, p, h.get()) < 1)
        return 0;
    TemporaryPoint3 foot(&mk);
    if (!foot || mk.GetPointByLineAndPlane3(h.get(), l, foot.get()) < 1)
        return 0;
    return mk.GetLineByTwoPoints3(foot.get(), p, line) > 0 ? 1 : 0;
}

int operate(sDEObject* relation, void* data)
{
    return lineByLineAndPoint(kClass, objectProc, relation, data, perpendicular);
}

// The point may not lie on the line, by construction or numerically.
int pointOffLine(const Class& c, const DEProcessConstructorInput* pci, const int* taken)
{
    if (taken[0] < 0 || taken[1] < 0)
        return 1;
    sDEObject* linePick = pci->input[taken[0]];
    sDEObject* pointPick = pci->input[taken[1]];
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (CONSTRUCTION_FAILS(c, mk != nullptr, "mk!=0"))
        return -1;
    if (DEProcessMessage(pointPick, de::id::is_incident_to, linePick) == 1)
        return 0;
    auto* point = kernelHandle<sMKPoint3>(DEDereference(pointPick));
    DESubline3Info info{};
    if (!point || DEProcessMessage(DEDereference(linePick), id::get_subline3_info, &info) < 0 || !info.line)
        return 0;
    return mk->IsPointOnLine3(point, info.line) == 0 ? 1 : 0;
}

constexpr Role kRoles[] = {
    {id::in_line, isLineLike, L"lpetlbp3_perpendicular_line_to_x_string", L"lpetlbp3_to_x_string"},
    {id::in_point, isPoint, L"lpetlbp3_perpendicular_line_by_x_string", L"lpetlbp3_by_x_string"}};
constexpr ObjectAndPoint kPicks{{kRoles, {}, Distinct::no, pointOffLine}, id::tool_disabled_unless_ctrl, true, alongInputLine};

constexpr Behaviour kBehaviour = objectAndPoint<kClass, kPicks>(operate);

} // namespace

bool registerLinePerpendicularToLineByPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour>(sizeof(ToolFlag));
}

} // namespace g3
