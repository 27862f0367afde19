// vertex_of_subplane3: a corner of a polygon. The kernel counts corner numbers modulo the number
// of corners, so a polygon that loses corners keeps the vertex defined, and -1 names the last one.
#include "de/de-message-proc.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::vertex_of_subplane3, G3_SOURCE, id::in_subplane, id::subplane3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vosp3_description_string", 1, false};

int operate(sDEObject* relation, void* data)
{
    return sub_object::operate(kClass, baseProc, relation, data,
                               [](const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output) {
                                   sMKPoint3* point = pointOf(output);
                                   DESubplane3Info info{};
                                   return point && DEProcessMessage(support, id::get_subplane3_info, &info) >= 0
                                       && mk.GetSubplaneVertex3(info.plane, info.subset, rep.words[0], point) >= 1;
                               });
}

int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    PickStart start = startPick(kClass, relation, pv);
    if (!start.picking)
        return start.answer;
    Picking& p = *start.picking;
    DESubplane3Info info{};
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(p.support, id::get_subplane3_info, &info) >= 0, "status >= 0"))
        return -1;
    int corner = -1;
    int status = p.mk->PickSubplaneElement3(info.plane, info.subset, 1, &p.ray, &corner);
    return keepPick(kClass, *p.rep, status, p.ray, true, {{corner, -1}});
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    if (SUB_OBJECT_FAILS(kClass, xyzw != nullptr && relation != nullptr, "x != 0"))
        return -1;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    sDEObject* support = supportOf(kClass, relation);
    if (!support)
        return 0;
    DESubplane3Info info{};
    Rep* rep = repOf(kClass, relation);
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(support, id::get_subplane3_info, &info) >= 0, "status >= 0")
        || SUB_OBJECT_FAILS(kClass, rep != nullptr, "rep != 0"))
        return -1;
    TemporaryPoint3 point(mk);
    if (!placePoint(kClass, *mk, xyzw, point.get(), "status>=0"))
        return -1;
    int corner = -1;
    if (SUB_OBJECT_FAILS(kClass, mk->GetNearestSubplaneVertex3(info.plane, info.subset, point.get(), &corner) == 1,
                         "status >= 0"))
        return -1;
    rep->words[0] = corner;
    return 1;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (std::optional<int> answer = protocol(kClass, baseProc, relation, messageId, data))
        return *answer;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::set_position_from_pick_vector:
        return setPositionFromPickVector(relation, static_cast<const DEPickVector*>(data));
    case de::id::set_position_from_coordinates:
        return setPositionFromCoordinates(relation, static_cast<const double*>(data));
    case de::id::is_incident_to:
        return incidence(kClass, relation, static_cast<sDEObject*>(data), false, vertexSupportAnswer, true).value_or(0);
    case de::id::get_text_field:
        return getTextField(kClass, relation, data, L"vertex_of_subplane3", kClass.descriptionKey);
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerVertexOfSubplane3Class()
{
    return registerClass(kClass, de::messageProc<dispatch>, baseProc);
}

} // namespace g3
