// face_of_polynet3: a face of a polyhedral net as a polygon, kept by its number. Operating
// rewrites the output's plane and subset in place, with the kind and symbol the kernel gives.
#include "de/de-message-proc.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::face_of_polynet3, G3_SOURCE, id::in_polynet, id::polynet3, id::out_subplane, id::subplane3, 1,
                       PositionText::bare, L"fopn3_description_string", 1, false};

int operate(sDEObject* relation, void* data)
{
    return sub_object::operate(kClass, baseProc, relation, data,
                               [](const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output) {
                                   DESubplane3Info face{};
                                   DEPolynet3Info net{};
                                   if (DEProcessMessage(output, id::get_subplane3_info, &face) < 0
                                       || DEProcessMessage(support, id::get_polynet3_info, &net) < 0)
                                       return false;
                                   return mk.GetNetFace3(net.handle, rep.words[0], face.plane, face.subset, &face.type,
                                                         &face.symbol) >= 1
                                       && DEProcessMessage(output, id::set_subplane3_info, &face) >= 1;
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
    int status = p.mk->PickNetElement3(info.handle, 3, &p.ray, &element);
    return keepPick(kClass, *p.rep, status, p.ray, false, {{element.face, -1}});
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
    case de::id::is_incident_to:
        return incidence(kClass, relation, static_cast<sDEObject*>(data), true, partSupportAnswer, false).value_or(0);
    case de::id::get_text_field:
        return getTextField(kClass, relation, data, L"face_of_polynet3", kClass.descriptionKey);
    case de::id::get_constructor_flags:
        return partConstructorFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerFaceOfPolynet3Class()
{
    return registerClass(kClass, de::messageProc<dispatch>, baseProc);
}

} // namespace g3
