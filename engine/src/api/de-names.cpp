/*
 * Maps names to numbers and back through the running engine's table. A caller can bind a number of
 * its own, look one up, or have one made on demand.
 */
#include "de/de-barrier.h"
#include "engine.h"

DE_EXPORT int DESetStringIndex(const wchar_t* key, int id)
{
    auto* engine = de::runningEngine();
    if (!engine || !key)
        return 0;
    return de::barrier(0, [&] { return engine->names.bind(key, id) ? 1 : 0; });
}

DE_EXPORT int DEGetStringIndex(const wchar_t* name, int create)
{
    auto* engine = de::runningEngine();
    if (!engine || !name)
        return 0;
    // Only a nonzero create may add the name to the table; otherwise this is a plain lookup.
    return de::barrier(0, [&] { return create ? engine->names.findOrCreate(name) : engine->names.find(name); });
}

DE_EXPORT const wchar_t* DEGetString(int id)
{
    auto* engine = de::runningEngine();
    return engine ? engine->names.name(id) : nullptr;
}
