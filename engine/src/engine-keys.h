// The engine's own ids: the names every module may use from the start, and the ids of the
// messages and classes that the engine itself sends or registers.
#ifndef KX3DE_ENGINE_KEYS_H
#define KX3DE_ENGINE_KEYS_H

#include <span>

namespace de {

struct EngineKey {
    int id;
    const wchar_t* name;
};

// Every named id below 5000, in ascending order.
std::span<const EngineKey> engineKeys();

// Ids handed out for names created at run time lie above every fixed range.
constexpr int firstCreatedId = 100000;

namespace ids {
constexpr int createRep = 1012;
constexpr int destroyRep = 1013;
constexpr int memberAdded = 1014;
constexpr int memberRemoved = 1015;
constexpr int setOwner = 1016;
constexpr int object = 1020;
constexpr int queryAttributeArity = 1023;
constexpr int queryAcceptMember = 1024;
} // namespace ids

} // namespace de

#endif
