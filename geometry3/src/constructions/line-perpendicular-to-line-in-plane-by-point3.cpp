// line_perpendicular_to_line_in_plane_by_point3: within a plane, the line through a point of the
// plane at a right angle to a line of the plane; undefined once the point or the line leaves the
// plane. A tool's prototype can be set to take its first two picks only with Option held.
#include "constructions/construction.h"
#include "constructions/tool-flag.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::line_perpendicular_to_line_in_plane_by_point3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_line, 1, 0}, {id::in_plane, 1, 0}, {id::in_point, 1, id::point3}},
                       3,
                       L"lptlipbp3_description_string",
                       false};
constexpr int flagKey = id::tool_disabled_unless_ctrl;

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* e = de::getMKPlane3(input(relation, id::in_plane));
        sMKLine3* line = nullptr;
        if (!l || !p || !e || DEProcessMessage(out, de::id::get_kernel_handle, &line) < 1 || !line)
            return 0;
        if (mk.IsPointOnPlane3(p, e) <= 0 || mk.IsLineOnPlane3(l, e) < 1)
            return 0;
        TemporaryPoint3 direction(&mk);
        if (CONSTRUCTION_FAILS(kClass, direction.get() != nullptr, "iPoint != 0"))
            return -1;
        return mk.GetPolarPointAtInfinityOnPlane3(e, l, direction.get()) >= 1
                && mk.GetLineByTwoPoints3(p, direction.get(), line) >= 1
            ? 1
            : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* plane = input(relation, id::in_plane);
    if (!plane)
        return -1;
    if (x == plane)
        return 1;
    int answer = DEProcessMessage(plane, de::id::is_incident_to, x);
    return answer < 0 ? -1 : answer == 1 ? 1 : 0;
}

sMKPlane3* planeOfPick(sDEObject* planePick)
{
    DESubplane3Info info{};
    return DEProcessMessage(DEDereference(planePick), id::get_subplane3_info, &info) >= 0 ? info.plane : nullptr;
}

bool pointOnPlane(const DEMathKernel& mk, sDEObject* pointPick, sDEObject* planePick)
{
    if (DEProcessMessage(pointPick, de::id::is_incident_to, planePick) == 1)
        return true;
    auto* point = kernelHandle<sMKPoint3>(DEDereference(pointPick));
    sMKPlane3* plane = planeOfPick(planePick);
    return point && plane && mk.IsPointOnPlane3(point, plane) >= 1;
}

bool lineOnPlane(const DEMathKernel& mk, sDEObject* linePick, sDEObject* planePick)
{
    if (DEProcessMessage(linePick, de::id::is_incident_to, planePick) == 1)
        return true;
    DESubline3Info info{};
    sMKPlane3* plane = planeOfPick(planePick);
    return DEProcessMessage(DEDereference(linePick), id::get_subline3_info, &info) >= 0 && info.line && plane
        && mk.IsLineOnPlane3(info.line, plane) >= 1;
}

int processConstructorInput(sDEObject* relation, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (pci->nInput <= 2 && toolFlagRefuses(kClass, relation, pci, flagKey))
        return 0;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (CONSTRUCTION_FAILS(kClass, mk != nullptr, "mk!=0"))
        return -1;
    if (pci->nInput < 0 || pci->nInput > 3)
        return 0;
    int point = -1, line = -1, plane = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (point < 0 && isPoint(pick))
            point = i;
        else if (line < 0 && isLineLike(pick))
            line = i;
        else if (plane < 0 && isPlaneLike(pick))
            plane = i;
        else
            return 0;
        if (point >= 0 && plane >= 0 && !pointOnPlane(*mk, pci->input[point], pci->input[plane]))
            return 0;
        if (line >= 0 && plane >= 0 && !lineOnPlane(*mk, pci->input[line], pci->input[plane]))
            return 0;
    }
    const int last = pci->nInput - 1;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(last == point ? L"lptlipbp3_perpendicular_line_by_x_string"
                                   : last == line ? L"lptlipbp3_perpendicular_line_to_x_string"
                                                  : L"lptlipbp3_perpendicular_line_in_x_string");
        return 1;
    }
    pci->prompt = promptOf(last == point  ? L"lptlipbp3_by_x_string"
                               : last == line ? L"lptlipbp3_to_x_string"
                                              : L"lptlipbp3_in_x_string");
    if (pci->nInput == 2)
        return 1;
    return complete(kClass, pci,
                    {{id::in_line, {pci->input[line]}}, {id::in_plane, {pci->input[plane]}}, {id::in_point, {pci->input[point]}}});
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::create_rep:
        return kind::answer(createToolFlag(kClass, relation), baseProc, relation, messageId, data);
    case de::id::parse_element:
        return kind::answer(parseToolFlag(kClass, relation, data, flagKey), baseProc, relation, messageId, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::get_translation_roots:
        return getTranslationRoots(kClass, relation, data, {{id::in_point, 0, id::point3}}, true);
    case de::id::stream_incident_objects:
        return streamInputs(kClass, relation, data, {{id::in_point, 0, id::point3}});
    case de::id::process_constructor_input:
        return processConstructorInput(relation, data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    case de::id::query_translation_constraint:
        return alongInputLine(relation, data);
    default:
        return baseProc(relation, messageId, data);
    }
}

int linePerpendicularToLineInPlaneByPoint3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLinePerpendicularToLineInPlaneByPoint3Class()
{
    return construction::registerClass<linePerpendicularToLineInPlaneByPoint3MessageProc>(kClass, sizeof(ToolFlag), baseProc);
}

} // namespace g3
