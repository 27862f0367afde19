#include "names/engine-keys.h"

#include "de/de.h"

#include <algorithm>

namespace de {

namespace {

constexpr EngineKey kEngineKeys[] = {
#define DE_ID(key, value) {id::key, L"" #key},
#include "de/de-ids.def"
#undef DE_ID
};

// Each id once, in the order the table promises, inside the engine's range.
static_assert(std::ranges::adjacent_find(kEngineKeys, std::ranges::greater_equal{}, &EngineKey::id)
              == std::end(kEngineKeys));
static_assert(kEngineKeys[0].id > 0 && std::end(kEngineKeys)[-1].id < firstModuleId);

} // namespace

std::span<const EngineKey> engineKeys()
{
    return kEngineKeys;
}

} // namespace de
