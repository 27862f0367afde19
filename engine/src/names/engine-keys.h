// The engine's own keys: the names every module may use from the start, bound to the ids of
// de/de-ids.def.
#ifndef KX3DE_ENGINE_KEYS_H
#define KX3DE_ENGINE_KEYS_H

#include <span>

namespace de {

struct EngineKey {
    int id;
    const wchar_t* name;
};

// The engine owns the ids below this one; modules own the fixed ids from it on.
constexpr int firstModuleId = 5000;

// Every named id of the engine, in ascending order.
std::span<const EngineKey> engineKeys();

// Ids handed out for names created at run time lie above every fixed range.
constexpr int firstCreatedId = 100000;

} // namespace de

#endif
