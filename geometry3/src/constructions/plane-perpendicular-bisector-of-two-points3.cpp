// plane_perpendicular_bisector_of_two_points3: the plane of the points at equal distance from two
// points, undefined while they are at one place.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::plane_perpendicular_bisector_of_two_points3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_points, 2, 0}},
                       1,
                       L"ppbotp_description_string",
                       false};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* a = input(relation, id::in_points, 0, id::point3);
        sDEObject* b = input(relation, id::in_points, 1, id::point3);
        if (!a || !b)
            return 0;
        auto* plane = kernelHandle<sMKPlane3>(out);
        auto* pa = kernelHandle<sMKPoint3>(a);
        auto* pb = kernelHandle<sMKPoint3>(b);
        if (!plane || !pa || !pb)
            return 0;
        TemporaryPoint3 middle(&mk);
        if (CONSTRUCTION_FAILS(kClass, middle.get() != nullptr, "midp!=0"))
            return -1;
        TemporaryLine3 line(&mk);
        if (CONSTRUCTION_FAILS(kClass, line.get() != nullptr, "l!=0"))
            return -1;
        return mk.GetMiddleOfTwoPoints3(pa, pb, middle.get()) > 0 && mk.GetLineByTwoPoints3(pa, pb, line.get()) > 0
                && mk.GetPlanePerpendicularToLineByPoint3(line.get(), middle.get(), plane) > 0
            ? 1
            : 0;
    });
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
    if (pci->nInput < 0 || pci->nInput > 2)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !differsFromEarlierPicks(pci, i))
            return 0;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"ppbotp_bisector_of_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"ppbotp_and_of_x_string");
    return complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1]}}});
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

int planePerpendicularBisectorOfTwoPoints3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPlanePerpendicularBisectorOfTwoPoints3Class()
{
    return construction::registerClass<planePerpendicularBisectorOfTwoPoints3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
