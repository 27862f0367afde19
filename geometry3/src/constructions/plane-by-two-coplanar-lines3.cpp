// plane_by_two_coplanar_lines3: the plane that holds two lines, undefined while they do not lie in
// one plane (the picks are not tested for it). The inputs must be defined.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::plane_by_two_coplanar_lines3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_lines, 2, 0}},
                       1,
                       L"plbtcl3_description_string",
                       false};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* a = de::getMKLine3(input(relation, id::in_lines, 0));
        sMKLine3* b = de::getMKLine3(input(relation, id::in_lines, 1));
        sMKPlane3* plane = outputPlane(out, 0);
        return plane && a && b && mk.GetPlaneByTwoCoplanarLines3(a, b, plane) > 0 ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0)
        return 0;
    sDEObject* plane = input(relation, id::out_plane);
    std::vector<sDEObject*> common;
    if (!plane || de::getCommonObjects(plane, x, common) < 0)
        return -1;
    sDEObject* a = input(relation, id::in_lines, 0);
    sDEObject* b = input(relation, id::in_lines, 1);
    if (!a || !b)
        return -1;
    return contains(common, a) && contains(common, b) ? 1 : 0;
}

// Both lines, and what lies on each.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    if (streamInputs(kClass, relation, data, {{id::in_lines, 0, 0}, {id::in_lines, 1, 0}}) < 0)
        return -1;
    for (int i = 0; i < 2; ++i)
        if (DEProcessMessage(input(relation, id::in_lines, i), de::id::stream_incident_objects, data) < 0)
            return -1;
    return 0;
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    switch (pci->nInput) {
    case 0:
        pci->prompt = kClass.id;
        return 1;
    case 1:
        if (!isLineLike(pickAt(pci, 0)))
            return 0;
        pci->prompt = promptOf(L"plbtcl3_plane_containing_x_string");
        return 1;
    case 2:
        if (!isLineLike(pickAt(pci, 0)) || !isLineLike(pickAt(pci, 1)) || pickAt(pci, 0) == pickAt(pci, 1))
            return 0;
        pci->prompt = promptOf(L"plbtcl3_and_x_string");
        return complete(kClass, pci, {{id::in_lines, {pci->input[0], pci->input[1]}}});
    default:
        return 0;
    }
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::stream_incident_objects:
        return streamIncidentObjects(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int planeByTwoCoplanarLines3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPlaneByTwoCoplanarLines3Class()
{
    return construction::registerClass<planeByTwoCoplanarLines3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
