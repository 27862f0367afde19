/*
 * Answers the pick step and decides the incidence of parallels from how the objects were
 * constructed. throughPointParallelTo asks parallelByConstruction whether x shares the object's
 * direction, then liesOn whether the point is on x. Only that second question can answer -1.
 */
#include "constructions/object-and-point.h"

#include <vector>

namespace g3::construction {

int objectAndPointStep(const Class& c, const ObjectAndPoint& o, sDEObject* prototype, void* data)
{
    return flaggedRolePicks(c, o.picks, o.flagKey, INT_MAX, prototype, data);
}

int liesOn(sDEObject* object, sDEObject* x)
{
    int answer = DEProcessMessage(object, de::id::is_incident_to, x);
    if (answer < 0)
        return -1;
    if (answer == 1)
        return 1;
    // A 0 from the object is not final: x may know it from its own construction, so x's incident
    // objects are searched too.
    std::vector<sDEObject*> onX;
    if (!incidentObjects(x, onX))
        return -1;
    return contains(onX, object) ? 1 : 0;
}

bool parallelByConstruction(const Class& c, const ObjectAndPoint& o, sDEObject* x, sDEObject* object)
{
    // Looks one step back only: two lines both made parallel to a third do not match, since each
    // names the third as its input.
    auto parallelOf = [&](sDEObject* made, sDEObject* to) {
        sDEObject* relation = DEGetControllingRelation(made);
        return DEIsA(relation, c.id) > 0 && input(relation, o.picks.roles[0].attribute) == to;
    };
    return x == object || parallelOf(x, object) || parallelOf(object, x);
}

int throughPointParallelTo(const Class& c, const ObjectAndPoint& o, int kindId, sDEObject* relation, sDEObject* x)
{
    sDEObject* object = input(relation, o.picks.roles[0].attribute);
    sDEObject* point = input(relation, id::in_point);
    if (!object || !point || DEIsA(x, kindId) <= 0 || !parallelByConstruction(c, o, x, object))
        return 0;
    return liesOn(point, x);
}

} // namespace g3::construction
