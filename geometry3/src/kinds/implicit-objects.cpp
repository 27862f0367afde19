#include "kinds/implicit-objects.h"

#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "registration/registration.h"

#include <vector>

namespace g3::kind {

DEPickInfo* pickOf(DECreateImplicitObjects* cio)
{
    if (G3_FAILS(cio != nullptr, "cio != 0"))
        return nullptr;
    DEPickVector* pv = cio->pv;
    if (G3_FAILS(pv != nullptr && pv->entries != nullptr, "pv != 0"))
        return nullptr;
    if (G3_FAILS((cio->index >= 0) && (cio->index < pv->nMax), "(cio->index>=0) && (cio->index<pv->nMax)"))
        return nullptr;
    return &pv->entries[cio->index];
}

Made makeRelation(sDEObject* owner, int relationClass, std::initializer_list<Input> inputs, int outputClass,
                  int outputAttribute)
{
    Made made{DECreateObject(relationClass, owner, nullptr), nullptr};
    if (made.relation)
        made.output = DECreateObject(outputClass, owner, nullptr);
    if (!made.relation || !made.output) {
        destroy(made);
        return {};
    }
    for (const Input& input : inputs) {
        std::vector<sDEObject*> objects(input.objects);
        DESetAttribute(made.relation, input.attribute, static_cast<int>(objects.size()), objects.data());
    }
    DESetAttribute(made.relation, outputAttribute, 1, &made.output);
    return made;
}

void destroy(Made made)
{
    if (made.output)
        DEDestroyObject(made.output);
    if (made.relation)
        DEDestroyObject(made.relation);
}

int pointPair(DECreateImplicitObjects* cio, int relationClass, std::initializer_list<Input> inputs)
{
    sDEObject* relation = DECreateObject(relationClass, cio->owner, nullptr);
    sDEObject* points[2] = {relation ? DECreateObject(id::point3, cio->owner, nullptr) : nullptr,
                            relation ? DECreateObject(id::point3, cio->owner, nullptr) : nullptr};
    if (!relation || !points[0] || !points[1]) {
        for (sDEObject* made : {points[0], points[1], relation})
            if (made)
                DEDestroyObject(made);
        return -1;
    }
    for (const Input& input : inputs) {
        std::vector<sDEObject*> objects(input.objects);
        DESetAttribute(relation, input.attribute, static_cast<int>(objects.size()), objects.data());
    }
    DESetAttribute(relation, id::out_points, 2, points);
    return de::operateAndCheckImplicitPointSequence(2, points, relation, cio);
}

int placeAtPick(Made made, DEPickVector* pv)
{
    int placed = DEProcessMessage(made.relation, de::id::set_position_from_pick_vector, pv);
    if (placed > 0)
        return 1;
    destroy(made);
    return placed < 0 ? -1 : 0;
}

int implicitOutput(DECreateImplicitObjects* cio, DEPickInfo* pick, int relationClass, Input input, int outputClass,
                   int outputAttribute, bool placed)
{
    if (!isClassBuilt(relationClass))
        return 0;
    Made made = makeRelation(cio->owner, relationClass, {input}, outputClass, outputAttribute);
    if (!made.relation)
        return -1;
    if (placed) {
        int answer = placeAtPick(made, cio->pv);
        if (answer != 1)
            return answer;
    }
    return de::operateAndCheckImplicit(made.output, made.relation, pick);
}

bool areBothLines(const DEPickInfo* pick)
{
    return de::getMKLine3(pick->objects[0]) && de::getMKLine3(pick->objects[1]);
}

int crossingOfTwoLines(DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    if (!isClassBuilt(id::point_by_two_coplanar_lines3))
        return 0;
    Made made = makeRelation(cio->owner, id::point_by_two_coplanar_lines3,
                             {{id::in_lines, {pick->objects[0], pick->objects[1]}}}, id::point3, id::out_point);
    return made.relation ? de::operateAndCheckImplicit(made.output, made.relation, pick) : -1;
}

} // namespace g3::kind
