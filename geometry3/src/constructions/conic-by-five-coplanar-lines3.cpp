// conic_by_five_coplanar_lines3: the conic tangent to five coplanar lines, built in a plane of the
// owner that holds them all when there is one. The lines touch the conic without lying on it, so
// it hands none of them as incident.
#include "constructions/conics.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::conic_by_five_coplanar_lines3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_lines, 5, 0}}, L"cbfcl3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        return conicOfFive<sMKLine3>(mk, relation, out, id::in_lines, id::line3, mk.GetConicByFiveCoplanarLines3,
                                     mk.GetConicByFiveCoplanarLinesSP3);
    });
}

// On a plane that holds the five lines, or the same as another conic of five lines whose lines
// are these in any order.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* other = static_cast<sDEObject*>(data);
    sDEObject* lines[5] = {};
    for (int i = 0; i < 5; ++i)
        if (!(lines[i] = input(relation, id::in_lines, i, id::line3)))
            return -1;
    if (DEIsA(other, id::plane3) > 0) {
        for (sDEObject* line : lines) {
            const int on = DEProcessMessage(line, de::id::is_incident_to, other);
            if (on <= 0)
                return on < 0 ? -1 : 0;
        }
        return 1;
    }
    if (DEIsA(other, id::conic3) <= 0)
        return 0;
    sDEObject* theirs = DEGetControllingRelation(other);
    if (!theirs || DEGetClass(theirs) != kClass.id)
        return 0;
    for (int i = 0; i < 5; ++i) {
        sDEObject* line = input(theirs, id::in_lines, i, id::line3);
        if (!line)
            return -1;
        if (std::find(std::begin(lines), std::end(lines), line) == std::end(lines))
            return 0;
    }
    return 1;
}

// Full lines, each a new object coplanar with every earlier one; lines of the same position are
// left to the kernel.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    const DEMathKernel* mk = nullptr;
    if (std::optional<int> early = openingWithKernel(kClass, pci, 5, mk))
        return *early;
    sMKLine3* lines[5] = {};
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (DEIsA(pick, id::line3) <= 0)
            return 0;
        DESubline3Info info{};
        if (DEProcessMessage(pick, id::get_subline3_info, &info) < 0)
            return -1;
        lines[i] = info.line;
        for (int earlier = 0; earlier < i; ++earlier) {
            if (pick == pickAt(pci, earlier))
                return 0;
            const int coplanar = mk->AreLinesCoplanar3(lines[earlier], lines[i]);
            if (coplanar <= 0)
                return coplanar < 0 ? -1 : 0;
        }
    }
    const int n = pci->nInput;
    pci->prompt = promptOf(n == 1 ? L"cbfcl3_conic_by_x_string" : n < 5 ? L"cbfcl3_by_x_string" : L"cbfcl3_and_x_string");
    if (n < 5)
        return 1;
    return complete(kClass, pci, {{id::in_lines, {pci->input[0], pci->input[1], pci->input[2], pci->input[3], pci->input[4]}}});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerConicByFiveCoplanarLines3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
