// line_by_two_planes3: the line where two planes meet, undefined for parallel planes. The output
// may be a line or a line piece.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{
    id::line_by_two_planes3, G3_SOURCE, id::out_line, 0, {{id::in_planes, 2, 0}}, 1, L"lbtpl3_description_string", false};

// A plane input, dereferenced; anything but a plane or plane piece counts as missing.
sDEObject* planeInput(sDEObject* relation, int index)
{
    sDEObject* plane = input(relation, id::in_planes, index);
    return DEIsA(plane, id::plane3) > 0 || DEIsA(plane, id::subplane3) > 0 ? plane : nullptr;
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* out = output(kClass, relation);
    if (DEIsA(out, id::line3) <= 0 && DEIsA(out, id::subline3) <= 0)
        return 0;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    sDEObject* planes[2] = {planeInput(relation, 0), planeInput(relation, 1)};
    bool defined = planes[0] && planes[1];
    DESubplane3Info info[2]{};
    for (int i = 0; i < 2 && defined; ++i)
        defined = DEProcessMessage(planes[i], id::get_subplane3_info, &info[i]) >= 0 && info[i].plane;
    sMKLine3* line = defined ? outputLine(out, 0) : nullptr;
    defined = line && mk->GetLineByTwoPlanes3(info[0].plane, info[1].plane, line) > 0;
    if (!setDefined(kClass, out, defined))
        return -1;
    return baseProc(relation, de::id::operate, data);
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* planes[2] = {input(relation, id::in_planes, 0), input(relation, id::in_planes, 1)};
    if (!planes[0] || !planes[1])
        return -1;
    if (x == planes[0] || x == planes[1])
        return 1;
    for (sDEObject* plane : planes)
        if (DEProcessMessage(plane, de::id::is_incident_to, x) == 1)
            return 1;
    if (DEIsA(x, id::line3) > 0) {
        std::vector<sDEObject*> common;
        if (de::getCommonObjects(planes[0], planes[1], common) < 0)
            return -1;
        if (contains(common, x))
            return 1;
    }
    return 0;
}

// What lies on both planes lies on their line; the planes themselves do not.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    sDEObject* planes[2] = {input(relation, id::in_planes, 0), input(relation, id::in_planes, 1)};
    if (!planes[0] || !planes[1])
        return -1;
    std::vector<sDEObject*> common;
    if (de::getCommonObjects(planes[0], planes[1], common) < 0)
        return -1;
    for (sDEObject* object : common)
        handTo(os, object);
    return 0;
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(kClass, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    if (pci->nInput < 0 || pci->nInput > 2)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (DEIsA(pickAt(pci, i), id::plane3) <= 0 || (i == 1 && pickAt(pci, 1) == pickAt(pci, 0)))
            return 0;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"lbtpl3_line_by_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"lbtpl3_and_x_string");
    return make(pci->owner, kClass.id, {{id::in_planes, {pci->input[0], pci->input[1]}}}, id::line3, kClass.outputAttribute,
                pci->created) == 1
        ? 2
        : -1;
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

int lineByTwoPlanes3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLineByTwoPlanes3Class()
{
    return construction::registerClass<lineByTwoPlanes3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
