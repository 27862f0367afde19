// plane_perpendicular_bisector_of_segment3: the plane through the middle of a segment (or a
// vector) at a right angle to it. The segment must be defined and its ends must differ.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::plane_perpendicular_bisector_of_segment3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_segment, 1, 0}},
                       1,
                       L"ppbos_description_string",
                       false};

// A defined segment whose ends differ, or a vector that is not zero.
bool segmentInfo(sDEObject* object, DESubline3Info& info)
{
    return de::getSubline3Info(object, &info) && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_VECTOR);
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubline3Info info{};
        if (!segmentInfo(input(relation, id::in_segment), info))
            return 0;
        sMKPlane3* plane = outputPlane(out, 1);
        TemporaryPoint3 first(&mk);
        TemporaryPoint3 second(&mk);
        TemporaryPoint3 middle(&mk);
        if (!plane || !first || !second || !middle)
            return 0;
        return mk.GetEndpointsOfSubline3(info.line, info.subset, first.get(), second.get()) > 0
                && mk.GetMiddleOfTwoPoints3(first.get(), second.get(), middle.get()) > 0
                && mk.GetPlanePerpendicularToLineByPoint3(info.line, middle.get(), plane) > 0
            ? 1
            : 0;
    });
}

// One pick completes it.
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
    DESubline3Info info{};
    if (pci->nInput != 1 || !segmentInfo(pickAt(pci, 0), info))
        return 0;
    pci->prompt = promptOf(L"ppbos_bisector_of_x_string");
    return complete(kClass, pci, {{id::in_segment, {pci->input[0]}}});
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int planePerpendicularBisectorOfSegment3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPlanePerpendicularBisectorOfSegment3Class()
{
    return construction::registerClass<planePerpendicularBisectorOfSegment3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
