/*
 * Lets callers make, fill, query, stream and extend the engine's object sets through exported
 * functions. A set that is passed in first goes through liveSet, so a null set, one the engine
 * does not own or a stopped engine ends in the failure answer or in no action. Creation,
 * insertion, streaming and extension run inside the barrier, which turns an exception into that
 * same answer.
 */
#include "de/de-barrier.h"
#include "engine.h"

#include <vector>

namespace {

// The set, when it is one of the running engine's.
sDEObjectSet* liveSet(sDEObjectSet* set)
{
    auto* engine = de::runningEngine();
    bool known = engine && set && engine->sets.owns(set);
    return DE_FAILS(known, "set != 0") ? nullptr : set;
}

} // namespace

DE_EXPORT sDEObjectSet* DECreateObjectSet(void)
{
    auto* engine = de::runningEngine();
    return engine ? de::barrier<sDEObjectSet*>(nullptr, [&] { return engine->sets.create(); }) : nullptr;
}

DE_EXPORT void DEDestroyObjectSet(sDEObjectSet* set)
{
    if (liveSet(set))
        de::runningEngine()->sets.destroy(set);
}

DE_EXPORT int DEInsertObjectInSet(sDEObjectSet* set, sDEObject* object)
{
    if (!liveSet(set) || DE_FAILS(object != nullptr, "object != 0"))
        return -1;
    // Answers 1 when insert returns true and 0 when it returns false; -1 is kept for refused
    // arguments and exceptions.
    return de::barrier(-1, [&] { return set->insert(object) ? 1 : 0; });
}

DE_EXPORT int DEIsObjectInSet(sDEObjectSet* set, sDEObject* object)
{
    return liveSet(set) && set->contains(object) ? 1 : 0;
}

DE_EXPORT int DEGetObjectsInSet(sDEObjectSet* set, sDEObjectStream* stream)
{
    if (!liveSet(set) || DE_FAILS(stream && stream->process, "stream != 0"))
        return -1;
    return de::barrier(-1, [&] {
        // The stream may destroy what it is handed.
        std::vector<de::WeakObject> objects;
        for (sDEObject* o : set->objects())
            objects.push_back({o, o->serial});
        int count = 0;
        // Address and serial are tested again before each hand-out, because an earlier process
        // call may have ended this object. Such an object is neither streamed nor counted, so the
        // answer can be smaller than the set was.
        for (const auto& w : objects)
            if (set->graph->isLive(w.object, w.serial)) {
                stream->process(stream->data, w.object);
                ++count;
            }
        return count;
    });
}

DE_EXPORT void DEExtendSetToInputs(sDEObjectSet* set, int recursive, sDEObject* owner)
{
    if (liveSet(set))
        de::barrier([&] { de::extendToInputs(*set, recursive != 0, owner); });
}

DE_EXPORT void DEExtendSetToOutputs(sDEObjectSet* set)
{
    if (liveSet(set))
        de::barrier([&] { de::extendToOutputs(*set); });
}

DE_EXPORT void DEExtendSetToRelationOutputs(sDEObjectSet* set)
{
    if (liveSet(set))
        de::barrier([&] { de::extendToRelationOutputs(*set); });
}
