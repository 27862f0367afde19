// cone_by_conic_and_point3: the cone on a closed conic with a given apex. Its drawing frame runs
// from the apex to the base conic's centre and keeps the base plane; a base that stops being
// closed leaves the cone undefined.
#include "constructions/conics.h"
#include "constructions/spheres.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::cone_by_conic_and_point3,
                       G3_SOURCE,
                       id::out_quadric,
                       id::quadric3,
                       {{id::in_conic, 1, 0}, {id::in_point, 1, 0}},
                       2,
                       L"cbcap3_description_string",
                       false};

constexpr Element kConic{id::in_conic, 0, id::conic3};
constexpr Element kApex{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* conic = input(relation, kConic.attribute, 0, kConic.classId);
        sDEObject* apexObject = input(relation, kApex.attribute, 0, kApex.classId);
        DEQuadric3Info info{};
        if (!conic || !apexObject || !readQuadric(out, 0, info))
            return 0;
        std::optional<DEConic3Info> base = closedBaseConic(conic);
        sMKPoint3* apex = nullptr;
        if (!base || DEProcessMessage(apexObject, de::id::get_kernel_handle, &apex) < 0)
            return 0;
        // The vertex holds the base's centre only until the axis is drawn to it.
        if (mk.GetConeByConicAndPoint3(base->conic, apex, info.quadric) <= 0
            || mk.GetCenterOfConic3(base->conic, info.vertex) <= 0
            || mk.GetSegmentByTwoPoints3(apex, info.vertex, info.axis, info.subset) <= 0
            || mk.CopyPlane3(base->plane, info.plane) < 0 || mk.CopyPoint3(apex, info.vertex) < 0)
            return 0;
        info.type = DE_QUADRIC_CONE;
        DEProcessMessage(out, id::set_quadric3_info, &info);
        return 1;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    sDEObject* other = equivalentRelation(static_cast<sDEObject*>(data), kClass.id);
    if (!other)
        return 0;
    for (const Element& e : {kConic, kApex})
        if (int same = sameInput(relation, other, e); same != 1)
            return same;
    return 1;
}

// The apex, then whatever moves the base conic.
int getTranslationRoots(sDEObject* relation, void* data)
{
    auto* ftr = static_cast<DEFreeTranslateRoots*>(data);
    if (CONSTRUCTION_FAILS(kClass, ftr != nullptr, "ftr != 0"))
        return -1;
    sDEObject* apex = input(relation, kApex.attribute, 0, kApex.classId);
    if (!apex)
        return -1;
    handTo(ftr->roots, apex);
    return baseConicRoots(relation, data);
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    if (streamInputs(kClass, relation, data, {kApex}) < 0)
        return -1;
    return streamBaseConic(kClass, relation, data);
}

// One apex and one closed conic, in either order.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    if (CONSTRUCTION_FAILS(kClass, DEGetMathKernelInstance() != nullptr, "mk!=0"))
        return -1;
    if (pci->nInput > 2)
        return 0;
    int apex = -1;
    int conic = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (apex < 0 && isPoint(pick)) {
            apex = i;
            continue;
        }
        if (conic >= 0 || DEIsA(pick, id::conic3) <= 0)
            return 0;
        DEConic3Info info{};
        const int r = DEProcessMessage(pick, id::get_conic3_info, &info);
        if (CONSTRUCTION_FAILS(kClass, r >= 0, "r >= 0"))
            return -1;
        if (!isClosedConicType(info.type))
            return 0;
        conic = i;
    }
    const int latest = pci->nInput - 1;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(apex == 0 ? L"cbcap3_cone_with_vertex_x_string" : L"cbcap3_cone_by_x_string");
        return 1;
    }
    pci->prompt = promptOf(latest == apex ? L"cbcap3_with_vertex_x_string" : L"cbcap3_by_x_string");
    return complete(kClass, pci, {{id::in_conic, {pci->input[conic]}}, {id::in_point, {pci->input[apex]}}});
}

Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_translation_roots:
        return {true, getTranslationRoots(relation, data)};
    default:
        return {false, 0};
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = processConstructorInput,
                               .own = own};

} // namespace

bool registerConeByConicAndPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
