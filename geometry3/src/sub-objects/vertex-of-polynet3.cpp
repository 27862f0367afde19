// vertex_of_polynet3: a vertex of a polyhedral net, kept as the kernel's net element names it (a
// face and a vertex of that face).
#include "de/de-message-proc.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::vertex_of_polynet3, G3_SOURCE, id::in_polynet, id::polynet3, id::out_point, id::point3, 2,
                       PositionText::pair, L"vop3_description_string", 2, false};

int operate(sDEObject* relation, void* data)
{
    return sub_object::operate(kClass, baseProc, relation, data,
                               [](const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output) {
                                   sMKPoint3* point = pointOf(output);
                                   DEPolynet3Info info{};
                                   return point && DEProcessMessage(support, id::get_polynet3_info, &info) >= 0
                                       && mk.GetNetVertex3(info.handle, rep.words[0], rep.words[1], point) >= 1;
                               });
}

int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    PickStart start = startPick(kClass, relation, pv);
    if (!start.picking)
        return start.answer;
    Picking& p = *start.picking;
    DEPolynet3Info info{};
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(p.support, id::get_polynet3_info, &info) >= 0, "status >= 0"))
        return -1;
    sMKNetElement element{-1, -1};
    int status = p.mk->PickNetElement3(info.handle, 1, &p.ray, &element);
    return keepPick(kClass, *p.rep, status, p.ray, true, {{element.face, element.element}});
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    if (SUB_OBJECT_FAILS(kClass, xyzw != nullptr, "x != 0"))
        return -1;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    sDEObject* support = supportOf(kClass, relation);
    if (!support)
        return 0;
    DEPolynet3Info info{};
    if (!de::getPolynet3Info(support, &info))
        return 0;
    Rep* rep = repOf(kClass, relation);
    if (SUB_OBJECT_FAILS(kClass, rep != nullptr, "rep != 0"))
        return -1;
    TemporaryPoint3 point(mk);
    if (!placePoint(kClass, *mk, xyzw, point.get(), "status >= 0"))
        return -1;
    sMKNetElement element{-1, -1};
    int status = mk->GetNearestNetVertex3(info.handle, point.get(), &element);
    if (SUB_OBJECT_FAILS(kClass, status >= 0, "status >= 0"))
        return -1;
    if (status > 0) {
        rep->words[0] = element.face;
        rep->words[1] = element.element;
    }
    return status > 0 ? 1 : 0;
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
        return getTextField(kClass, relation, data, L"vertex_of_polynet3", kClass.descriptionKey);
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerVertexOfPolynet3Class()
{
    return registerClass(kClass, de::messageProc<dispatch>, baseProc);
}

} // namespace g3
