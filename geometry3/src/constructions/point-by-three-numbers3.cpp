// point_by_three_numbers3: the point whose coordinates are three reals, undefined while any of
// them is in error.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::point_by_three_numbers3,
                       G3_SOURCE,
                       id::out_point,
                       id::point3,
                       {{id::in_coords, 3, 0}},
                       1,
                       L"pbtn3_description_string",
                       false};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKReal* xyz[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!(xyz[i] = soundNumber(input(relation, id::in_coords, i, de::id::real))))
                return 0;
        auto* point = kernelHandle<sMKPoint3>(out);
        return point && mk.SetPointAffineCoordinates3(xyz[0], xyz[1], xyz[2], point) >= 0 ? 1 : 0;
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
    if (pci->nInput < 0 || pci->nInput > 3)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (DEIsA(pickAt(pci, i), de::id::real) <= 0)
            return 0;
    static constexpr const wchar_t* prompts[] = {L"pbtn3_point_with_first_coord_x_string", L"pbtn3_second_coord_x_string",
                                                 L"pbtn3_third_coord_x_string"};
    pci->prompt = promptOf(prompts[pci->nInput - 1]);
    if (pci->nInput < 3)
        return 1;
    return complete(kClass, pci, {{id::in_coords, {pci->input[0], pci->input[1], pci->input[2]}}});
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

int pointByThreeNumbers3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPointByThreeNumbers3Class()
{
    return construction::registerClass<pointByThreeNumbers3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
