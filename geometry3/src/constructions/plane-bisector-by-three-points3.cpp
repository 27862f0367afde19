// plane_bisector_by_three_points3: the plane that bisects the angle at the second of three points.
// The points' kernel values are read whatever their defined state. Only the vertex lies on it.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::plane_bisector_by_three_points3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_points, 3, 0}},
                       1,
                       L"pbbtp3_description_string",
                       false};

constexpr Element kPoints[] = {
    {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}, {id::in_points, 2, id::point3}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!(p[i] = kernelHandle<sMKPoint3>(input(relation, id::in_points, i, id::point3))))
                return 0;
        auto* plane = kernelHandle<sMKPlane3>(out);
        return plane && mk.GetBisectorPlaneByThreePoints3(p[0], p[1], p[2], plane) > 0 ? 1 : 0;
    });
}

// Only the same bisector, of the same points in the same order, is known to be this plane.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0)
        return 0;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(other, kClass.id) <= 0)
        return 0;
    bool same = true;
    for (int i = 0; i < 3; ++i) {
        sDEObject* mine = input(relation, id::in_points, i);
        sDEObject* theirs = input(other, id::in_points, i);
        if (!mine || !theirs)
            return -1;
        same = same && mine == theirs;
    }
    return same ? 1 : 0;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    if (sDEObject* vertex = input(relation, id::in_points, 1, id::point3))
        handTo(os, vertex);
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
    if (pci->nInput < 0 || pci->nInput > 3)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !differsFromEarlierPicks(pci, i))
            return 0;
    switch (pci->nInput) {
    case 1:
        pci->prompt = promptOf(L"pbbtp3_plane_by_x_string");
        return 1;
    case 2:
        pci->prompt = promptOf(L"pbbtp3_by_x_string");
        return 1;
    default:
        pci->prompt = promptOf(L"pbbtp3_and_by_x_string");
        return complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}}});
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
    case de::id::get_translation_roots:
        return getTranslationRoots(kClass, relation, data, {kPoints[0], kPoints[1], kPoints[2]}, false);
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

int planeBisectorByThreePoints3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPlaneBisectorByThreePoints3Class()
{
    return construction::registerClass(kClass, 0, planeBisectorByThreePoints3MessageProc, baseProc);
}

} // namespace g3
