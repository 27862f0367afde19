// circle_by_axis_and_point3: the circle that a point draws turning about an axis (a line, or the
// line of a segment, ray or vector).
#include "constructions/circles.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::circle_by_axis_and_point3,
                       G3_SOURCE,
                       id::out_conic,
                       id::conic3,
                       {{id::in_line, 1, 0}, {id::in_point, 1, id::point3}},
                       2,
                       L"cbaap3_description_string",
                       false};

constexpr Element kAxis{id::in_line, 0, 0};
constexpr Element kPoint{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* axis = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* point = de::getMKPoint3(input(relation, id::in_point, 0, id::point3));
        DEConic3Info info{};
        if (!axis || !point || !readConic(out, info))
            return 0;
        return circleInItsPlane(mk, out, info, mk.GetCircleByAxisAndPoint3(axis, point, info.conic));
    });
}

// Only the circle of the same axis and point is known to hold this one.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* other = controllingRelationOf(x, id::conic3, kClass.id);
    return other ? sameInputs(relation, other, {kAxis, kPoint}) : 0;
}

// An axis and a point, in either order.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    if (pci->nInput == 1) {
        sDEObject* pick = pickAt(pci, 0);
        if (isLineLike(pick))
            pci->prompt = promptOf(L"cbaap3_circle_around_x_string");
        else if (isPoint(pick))
            pci->prompt = promptOf(L"cbaap3_circle_by_x_string");
        else
            return 0;
        return 1;
    }
    int axis = -1;
    int point = -1;
    if (pci->nInput != 2 || !oneOfEach(pci, isLineLike, isPoint, axis, point))
        return 0;
    pci->prompt = promptOf(axis == 1 ? L"cbaap3_around_x_string" : L"cbaap3_by_x_string");
    return complete(kClass, pci, {{id::in_line, {pci->input[axis]}}, {id::in_point, {pci->input[point]}}});
}

constexpr Element kOnOutput[] = {kPoint};
constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = kOnOutput,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerCircleByAxisAndPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
