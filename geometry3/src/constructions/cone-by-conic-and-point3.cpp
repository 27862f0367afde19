// cone_by_conic_and_point3: the cone on a closed conic with a given apex. Its drawing frame runs
// from the apex to the base conic's centre and keeps the base plane; a base that stops being
// closed leaves the cone undefined.
#include "constructions/conics.h"
#include "constructions/spheres.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::cone_by_conic_and_point3, G3_SOURCE, {id::out_quadric, id::quadric3},
                                     {{id::in_conic, 1, 0}, {id::in_point, 1, 0}}, L"cbcap3_description_string");

constexpr Element kConic{id::in_conic, 0, id::conic3};
constexpr Element kApex{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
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

constexpr Element kSame[] = {kConic, kApex};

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

bool isConic(sDEObject* pick)
{
    return DEIsA(pick, id::conic3) > 0;
}

// The base conic closed.
int closedBase(const Class& c, const DEProcessConstructorInput* pci, const int* taken)
{
    if (CONSTRUCTION_FAILS(c, DEGetMathKernelInstance() != nullptr, "mk!=0"))
        return -1;
    if (taken[1] < 0)
        return 1;
    DEConic3Info info{};
    const int r = DEProcessMessage(pickAt(pci, taken[1]), id::get_conic3_info, &info);
    if (CONSTRUCTION_FAILS(c, r >= 0, "r >= 0"))
        return -1;
    return isClosedConicType(info.type) ? 1 : 0;
}

// One apex and one closed conic, in either order.
constexpr Role kRoles[] = {{id::in_point, isPoint, L"cbcap3_cone_with_vertex_x_string", L"cbcap3_with_vertex_x_string"},
                           {id::in_conic, isConic, L"cbcap3_cone_by_x_string", L"cbcap3_by_x_string"}};
constexpr Picks kPicks{kRoles, {}, Distinct::no, closedBase};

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
                               .isIncidentTo = sameConstructionAs<kClass, kSame>,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>,
                               .own = own};

} // namespace

bool registerConeByConicAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
