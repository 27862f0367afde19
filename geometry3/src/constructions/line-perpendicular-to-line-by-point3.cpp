// line_perpendicular_to_line_by_point3: the line through a point that meets a line at a right
// angle, through the foot of the perpendicular; undefined while the point lies on the line. A
// tool's prototype can be set to take picks only with Option held.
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

constexpr Class kClass{id::line_perpendicular_to_line_by_point3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                       2,
                       L"lpetlbp3_description_string",
                       false};
constexpr int flagKey = id::tool_disabled_unless_ctrl;

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKLine3* line = outputLine(out, 1);
        if (!line || !l || !p)
            return 0;
        TemporaryPlane3 h(&mk);
        if (!h || mk.GetPlanePerpendicularToLineByPoint3(l, p, h.get()) < 1)
            return 0;
        TemporaryPoint3 foot(&mk);
        if (!foot || mk.GetPointByLineAndPlane3(h.get(), l, foot.get()) < 1)
            return 0;
        return mk.GetLineByTwoPoints3(foot.get(), p, line) > 0 ? 1 : 0;
    });
}

// The point may not lie on the line, by construction or numerically.
bool pointOffLine(const DEMathKernel& mk, sDEObject* pointPick, sDEObject* linePick)
{
    if (DEProcessMessage(pointPick, de::id::is_incident_to, linePick) == 1)
        return false;
    auto* point = kernelHandle<sMKPoint3>(DEDereference(pointPick));
    DESubline3Info info{};
    if (!point || DEProcessMessage(DEDereference(linePick), id::get_subline3_info, &info) < 0 || !info.line)
        return false;
    return mk.IsPointOnLine3(point, info.line) == 0;
}

int processConstructorInput(sDEObject* relation, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (toolFlagRefuses(kClass, relation, pci, flagKey))
        return 0;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (CONSTRUCTION_FAILS(kClass, mk != nullptr, "mk!=0"))
        return -1;
    switch (pci->nInput) {
    case 1: {
        sDEObject* pick = pickAt(pci, 0);
        if (isPoint(pick))
            pci->prompt = promptOf(L"lpetlbp3_perpendicular_line_by_x_string");
        else if (isLineLike(pick))
            pci->prompt = promptOf(L"lpetlbp3_perpendicular_line_to_x_string");
        else
            return 0;
        return 1;
    }
    case 2: {
        int point = 0, line = 0;
        if (!oneOfEach(pci, isPoint, isLineLike, point, line) || !pointOffLine(*mk, pci->input[point], pci->input[line]))
            return 0;
        pci->prompt = promptOf(point == 1 ? L"lpetlbp3_by_x_string" : L"lpetlbp3_to_x_string");
        return complete(kClass, pci, {{id::in_line, {pci->input[line]}}, {id::in_point, {pci->input[point]}}});
    }
    default:
        return 0;
    }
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

int linePerpendicularToLineByPoint3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLinePerpendicularToLineByPoint3Class()
{
    return construction::registerClass(kClass, sizeof(ToolFlag), linePerpendicularToLineByPoint3MessageProc, baseProc);
}

} // namespace g3
