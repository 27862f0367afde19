// point_by_three_planes3: the point three plane-like objects share, counted only on the drawn part
// of each. The tool refuses a plane that is, or lies on, one picked before.
#include "constructions/construction.h"
#include "constructions/subset-test.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <algorithm>

namespace g3 {

namespace {

using namespace construction;

// Intersects three planes in the kernel and then checks the point against the subset of each.
// isIncidentTo works from construction history instead, going from direct answers of the planes to
// objects they have in common. While picking, distinctPlanes compares the planes pair by pair, so
// that a useless choice is refused before a relation is made.
constexpr Class kClass = classRecord(id::point_by_three_planes3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_planes, 3, 0}}, L"pbxxx3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubplane3Info planes[3] = {};
        auto* point = kernelHandle<sMKPoint3>(out);
        for (int i = 0; i < 3; ++i)
            if (!de::getSubplane3Info(input(relation, id::in_planes, i), &planes[i]))
                return 0;
        // The kernel works on the unbounded planes, so the point can be written here and still be
        // rejected by the subset tests below.
        if (!point || mk.GetPointByThreePlanes3(planes[0].plane, planes[1].plane, planes[2].plane, point) < 1)
            return 0;
        TemporaryPlaneParameter3 parameter(&mk);
        return std::ranges::all_of(planes, [&](const DESubplane3Info& p) { return inPlaneSubset(mk, point, p, parameter.get()); })
            ? 1
            : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* planes[3] = {};
    // All three inputs are needed for an answer; the first missing one gives -1, not a no.
    for (int i = 0; i < 3; ++i)
        if (!(planes[i] = input(relation, id::in_planes, i)))
            return -1;
    if (std::ranges::find(planes, x) != std::end(planes))
        return 1;
    // Whatever one of the planes lies on also holds the point. The first nonzero answer is final,
    // errors included.
    for (sDEObject* plane : planes)
        if (int answer = DEProcessMessage(plane, de::id::is_incident_to, x); answer != 0)
            return answer;
    if (DEIsA(x, id::point3) <= 0)
        return 0;
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(other, kClass.id) > 0) {
        sDEObject* others[3] = {};
        for (int i = 0; i < 3; ++i)
            others[i] = DELookupAttributeElement(other, id::in_planes, i, 0, 0);
        // The order of picking does not matter: the point of planes A, B, C is also the point of
        // C, A, B.
        if (std::ranges::is_permutation(planes, others))
            return 1;
    }
    std::vector<sDEObject*> first, second;
    // The two lists share planes[1], so an object found in both is common to all three planes and
    // the pair 0 and 2 needs no list of its own.
    if (de::getCommonObjects(planes[0], planes[1], first) < 0 || de::getCommonObjects(planes[1], planes[2], second) < 0)
        return -1;
    return contains(first, x) && contains(second, x) ? 1 : 0;
}

// Two picks make no point with a third when one is the other's plane, or lies on it.
bool areDistinctPlanes(const DEMathKernel& mk, sDEObject* a, sDEObject* b)
{
    // Testing against 0 refuses the pair on an error answer as well as on a yes, and both
    // directions are asked.
    if (a == b || DEProcessMessage(a, de::id::is_incident_to, b) != 0 || DEProcessMessage(b, de::id::is_incident_to, a) != 0)
        return false;
    // Only a definite "not equal" accepts the pair; an error from the kernel refuses it. This
    // catches planes that coincide in space without being related by construction.
    return mk.ArePlanesEqual3(de::getMKPlane3(a), de::getMKPlane3(b)) == 0;
}

// No two of the planes picked may be the same plane.
int distinctPlanes(const Class& c, const DEProcessConstructorInput* pci, const int*)
{
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return -1;
    // Checks each pick against those before it: with three picks the pairs are (0,1), (0,2) and
    // (1,2). A single pick has no pair and is accepted.
    for (int i = 0; i < pci->nInput; ++i)
        for (int earlier = 0; earlier < i; ++earlier)
            if (!areDistinctPlanes(*mk, pickAt(pci, earlier), pickAt(pci, i)))
                return 0;
    return 1;
}

constexpr Role kRoles[] = {{id::in_planes, isPlaneLike}, {id::in_planes, isPlaneLike}, {id::in_planes, isPlaneLike}};
constexpr const wchar_t* kPrompts[] = {L"pbtp3_intersection_of_x_string", L"pbtp3_with_x_string", L"pbtp3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::no, distinctPlanes};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPointByThreePlanes3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
