// edge_of_polynet3: an edge of a polyhedral net as a segment, kept as the kernel's net element
// names it (a face and an edge of that face). Operating rewrites the output's line and subset in
// place, so what is built on the segment moves with the net.
#include "de/de-message-proc.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::edge_of_polynet3, G3_SOURCE, id::in_polynet, id::polynet3, id::out_subline, id::subline3, 2,
                       PositionText::pair, L"eopn3_description_string", 2, false};

int operate(sDEObject* relation, void* data)
{
    return sub_object::operate(kClass, baseProc, relation, data,
                               [](const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output) {
                                   DESubline3Info out{};
                                   DEPolynet3Info net{};
                                   if (DEProcessMessage(output, id::get_subline3_info, &out) < 0
                                       || DEProcessMessage(support, id::get_polynet3_info, &net) < 0)
                                       return false;
                                   TemporaryPoint3 a(&mk);
                                   TemporaryPoint3 b(&mk);
                                   const int face = rep.words[0];
                                   const int edge = rep.words[1];
                                   return a.get() && b.get() && mk.GetNetEdge3(net.handle, face, edge, out.line, out.subset) >= 1
                                       && mk.GetNetEdgeVertices3(net.handle, face, edge, a.get(), b.get()) >= 1
                                       && setSegment(output, a.get(), b.get()) >= 1;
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
    int status = p.mk->PickNetElement3(info.handle, 2, &p.ray, &element);
    return keepPick(kClass, *p.rep, status, p.ray, false, {{element.face, element.element}});
}

int nearest(const DEMathKernel& mk, sDEObject* support, const sMKPoint3* a, const sMKPoint3* b, Rep& found)
{
    DEPolynet3Info info{};
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(support, id::get_polynet3_info, &info) >= 0, "status >= 0"))
        return kInfoFailed;
    sMKNetElement element{-1, -1};
    int status = mk.GetNearestNetEdge3(info.handle, a, b, &element);
    found = {{element.face, element.element}};
    return status;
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
        return edgeFromCoordinates(kClass, relation, static_cast<const double*>(data), "x!=0", "status>0", nearest);
    case de::id::is_incident_to:
        return incidence(kClass, relation, static_cast<sDEObject*>(data), true, partSupportAnswer, false).value_or(0);
    case de::id::get_text_field:
        return getTextField(kClass, relation, data, L"edge_of_polynet3", kClass.descriptionKey);
    case de::id::get_constructor_flags:
        return partConstructorFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

} // namespace

bool registerEdgeOfPolynet3Class()
{
    return registerClass(kClass, de::messageProc<dispatch>, baseProc);
}

} // namespace g3
