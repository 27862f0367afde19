// free_point_on_quadric3: a point the user places on a sphere, a cylinder or a cone and drags over
// it. It keeps the quadric parameter of the first hit of the pick ray, so that it follows the
// quadric when the quadric moves. It has no translation, typed coordinates, animation or locus.
#include "de/de-message-proc.h"
#include "de/de-streams.h"
#include "constructions/construction.h"
#include "free-points/free-point.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <string>

namespace g3 {

namespace {

using free_point::kernel;
using kind::recordOf;

struct Rep {
    sMKQuadricParameter3* pos;
};

constexpr int classId = id::free_point_on_quadric3;
constexpr construction::Class kRelation = free_point::relationOnSupport(classId, G3_SOURCE, id::in_quadric);

constexpr auto kRecord = free_point::parameterRecord(
    classId, kind::handleFields(kind::field(&Rep::pos, kind::quadricParameter3Handle, "rep->pos != 0")));
constexpr auto kPosition = free_point::element(&Rep::pos, id::position, &DEMathKernel::ParseQuadricParameter3,
                                              &DEMathKernel::SerializeQuadricParameter3);

sDEObject* supportOf(sDEObject* relation)
{
    return DELookupAttributeElement(relation, id::in_quadric, 0, 1, id::quadric3);
}

// The point from whatever quadric the support holds; its defined bit is not asked. Every point
// of a quadric is a place the point may take.
bool computePoint(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point)
{
    DEQuadric3Info info{};
    return support && DEProcessMessage(support, id::get_quadric3_info, &info) >= 0 && info.quadric
        && mk.GetPointFromQuadricParameter3(rep.pos, info.quadric, point) >= 1;
}

// Places the point at the ray's first hit with the quadric, however far along the ray: 1 placed,
// 0 missed, -1 failed. A miss leaves the point where it was.
int placeAtRay(const DEMathKernel& mk, sDEObject* relation, const DEPickVector* pv)
{
    sDEObject* support = supportOf(relation);
    if (!support)
        return 0;
    DEQuadric3Info info{};
    if (G3_FAILS(DEProcessMessage(support, id::get_quadric3_info, &info) >= 0, "status >= 0"))
        return -1;
    return free_point::placeAtPick(
        mk, relation, kRecord, pv, true,
        [&](sMKPickingRay& ray, Rep& trial) { return mk.PickPointOnQuadric3(info.quadric, &ray, trial.pos); },
        [](Rep&) { return 1; });
}

bool acceptsSupport(sDEObject* picked)
{
    sDEObject* support = DEDereference(picked);
    return support && DEIsA(support, id::quadric3) > 0;
}

constexpr free_point::OnSupport kPoint{
    classId, id::in_quadric, L"fpoq3_point_on_x_string", supportOf, acceptsSupport, nullptr, false,
    free_point::placeByRay<placeAtRay>, nullptr, true};

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::is_incident_to: {
        sDEObject* support = supportOf(relation);
        return support ? free_point::isIncidentTo(support, static_cast<sDEObject*>(data)) : 0;
    }
    default:
        return free_point::dispatchOnSupport(kPoint, kRecord, relation, messageId, data, computePoint, kPosition);
    }
}

} // namespace

bool registerFreePointOnQuadric3Class()
{
    return free_point::registerOnSupport<dispatch>(kRelation, sizeof(Rep));
}

} // namespace g3
