// points_by_two_coplanar_circles3: where two circles of one plane meet.
#include "constructions/intersections.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Meets two whole circles of one plane with a single kernel call, so there are no arcs to trim and
// no planes to compare. The helper circleConic decides what counts as a circle for both the solver
// and the picking step, which keeps the two in agreement. Unlike a construction driven by a table
// of roles, the picks are checked by hand in processConstructorInput.
constexpr Class kClass = classRecord(id::points_by_two_coplanar_circles3, G3_SOURCE, {id::out_points, id::point3, 2},
                                     {{id::in_circles, 2, 0}}, L"pbxx3_description_string");

// The conic of a whole circle: a conic3 made as a circle or found circular.
sMKConic3* circleConic(sDEObject* object)
{
    DEConic3Info info{};
    // The kind is tested before the message is sent, so the info is asked only of a conic3.
    if (DEIsA(object, id::conic3) <= 0 || DEProcessMessage(object, id::get_conic3_info, &info) < 0)
        return nullptr;
    return info.type == DE_CONIC_CIRCLE || info.type == DE_CONIC_CIRCULAR ? info.conic : nullptr;
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* circles[2] = {input(relation, id::in_circles, 0), input(relation, id::in_circles, 1)};
    return operatePair(kClass, relation, data, objectProc, {}, circles[0], circles[1], [&](const DEMathKernel& mk, Slots& s) {
        // The type is read again at each solve, so if an input stops being circular the result
        // becomes undefined.
        sMKConic3* conics[2] = {circleConic(circles[0]), circleConic(circles[1])};
        if (!conics[0] || !conics[1])
            return Computed::undefined;
        flagFirst(s, mk.GetPointsByTwoCoplanarCircles3(conics[0], conics[1], s.point[0], s.point[1]));
        if (s.n < 1)
            return Computed::undefined;
        s.count = s.n;
        return Computed::flagged;
    });
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci, 2))
        return *early;
    // All picks are checked on every call, the earlier ones included, and one that is not a circle
    // refuses the set.
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (CONSTRUCTION_FAILS(kClass, pick != nullptr, "oi != 0") || !circleConic(pick))
            return 0;
    }
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"pbtcc3_intersection_of_x_string");
        return 1;
    }
    // A circle coincides with itself everywhere and so has no separate meeting points to offer.
    if (pci->input[0] == pci->input[1])
        return 0;
    pci->prompt = promptOf(L"pbtcc3_with_x_string");
    return completePair(kClass, pci, {{id::in_circles, {pci->input[0], pci->input[1]}}}, pci->input[0], pci->input[1]);
}

constexpr Behaviour kBehaviour =
    pairBehaviour<kClass>(operate, outputIncidence<bound<sameSlotOfCircles, kClass>>, processConstructorInput);

} // namespace

bool registerPointsByTwoCoplanarCircles3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
