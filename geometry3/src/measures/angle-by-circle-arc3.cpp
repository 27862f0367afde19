// angle_by_circle_arc3: the angle a circle arc spans at its centre, in degrees, labelled on the arc.
#include "measures/angle.h"

namespace g3 {

namespace {

using namespace construction;
using namespace measure;

// The two flags after the input list are marked and dimensionFirst: this measure has no angle
// mark, so the mark's output and class ids become 0, and it is the one that sends its dimension
// ahead of the number.
constexpr measure::Class kClass = angle::angleClass(id::angle_by_circle_arc3, G3_SOURCE, {{id::in_arc, 1, id::subconic3}},
                                                     false, true, L"angle_by_circle_arc_label_string");

int operate(sDEObject* relation, void* data)
{
    return measure::operate(kClass, relation, data, baseProc, [&](const DEMathKernel* mk, sMKReal* value, sDEObject*) {
        sDEObject* arc = input(relation, id::in_arc, 0, id::subconic3);
        if (!arc)
            return Outcome{noValue, false};
        // Sent before the kernel computes, so the output has its dimension even when the
        // computation below fails; only a missing arc returns earlier.
        sendDimension(kClass, construction::output(kClass.relation, relation));
        DESubconic3Info info{};
        // The order of the tests matters: the arc's reply fills info, and only then may the kernel
        // read its conic and subset. A null value stops the chain before the arc is asked.
        const bool computed = value && DEProcessMessage(arc, id::get_subconic3_info, &info) >= 0
            && mk->GetAngleByCircleArc3(info.conic, info.subset, angle::degrees, value) >= 1;
        return Outcome{computed ? usable : noValue, false};
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass.relation, relation, data, L"abca3_description_string", {{id::in_arc, 0, 0}});
}

bool sameArc(sDEObject* relation, sDEObject* other)
{
    // Compares the input objects themselves, so two different arcs that span equal angles remain
    // different measures.
    return input(relation, id::in_arc) == input(other, id::in_arc);
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(kClass.relation, pci))
        return *early;
    if (pci->nInput != 1)
        return 0;
    sDEObject* arc = pickAt(pci, 0);
    DESubconic3Info info{};
    // Picking is stricter than operate: the arc must answer exactly 1 and report arcType 1, while
    // operate accepts a reply of 0 or more and does not look at arcType.
    if (DEIsA(arc, id::subconic3) <= 0 || DEProcessMessage(arc, id::get_subconic3_info, &info) != 1 || info.arcType != 1)
        return 0;
    pci->prompt = promptOf(L"abca3_angle_by_x_string");
    return complete(kClass, pci, {{id::in_arc, {arc}}}, arc, false);
}

constexpr measure::Behaviour kBehaviour{operate, describe, processConstructorInput, incidentWhenSame<sameArc>, true};

} // namespace

bool registerAngleByCircleArc3Class()
{
    return measure::registerClass<kClass, kBehaviour>();
}

} // namespace g3
