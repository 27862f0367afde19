// point_by_line_and_plane3: where a line-like object crosses a plane-like one. The crossing counts
// only on the drawn parts of both, so a segment that stops short of the plane leaves the point
// computed but undefined.
#include "constructions/construction.h"
#include "constructions/subset-test.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::point_by_line_and_plane3,
                       G3_SOURCE,
                       id::out_point,
                       id::point3,
                       {{id::in_line, 1, 0}, {id::in_plane, 1, 0}},
                       2,
                       L"pbxx3_description_string",
                       false};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubline3Info line{};
        DESubplane3Info plane{};
        auto* point = kernelHandle<sMKPoint3>(out);
        if (!point || !de::getSubline3Info(input(relation, id::in_line), &line)
            || !de::getSubplane3Info(input(relation, id::in_plane), &plane)
            || mk.GetPointByLineAndPlane3(plane.plane, line.line, point) < 1)
            return 0;
        TemporaryPlaneParameter3 parameter(&mk);
        return inLineSubset(mk, point, line) && inPlaneSubset(mk, point, plane, parameter.get()) ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* line = input(relation, id::in_line);
    sDEObject* plane = input(relation, id::in_plane);
    if (!line || !plane)
        return -1;
    if (x == line || x == plane)
        return 1;
    for (sDEObject* in : {line, plane})
        if (int answer = DEProcessMessage(in, de::id::is_incident_to, x); answer != 0)
            return answer;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(x, id::point3) > 0 && DEIsA(other, kClass.id) > 0)
        return DELookupAttributeElement(other, id::in_line, 0, 0, 0) == line
                && DELookupAttributeElement(other, id::in_plane, 0, 0, 0) == plane
            ? 1
            : 0;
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
    int line = -1, plane = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (line < 0 && isLineLike(pick))
            line = i;
        else if (plane < 0 && isPlaneLike(pick))
            plane = i;
        else
            return 0;
    }
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"pblp3_intersection_of_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"pblp3_with_x_string");
    return complete(kClass, pci, {{id::in_line, {pci->input[line]}}, {id::in_plane, {pci->input[plane]}}});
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
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int pointByLineAndPlane3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPointByLineAndPlane3Class()
{
    return construction::registerClass<pointByLineAndPlane3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
