/*
 * Loads and unloads modules by name through the running engine. Without an engine or a name the
 * answer is -1, as it is when the work fails inside the barrier.
 */
#include "de/de-barrier.h"
#include "engine.h"

DE_EXPORT int DELoadModule(const wchar_t* name, void** handle, const char* libraryFolder)
{
    auto* engine = de::runningEngine();
    if (!engine || !name)
        return -1;
    // A null folder is passed on as an empty string, while handle goes through unchanged, even
    // when it is null.
    return de::barrier(-1, [&] { return engine->modules.load(name, libraryFolder ? libraryFolder : "", handle); });
}

DE_EXPORT int DEUnloadModule(const wchar_t* name)
{
    auto* engine = de::runningEngine();
    if (!engine || !name)
        return -1;
    return de::barrier(-1, [&] { return engine->modules.unload(name); });
}
