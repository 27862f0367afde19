// line_perpendicular_to_plane_by_point3: the line through a point along a plane's normal. A
// tool's prototype can be set to refuse picks made with Option held.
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

constexpr Class kClass{id::line_perpendicular_to_plane_by_point3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_plane, 1, 0}, {id::in_point, 1, id::point3}},
                       2,
                       L"lptpbp3_description_string",
                       false};
constexpr int flagKey = id::tool_disabled_if_ctrl;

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
        if (isPlaneKind(pick))
            pci->prompt = promptOf(L"lptpbp3_perpendicular_to_x_string");
        else if (isPoint(pick))
            pci->prompt = promptOf(L"lptpbp3_perpendicular_by_x_string");
        else
            return 0;
        return 1;
    }
    case 2: {
        int plane = 0, point = 0;
        if (!oneOfEach(pci, isPlaneKind, isPoint, plane, point))
            return 0;
        pci->prompt = promptOf(plane == 1 ? L"lptpbp3_to_x_string" : L"lptpbp3_by_x_string");
        return complete(kClass, pci, {{id::in_plane, {pci->input[plane]}}, {id::in_point, {pci->input[point]}}});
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
        return withinInputPlane(relation, data);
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
    return construction::registerClass(kClass, sizeof(ToolFlag), linePerpendicularToPlaneByPoint3MessageProc, baseProc);
}

} // namespace g3
