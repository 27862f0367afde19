// plane_perpendicular_to_line_by_point3: the plane through a point at a right angle to a line. A
// tool's prototype can be set to refuse picks made with Option held.
#include "constructions/construction.h"
#include "constructions/tool-flag.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::plane_perpendicular_to_line_by_point3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                       2,
                       L"plptlbp3_description_string",
                       false};
constexpr int flagKey = id::tool_disabled_if_ctrl;

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* plane = outputPlane(out, 0);
        return plane && l && p && mk.GetPlanePerpendicularToLineByPoint3(l, p, plane) >= 1 ? 1 : 0;
    });
}

// A later line-like pick takes the line's place; the point must be the only other pick.
int processConstructorInput(sDEObject* relation, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (toolFlagRefuses(kClass, relation, pci, flagKey))
        return 0;
    switch (pci->nInput) {
    case 0:
        pci->prompt = kClass.id;
        return 1;
    case 1: {
        sDEObject* pick = pickAt(pci, 0);
        if (isLineLike(pick))
            pci->prompt = promptOf(L"plptlbp3_plane_perpendicular_to_x_string");
        else if (isPoint(pick))
            pci->prompt = promptOf(L"plptlbp3_plane_perpendicular_by_x_string");
        else
            return 0;
        return 1;
    }
    case 2: {
        int line = 0, point = 0;
        if (!oneOfEach(pci, isLineLike, isPoint, line, point))
            return 0;
        pci->prompt = promptOf(line == 1 ? L"plptlbp3_to_x_string" : L"plptlbp3_by_x_string");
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

int planePerpendicularToLineByPoint3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPlanePerpendicularToLineByPoint3Class()
{
    return construction::registerClass(kClass, sizeof(ToolFlag), planePerpendicularToLineByPoint3MessageProc, baseProc);
}

} // namespace g3
