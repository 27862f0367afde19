/*
 * Manages clone tables and makes objects either by cloning a set or by parsing a tree fragment. A
 * table is created first, passed to DECloneObjects and destroyed at the end, and it has to belong
 * to the running engine each time. The fragment call needs no table from its caller.
 */
#include "de/de-barrier.h"
#include "documents/document-reader.h"
#include "engine.h"

namespace {

// The table, when it is one of the running engine's.
sDECloneTable* liveTable(sDECloneTable* table)
{
    auto* engine = de::runningEngine();
    // Ownership is asked of the engine by address, so a table left over from a stopped engine is
    // refused and reported unless the present one owns that address.
    bool known = engine && table && engine->clones.owns(table);
    return DE_FAILS(known, "table != 0") ? nullptr : table;
}

} // namespace

DE_EXPORT sDECloneTable* DECreateCloneTable(void)
{
    auto* engine = de::runningEngine();
    return engine ? de::barrier<sDECloneTable*>(nullptr, [&] { return engine->clones.create(); }) : nullptr;
}

DE_EXPORT void DEDestroyCloneTable(sDECloneTable* table)
{
    if (liveTable(table))
        de::runningEngine()->clones.destroy(table);
}

DE_EXPORT int DECloneObjects(sDEObjectSet* set, sDECloneTable* table, sDEObject* owner, int)
{
    auto* engine = de::runningEngine();
    // The tests stop at the first failure, so one bad call reports one condition.
    if (!engine || DE_FAILS(set && engine->sets.owns(set), "set != 0") || !liveTable(table)
        || DE_FAILS(owner != nullptr, "owner != 0"))
        return -1;
    return de::barrier(-1, [&] {
        // Cloning works on a local list, so changes to the set meanwhile do not alter which
        // objects are walked.
        std::vector<sDEObject*> objects = set->objects();
        return de::cloneObjects(*engine, objects, *table, owner) ? static_cast<int>(objects.size()) : -1;
    });
}

DE_EXPORT int DEParseAndCloneObjectElements(sDETreeRep* tree, sDEObject* owner, sDEObjectStream* created)
{
    auto* engine = de::runningEngine();
    if (!engine || DE_FAILS(tree != nullptr, "tree != 0") || DE_FAILS(owner != nullptr, "owner != 0"))
        return -1;
    return de::barrier(-1, [&] { return de::parseFragment(*engine, tree, owner, created).answer; });
}
