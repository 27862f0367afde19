// plane_by_two_coplanar_lines3: the plane that holds two lines, undefined while they do not lie in
// one plane (the picks are not tested for it). The inputs must be defined.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_by_two_coplanar_lines3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_lines, 2, 0}}, L"plbtcl3_description_string");

int operate(sDEObject* relation, void* data)
{
    // A kernel answer of 0 or below becomes 0, so lines that span no plane leave the output
    // undefined instead of failing the relation.
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* a = de::getMKLine3(input(relation, id::in_lines, 0));
        sMKLine3* b = de::getMKLine3(input(relation, id::in_lines, 1));
        sMKPlane3* plane = outputPlane(out, 0);
        return plane && a && b && mk.GetPlaneByTwoCoplanarLines3(a, b, plane) > 0 ? 1 : 0;
    });
}

// Serves twice: it is streamed below, and as onOutput it lets a plane, the kind canHold admits,
// hold the output when both lines lie on it by construction.
constexpr Element kLines[] = {{id::in_lines, 0, 0}, {id::in_lines, 1, 0}};

// Both lines, and what lies on each.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    if (streamInputs(kClass, relation, data, kLines) < 0)
        return -1;
    // The lines themselves are already in the stream; now each is asked to add its own objects. A
    // failure at the second line leaves what the first one added, and a point known to both lines
    // can be sent twice.
    for (int i = 0; i < 2; ++i)
        if (DEProcessMessage(input(relation, id::in_lines, i), de::id::stream_incident_objects, data) < 0)
            return -1;
    return 0;
}

// Both roles share one attribute and one test, so neither line has a part of its own and their
// order does not matter to the pick.
constexpr Role kRoles[] = {{id::in_lines, isLineLike}, {id::in_lines, isLineLike}};
constexpr const wchar_t* kPrompts[] = {L"plbtcl3_plane_containing_x_string", L"plbtcl3_and_x_string"};
// The picks must differ because a single line taken twice would fix no plane.
constexpr Picks kPicks{kRoles, kPrompts, Distinct::objects};

constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsPlanes,
                               .onOutput = kLines,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPlaneByTwoCoplanarLines3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
