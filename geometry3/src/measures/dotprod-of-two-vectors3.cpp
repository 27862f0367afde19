// dotprod_of_two_vectors3: the dot product of two vectors, a number without unit whose label
// stands where the pointer was.
#include "measures/measure.h"

#include <string>

namespace g3 {

namespace {

using namespace construction;
using namespace measure;

// The two zeros after the relation class mean no mark output, and the dimension is zero in all
// three places because the number has no unit.
constexpr measure::Class kClass{relationClass(id::dotprod_of_two_vectors3, G3_SOURCE, de::id::real,
                                              {{id::in_vectors, 2, id::vector3}}),
                                0,
                                0,
                                {0, 0, 0},
                                false,
                                true,
                                L"expression",
                                L"expression_label_string"};

// Null covers both a missing vector and a refused message, so operate needs one test for each
// operand. The info record starts zeroed, so vec is also null when the object answers without
// setting it.
sMKVector3* vectorOf(sDEObject* vector)
{
    DEVector3Info info{};
    return vector && DEProcessMessage(vector, id::get_vector3_info, &info) >= 0 ? info.vec : nullptr;
}

int operate(sDEObject* relation, void* data)
{
    return measure::operate(kClass, relation, data, baseProc, [&](const DEMathKernel* mk, sMKReal* value, sDEObject*) {
        sMKVector3* a = vectorOf(input(relation, id::in_vectors, 0, id::vector3));
        sMKVector3* b = vectorOf(input(relation, id::in_vectors, 1, id::vector3));
        // The kernel's return code decides whether the number is usable; the product itself, left
        // in value, is not looked at.
        const bool computed = a && b && value && mk->GetDotProductOfTwoVectors3(a, b, value) >= 1;
        return Outcome{computed ? usable : noValue, false};
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass.relation, relation, data, L"dpotv3_description_string",
                                  {{id::in_vectors, 0, 0}, {id::in_vectors, 1, 0}});
}

// The same two vectors in the same order.
bool sameVectors(sDEObject* relation, sDEObject* other)
{
    // Inputs are compared position by position, so (a, b) and (b, a) count as different relations
    // although their products are equal.
    for (int i = 0; i < 2; ++i)
        if (input(relation, id::in_vectors, i) != input(other, id::in_vectors, i))
            return false;
    return true;
}

// Writes the kind of the current pick to the debug console. The DEDebug mark opens the message and
// DEEnd closes it, so the two must stay paired around the write; a console lacking either callback
// gets nothing.
void debugPickType(int kind)
{
    sDEConsole console{};
    DEGetConsole(&console);
    if (!console.mark || !console.write)
        return;
    const std::wstring text = L"PickType = " + std::to_wstring(kind);
    console.mark(console.user, DEDebug);
    console.write(console.user, text.c_str(), static_cast<int>(text.size()));
    console.mark(console.user, DEEnd);
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(kClass.relation, pci))
        return *early;
    // The three checks that follow guard the read of entries[pickID] further down, and each needs
    // the one before it. Their failures return -1, a broken call, whereas an unsuitable pick
    // returns 0.
    DEInputEvent* event = pci->event;
    if (CONSTRUCTION_FAILS(kClass.relation, event != nullptr, "event != 0"))
        return -1;
    DEPickVector* pv = event->pickVector;
    if (CONSTRUCTION_FAILS(kClass.relation, pv != nullptr && pv->entries != nullptr, "pv != 0"))
        return -1;
    const int pickID = pci->pickIndex;
    if (CONSTRUCTION_FAILS(kClass.relation, pickID >= 0 && pickID < pv->n, "pickID >= 0 && pickID < pv->n"))
        return -1;
    // Runs before the picks are examined, so refused picks are traced as well.
    debugPickType(pv->entries[pickID].kind);
    if (pci->nInput < 0 || pci->nInput > 2)
        return 0;
    // Only the class is tested, so one vector may be picked twice and gives its squared length:
    // (1, 2, 2) with itself is 1 + 4 + 4 = 9.
    for (int i = 0; i < pci->nInput; ++i)
        if (DEIsA(pickAt(pci, i), id::vector3) <= 0)
            return 0;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"dpotv3_dotprod_of_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"dpotv3_and_x_string");
    return complete(kClass, pci, {{id::in_vectors, {pci->input[0], pci->input[1]}}}, nullptr, false);
}

constexpr measure::Behaviour kBehaviour{operate, describe, processConstructorInput, incidentWhenSame<sameVectors>,
                                        true};

} // namespace

bool registerDotprodOfTwoVectors3Class()
{
    return measure::registerClass<kClass, kBehaviour>();
}

} // namespace g3
