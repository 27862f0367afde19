// circle_by_two_spheres3: the circle where two spheres meet; undefined while they do not.
#include "constructions/circles.h"
#include "constructions/spheres.h"
#include "de/de-streams.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

#include <string>

namespace g3 {

namespace {

using namespace construction;

// Both spheres share the one attribute in_spheres, so code tells them apart by index 0 and 1
// alone.
constexpr Class kClass = classRecord(id::circle_by_two_spheres3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_spheres, 2, 0}}, L"cbts3_description_string");

// What both spheres hold by construction lies on the circle.
constexpr Element kSpheres[] = {{id::in_spheres, 0, id::quadric3}, {id::in_spheres, 1, id::quadric3}};

// The kernel quadric of a sphere, or null for another quadric.
sMKQuadric3* sphereOf(sDEObject* object)
{
    // The tests run left to right: info.type is read only after readQuadric has filled the record,
    // and a null object ends the chain first, so callers may pass a missing input straight in.
    DEQuadric3Info info{};
    return object && readQuadric(object, 0, info) && info.type == DE_QUADRIC_SPHERE ? info.quadric : nullptr;
}

bool isSphere(sDEObject* object)
{
    return DEIsA(object, id::quadric3) > 0 && sphereOf(object) != nullptr;
}

int operate(sDEObject* relation, void* data)
{
    // The sphere type is read again on every run, so an input that has turned into another quadric
    // ends with 0 before the kernel is asked.
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKQuadric3* first = sphereOf(input(relation, id::in_spheres, 0, id::quadric3));
        sMKQuadric3* second = sphereOf(input(relation, id::in_spheres, 1, id::quadric3));
        DEConic3Info info{};
        if (!first || !second || !readConic(out, info))
            return 0;
        // The kernel call is an argument, so it has filled info.conic before circleInItsPlane asks
        // that conic for its plane.
        return circleInItsPlane(mk, out, info, mk.GetCircleByTwoSpheres3(first, second, info.conic));
    });
}

// Debug output only; it has no part in the answer of isIncidentTo.
void traceComparison(sDEObject* first, sDEObject* second)
{
    sDEConsole console{};
    DEGetConsole(&console);
    // The record starts zero-filled, so a console that was not supplied shows as null functions
    // and nothing is written.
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
    // A missing sphere is an error, -1, kept apart from the 0 that means not incident.
    if (!spheres[0] || !spheres[1])
        return -1;
    if (x == spheres[0] || x == spheres[1])
        return 1;
    if (DEIsA(x, id::conic3) <= 0)
        return 0;
    traceComparison(spheres[0], spheres[1]);
    // A conic without a controlling relation gets 0 even if it happens to coincide with this
    // circle, since only construction counts here.
    sDEObject* other = DEGetControllingRelation(x);
    if (!other)
        return 0;
    // The first answer other than 1 decides: 1 then 0 gives 0, and 1 then -2 gives -1.
    for (sDEObject* sphere : spheres)
        if (int held = DEProcessMessage(other, de::id::is_incident_to, sphere); held != 1)
            return held < 0 ? -1 : 0;
    return 1;
}

constexpr Role kRoles[] = {{id::in_spheres, isSphere}, {id::in_spheres, isSphere}};
constexpr const wchar_t* kPrompts[] = {L"cbts3_circle_intersection_of_x_string", L"cbts3_and_of_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::objects};

// The class record, the carriers and the picks are passed as template arguments, so they must stay
// constexpr objects at namespace scope.
constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamCommonObjectsOf<kClass, kSpheres>,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerCircleByTwoSpheres3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
