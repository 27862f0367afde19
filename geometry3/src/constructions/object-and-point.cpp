#include "constructions/object-and-point.h"

#include "constructions/tool-flag.h"
#include "ids/ids.h"

#include <vector>

namespace g3::construction {

namespace {

int processConstructorInput(const Class& c, const ObjectAndPoint& o, sDEObject* relation, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return -1;
    pci->prompt = 0;
    if (o.flagKey && toolFlagRefuses(c, relation, pci, o.flagKey))
        return 0;
    switch (pci->nInput) {
    case 0:
        pci->prompt = c.id;
        return 1;
    case 1: {
        sDEObject* pick = pickAt(pci, 0);
        if (o.isObject(pick))
            pci->prompt = promptOf(o.objectFirst);
        else if (isPoint(pick))
            pci->prompt = promptOf(o.pointFirst);
        else
            return 0;
        return 1;
    }
    case 2: {
        int object = 0, point = 0;
        if (!oneOfEach(pci, o.isObject, isPoint, object, point))
            return 0;
        if (o.accepts) {
            int taken = o.accepts(c, pci->input[point], pci->input[object]);
            if (taken <= 0)
                return taken;
        }
        pci->prompt = promptOf(object == 1 ? o.completedByObject : o.completedByPoint);
        return complete(c, pci, {{o.objectAttribute, {pci->input[object]}}, {id::in_point, {pci->input[point]}}});
    }
    default:
        return 0;
    }
}

} // namespace

int liesOn(sDEObject* object, sDEObject* x)
{
    int answer = DEProcessMessage(object, de::id::is_incident_to, x);
    if (answer < 0)
        return -1;
    if (answer == 1)
        return 1;
    std::vector<sDEObject*> onX;
    if (!incidentObjects(x, onX))
        return -1;
    return contains(onX, object) ? 1 : 0;
}

bool parallelByConstruction(const Class& c, const ObjectAndPoint& o, sDEObject* x, sDEObject* object)
{
    auto parallelOf = [&](sDEObject* made, sDEObject* to) {
        sDEObject* relation = DEGetControllingRelation(made);
        return DEIsA(relation, c.id) > 0 && input(relation, o.objectAttribute) == to;
    };
    return x == object || parallelOf(x, object) || parallelOf(object, x);
}

Answer objectAndPoint(const Class& c, const ObjectAndPoint& o, DEMessageProc baseProc, sDEObject* relation,
                      int messageId, void* data)
{
    if (Answer a = protocol(c, baseProc, relation, messageId, data); a.handled)
        return a;
    switch (messageId) {
    case de::id::create_rep:
        if (!o.flagKey)
            break;
        return {true, kind::answer(createToolFlag(c, relation), baseProc, relation, messageId, data)};
    case de::id::parse_element:
        if (!o.flagKey)
            break;
        return {true, kind::answer(parseToolFlag(c, relation, data, o.flagKey), baseProc, relation, messageId, data)};
    case de::id::get_translation_roots:
        return {true, getTranslationRoots(c, relation, data, {{id::in_point, 0, id::point3}}, o.constrained)};
    case de::id::stream_incident_objects:
        return {true, streamInputs(c, relation, data, {{id::in_point, 0, id::point3}})};
    case de::id::process_constructor_input:
        return {true, processConstructorInput(c, o, relation, data)};
    case de::id::get_constructor_flags:
        return {true, constructionFlags};
    case de::id::query_translation_constraint:
        if (!o.translationConstraint)
            break;
        return {true, o.translationConstraint(relation, data)};
    default:
        break;
    }
    return {false, 0};
}

} // namespace g3::construction
