// plane_of_subplane3: the whole plane that carries a plane piece, made when a pick on the piece
// stands for its plane.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::plane_of_subplane3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_subplane, 1, id::subplane3}},
                       1,
                       L"posp3_description_string",
                       true};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* subplane = input(relation, id::in_subplane, 0, id::subplane3);
        auto* plane = kernelHandle<sMKPlane3>(out);
        DESubplane3Info info{};
        if (!subplane || !plane || DEProcessMessage(subplane, id::get_subplane3_info, &info) < 0 || !info.plane)
            return 0;
        return mk.CopyPlane3(info.plane, plane) >= 0 ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0)
        return 0;
    sDEObject* subplane = input(relation, id::in_subplane);
    if (!subplane)
        return -1;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(other, kClass.id) > 0 && input(other, id::in_subplane) == subplane)
        return 1;
    sDEObject* plane = input(relation, id::out_plane);
    std::vector<sDEObject*> common;
    if (!plane || de::getCommonObjects(plane, x, common) < 0)
        return -1;
    return contains(common, subplane) ? 1 : 0;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    sDEObject* subplane = input(relation, id::in_subplane, 0, id::subplane3);
    if (!subplane)
        return -1;
    handTo(os, subplane);
    return DEProcessMessage(subplane, de::id::stream_incident_objects, os) >= 0 ? 0 : -1;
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
    default:
        return baseProc(relation, messageId, data);
    }
}

int planeOfSubplane3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPlaneOfSubplane3Class()
{
    return construction::registerClass(kClass, 0, planeOfSubplane3MessageProc, baseProc);
}

} // namespace g3
