// circle_by_two_spheres3: the circle where two spheres meet; undefined while they do not.
#include "constructions/circles.h"
#include "constructions/spheres.h"
#include "de/de-streams.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

#include <string>
#include <vector>

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::circle_by_two_spheres3,
                       G3_SOURCE,
                       id::out_conic,
                       id::conic3,
                       {{id::in_spheres, 2, 0}},
                       1,
                       L"cbts3_description_string",
                       false};

constexpr Element kSpheres[] = {{id::in_spheres, 0, id::quadric3}, {id::in_spheres, 1, id::quadric3}};

// The kernel quadric of a sphere, or null for another quadric.
sMKQuadric3* sphereOf(sDEObject* object)
{
    DEQuadric3Info info{};
    return object && readQuadric(object, 0, info) && info.type == DE_QUADRIC_SPHERE ? info.quadric : nullptr;
}

bool isSphere(sDEObject* object)
{
    return DEIsA(object, id::quadric3) > 0 && sphereOf(object) != nullptr;
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKQuadric3* first = sphereOf(input(relation, id::in_spheres, 0, id::quadric3));
        sMKQuadric3* second = sphereOf(input(relation, id::in_spheres, 1, id::quadric3));
        DEConic3Info info{};
        if (!first || !second || !readConic(out, info))
            return 0;
        return circleInItsPlane(mk, out, info, mk.GetCircleByTwoSpheres3(first, second, info.conic));
    });
}

void traceComparison(sDEObject* first, sDEObject* second)
{
    sDEConsole console{};
    DEGetConsole(&console);
    if (!console.mark || !console.write)
        return;
    const std::wstring text = L"Comparing two circles intersection of two spheres";
    console.mark(console.user, DEDebug);
    console.write(console.user, text.c_str(), static_cast<int>(text.size()));
    console.mark(console.user, DEEnd);
    console.mark(console.user, DEDebug);
    de::put<void*>(console, first);
    console.write(console.user, L", ", 2);
    de::put<void*>(console, second);
    console.mark(console.user, DEEnd);
}

// Each sphere holds the circle, and so does another circle that both spheres hold.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* spheres[2] = {input(relation, id::in_spheres, 0, id::quadric3),
                             input(relation, id::in_spheres, 1, id::quadric3)};
    if (!spheres[0] || !spheres[1])
        return -1;
    if (x == spheres[0] || x == spheres[1])
        return 1;
    if (DEIsA(x, id::conic3) <= 0)
        return 0;
    traceComparison(spheres[0], spheres[1]);
    sDEObject* other = DEGetControllingRelation(x);
    if (!other)
        return 0;
    for (sDEObject* sphere : spheres)
        if (int held = DEProcessMessage(other, de::id::is_incident_to, sphere); held != 1)
            return held < 0 ? -1 : 0;
    return 1;
}

// What both spheres hold by construction lies on the circle.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    sDEObject* first = input(relation, id::in_spheres, 0, id::quadric3);
    sDEObject* second = input(relation, id::in_spheres, 1, id::quadric3);
    std::vector<sDEObject*> common;
    if (!first || !second || de::getCommonObjects(first, second, common) < 0)
        return -1;
    for (sDEObject* object : common)
        handTo(os, object);
    return 0;
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    if (pci->nInput > 2)
        return 0;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isSphere(pickAt(pci, i)))
            return 0;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"cbts3_circle_intersection_of_x_string");
        return 1;
    }
    if (pickAt(pci, 0) == pickAt(pci, 1))
        return 0;
    pci->prompt = promptOf(L"cbts3_and_of_x_string");
    return complete(kClass, pci, {{id::in_spheres, {pci->input[0], pci->input[1]}}});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerCircleByTwoSpheres3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
