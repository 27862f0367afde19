// conic_by_five_coplanar_points3: the conic through five coplanar points, built in a plane of the
// owner that holds them all when there is one. The tool refuses a pick that leaves the plane of
// the earlier ones.
#include "constructions/conics.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::conic_by_five_coplanar_points3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_points, 5, 0}}, L"cbfcp3_description_string");

constexpr auto kPoints = elementsOf<5>(id::in_points, id::point3);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        return conicOfFive<sMKPoint3>(mk, relation, out, id::in_points, id::point3, mk.GetConicByFiveCoplanarPoints3,
                                      mk.GetConicByFiveCoplanarPointsSP3);
    });
}

// A plane or a conic holds the output when it holds the five points by construction.
int holdsConics(sDEObject* x)
{
    return DEIsA(x, id::plane3) > 0 || DEIsA(x, id::conic3) > 0 ? 1 : 0;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    const int handed = streamInputs(kClass, relation, data, kPoints);
    return handed < 0 ? handed : 1;
}

// The picks so far span at most a plane.
int coplanarPicks(const DEProcessConstructorInput* pci)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk || CONSTRUCTION_FAILS(kClass, pci->nInput <= 5, "pci->nInput <= 5"))
        return -1;
    const sMKPoint3* handles[5] = {};
    for (int i = 0; i < pci->nInput; ++i)
        if (DEProcessMessage(pci->input[i], de::id::get_kernel_handle, &handles[i]) < 0)
            return -1;
    return mk->GetPointSystemRank3(pci->nInput, handles) > 3 ? 0 : 1;
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)) || !differsFromEarlierPicks(pci, i))
            return 0;
    if (pci->nInput > 3)
        if (int coplanar = coplanarPicks(pci); coplanar != 1)
            return coplanar;
    const int n = pci->nInput;
    pci->prompt = promptOf(n == 1 ? L"cbfcp3_conic_by_x_string" : n < 5 ? L"cbfcp3_by_x_string" : L"cbfcp3_and_x_string");
    if (n < 5)
        return 1;
    return complete(kClass, pci,
                    {{id::in_points, {pci->input[0], pci->input[1], pci->input[2], pci->input[3], pci->input[4]}}});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsConics,
                               .minimumCommon = 5,
                               .onOutput = kPoints,
                               .streamIncidentObjects = streamIncidentObjects,
                               .roots = kPoints,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerConicByFiveCoplanarPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
