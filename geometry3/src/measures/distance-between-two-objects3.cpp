// distance_between_two_objects3: the distance between two objects, computed by the first (or, when
// it cannot, by the second) with the nearest point on each, which the distance mark joins.
#include "helpers/kernel-temporaries.h"
#include "measures/measure.h"

namespace g3 {

namespace {

using namespace construction;
using namespace measure;

// The inputs are declared with class 0 where other measures name a class, so the constructor
// settles which objects fit by asking them. The dimension {0, 1, 0} has its 1 in the second place,
// where an angle has it in the first.
constexpr measure::Class kClass{relationClass(id::distance_between_two_objects3, G3_SOURCE, de::id::real,
                                              {{id::in_objects, 2, 0}}),
                                id::out_distance_mark,
                                id::distance_mark3,
                                {0, 1, 0},
                                false,
                                true,
                                L"distance3",
                                L"distance_between_two_objects_label_string"};

// The mark joins the two nearest points; a point at infinity leaves it unset.
bool setMark(const DEMathKernel& mk, sDEObject* mark, const sMKPoint3* anchor0, const sMKPoint3* anchor1)
{
    // The coordinates are written straight into the record, and the chain stops at the first
    // failure, so the mark never receives a record with only one anchor filled.
    DEDistanceMark3Info info{};
    return affine(mk, anchor0, info.anchor0) && affine(mk, anchor1, info.anchor1)
        && DEProcessMessage(mark, id::set_distance_mark3_info, &info) == 1;
}

int operate(sDEObject* relation, void* data)
{
    return measure::operate(kClass, relation, data, baseProc, [&](const DEMathKernel* mk, sMKReal* value, sDEObject* mark) {
        sDEObject* a = input(relation, id::in_objects, 0);
        sDEObject* b = input(relation, id::in_objects, 1);
        if (!a || !b || !value)
            return Outcome{noValue, false};
        TemporaryPoint3 anchor0(mk);
        // A temporary that could not be made returns -1, which is kept apart from noValue, the
        // outcome for objects that cannot give a distance.
        if (CONSTRUCTION_FAILS(kClass.relation, anchor0.get() != nullptr, "anchor0 != 0"))
            return Outcome{-1, false};
        TemporaryPoint3 anchor1(mk);
        if (CONSTRUCTION_FAILS(kClass.relation, anchor1.get() != nullptr, "anchor1 != 0"))
            return Outcome{-1, false};
        // Anchor 0 always lies on input 0, whichever input computes.
        DEComputeDistance3 byFirst{b, anchor0.get(), anchor1.get(), value};
        int answer = DEProcessMessage(a, id::compute_distance3, &byFirst);
        // Only a negative answer passes the task to the second object; 0 is an answer and stands.
        // The anchors change places with the roles, because the first anchor in the request
        // belongs to the object that computes. When b computes, its nearest point goes into
        // anchor1 and the one on a into anchor0.
        if (answer < 0) {
            DEComputeDistance3 bySecond{a, anchor1.get(), anchor0.get(), value};
            answer = DEProcessMessage(b, id::compute_distance3, &bySecond);
        }
        if (answer < 0)
            return Outcome{noValue, false};
        // An answer of 0 gives answeredZero and 1 or more gives usable. The mark is set in both
        // cases, provided there is one and both anchors are finite.
        return Outcome{answer >= 1 ? usable : answeredZero, mark && setMark(*mk, mark, anchor0.get(), anchor1.get())};
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass.relation, relation, data, L"dbto3_description_string",
                                  {{id::in_objects, 0, 0}, {id::in_objects, 1, 0}});
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = measure::opening(kClass, pci, 2))
        return *early;
    sDEObject* last = pci->input ? pci->input[pci->nInput - 1] : nullptr;
    if (CONSTRUCTION_FAILS(kClass.relation, last != nullptr, "o != 0"))
        return -1;
    // Looks at the latest pick only: an implicit one is accepted just when it dereferences to a
    // point.
    if (!isPoint(DEDereference(last)) && de::isPickedObjectImplicit(pci))
        return 0;
    if (pci->nInput == 1) {
        // With one pick there is no partner to test against, so the object is asked whether it can
        // start a distance at all.
        if (ask(pickAt(pci, 0), id::query_distance3_source) != 1)
            return 0;
        pci->prompt = promptOf(L"dbto3_distance_between_x_string");
        return 1;
    }
    // One willing direction is enough, since operate also tries both objects. The same object
    // picked twice is refused.
    sDEObject* a = pickAt(pci, 0);
    sDEObject* b = pickAt(pci, 1);
    if (!a || !b || a == b
        || (DEProcessMessage(a, id::query_distance3_target, b) != 1 && DEProcessMessage(b, id::query_distance3_target, a) != 1))
        return 0;
    pci->prompt = promptOf(L"dbto3_and_x_string");
    return complete(kClass, pci, {{id::in_objects, {pci->input[0], pci->input[1]}}}, nullptr, true);
}

// The null stands where other measures give their incidence test, so this one supplies no
// comparison with an existing distance.
constexpr measure::Behaviour kBehaviour{operate, describe, processConstructorInput, nullptr, false};

} // namespace

bool registerDistanceBetweenTwoObjects3Class()
{
    return measure::registerClass<kClass, kBehaviour>();
}

} // namespace g3
