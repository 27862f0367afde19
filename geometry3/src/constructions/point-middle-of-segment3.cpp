// point_middle_of_segment3: the middle of a segment or a vector. The input is asked directly, not
// through its defined bit; a segment or vector that has shrunk to a point has that point as its
// middle, and an input that is no longer a segment or vector leaves the middle undefined.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::point_middle_of_segment3,
                       G3_SOURCE,
                       id::out_point,
                       id::point3,
                       {{id::in_subline, 1, 0}},
                       1,
                       L"pmos3_description_string",
                       false};

bool middle(const DEMathKernel& mk, sDEObject* in, sMKPoint3* point)
{
    DESubline3Info info{};
    if (DEProcessMessage(in, id::get_subline3_info, &info) <= 0)
        return false;
    switch (info.type) {
    case DE_SUBLINE_POINT:
        return info.nVertices > 0 && mk.CopyPoint3(info.vertices[0], point) >= 0;
    case DE_SUBLINE_SEGMENT:
    case DE_SUBLINE_VECTOR:
        return mk.GetIsobarycenterOfSubline3(info.line, info.subset, point) >= 1;
    case DE_SUBLINE_NULL_VECTOR: {
        DEVector3Info vector{};
        return DEProcessMessage(in, id::get_vector3_info, &vector) > 0 && mk.CopyPoint3(vector.pt, point) >= 0;
    }
    default:
        return false;
    }
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* in = input(relation, id::in_subline);
        auto* point = kernelHandle<sMKPoint3>(out);
        return in && point && middle(mk, in, point) ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* in = input(relation, id::in_subline);
    if (!in)
        return -1;
    if (x == in)
        return 1;
    if (int answer = DEProcessMessage(in, de::id::is_incident_to, x); answer != 0)
        return answer;
    sDEObject* other = DEGetControllingRelation(x);
    return DEIsA(x, id::point3) > 0 && DEIsA(other, kClass.id) > 0 && input(other, id::in_subline) == in ? 1 : 0;
}

// A segment or a vector of some length: the middle of anything else means nothing.
bool hasLength(sDEObject* pick)
{
    DESubline3Info info{};
    return de::getSubline3Info(pick, &info) && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_VECTOR);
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
    if (pci->nInput != 1 || !hasLength(pickAt(pci, 0)))
        return 0;
    pci->prompt = promptOf(L"pmos3_middle_of_x_string");
    return complete(kClass, pci, {{id::in_subline, {pci->input[0]}}});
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

int pointMiddleOfSegment3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPointMiddleOfSegment3Class()
{
    return construction::registerClass<pointMiddleOfSegment3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
