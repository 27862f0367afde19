/* The modules' key lists, de-geometry-keys.def and de-interface-keys.def, each kept once here and
   included by every module that names their ids, with the rules their order keeps. A list holds
   the keys its module started with, then the keys added later in order among themselves; the
   modules check their lists at compile time and the engine's tests check the rules. */
#ifndef KX3DE_DE_KEY_LISTS_H
#define KX3DE_DE_KEY_LISTS_H

#include "de/de-key-registration.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace de::keys {

// The geometry module's first keys stand in ASCII order, each at its place from firstGeometryId.
constexpr std::size_t geometryKeysAtFirst = 290;
constexpr int firstGeometryId = 5000;
// The interface's first keys: 253 of its own, bound in ascending order of id from
// firstInterfaceId, and seven shared with the engine or the geometry module.
constexpr std::size_t interfaceKeysAtFirst = 260;
constexpr int firstInterfaceId = 6000;

// The first `atFirst` keys in strict ASCII order, the later ones in strict ASCII order among
// themselves, and every key whose id is the module's (from firstId) at its place: the key at
// place n has the id firstId + n. Keys of ids other modules own leave their places unbound.
constexpr bool keysAtTheirPlaces(std::span<const KeyBinding> keys, std::size_t atFirst, int firstId)
{
    for (std::size_t n = 0; n < keys.size(); ++n) {
        if (n > 0 && n != atFirst && std::wstring_view(keys[n - 1].key) >= std::wstring_view(keys[n].key))
            return false;
        if (keys[n].id >= firstId && keys[n].id != firstId + int(n))
            return false;
    }
    return keys.size() >= atFirst;
}

// The module's own ids (from firstId) ascend through the list; a key of an id another module owns
// is bound after the key before it.
constexpr bool ownIdsAscend(std::span<const KeyBinding> keys, std::size_t atFirst, int firstId)
{
    int previous = 0;
    for (const KeyBinding& k : keys) {
        if (k.id < firstId)
            continue;
        if (k.id <= previous)
            return false;
        previous = k.id;
    }
    return keys.size() >= atFirst;
}

// Compared character by character: some compilers cannot measure a wide string at compile time.
constexpr bool sameKey(const wchar_t* a, const wchar_t* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool eachKeyAndIdOnce(std::span<const KeyBinding> keys)
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i].id == keys[j].id || sameKey(keys[i].key, keys[j].key))
                return false;
    return true;
}

// Two lists name a key the other also names with the same id, and an id with the same key: the
// engine refuses a key bound to a second id, so a module would fail to load.
constexpr bool sharedKeysAgree(std::span<const KeyBinding> one, std::span<const KeyBinding> other)
{
    for (const KeyBinding& a : one)
        for (const KeyBinding& b : other)
            if ((a.id == b.id) != sameKey(a.key, b.key))
                return false;
    return true;
}

} // namespace de::keys

#endif
