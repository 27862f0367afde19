// point_middle_of_two_points3: the middle of two points. It lies on nothing by its own
// construction but another middle of the same two points.
#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Computes a midpoint in the kernel from two point objects. Incidence is decided by comparing the
// input objects of two such constructions, not by position, so a point that merely happens to be
// at the middle gets a 0. Both functions read the two in_points slots that the picking roles fill.
constexpr Class kClass = classRecord(id::point_middle_of_two_points3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_points, 2, 0}}, L"pmotp3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        // The point3 filter and the null tests below mean that a missing or unsuitable input gives
        // 0 before the kernel is called.
        auto* a = kernelHandle<sMKPoint3>(input(relation, id::in_points, 0, id::point3));
        auto* b = kernelHandle<sMKPoint3>(input(relation, id::in_points, 1, id::point3));
        auto* point = kernelHandle<sMKPoint3>(out);
        return a && b && point && mk.GetMiddleOfTwoPoints3(a, b, point) >= 1 ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* other = DEGetControllingRelation(x);
    // Both conditions are needed before the inputs of other are read: x is a point, and the
    // relation controlling it is of this class.
    if (DEIsA(x, id::point3) <= 0 || DEIsA(other, kClass.id) <= 0)
        return 0;
    sDEObject* mine[2] = {input(relation, id::in_points, 0), input(relation, id::in_points, 1)};
    sDEObject* theirs[2] = {input(other, id::in_points, 0), input(other, id::in_points, 1)};
    // Order is ignored, since the middle of A and B is the middle of B and A. Against a middle of
    // A and C, the search for B fails and the answer is 0. A missing input of this relation also
    // gives 0.
    for (sDEObject* p : mine)
        if (!p || (p != theirs[0] && p != theirs[1]))
            return 0;
    return 1;
}

constexpr Role kRoles[] = {{id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"pmotp3_midpoint_of_x_string", L"pmotp3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPointMiddleOfTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
