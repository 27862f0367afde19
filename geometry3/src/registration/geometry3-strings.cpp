#include "ids/ids.h"
#include "registration/registration.h"

#include "de/de-key-registration.h"

#include <string_view>

namespace g3 {

namespace {

using de::KeyBinding;

constexpr KeyBinding kKeys[] = {
#define G3_KEY(key, value) {L"" #key, value, __LINE__},
#include "ids/keys.def"
#undef G3_KEY
};

constexpr char kKeysSource[] = "src/keys";
constexpr int firstModuleId = 5000;

// Keys in strict ASCII order, each at its place: the key at place n has the id 5000 + n unless the
// engine owns its id.
consteval bool keysAtTheirPlaces()
{
    for (std::size_t n = 0; n < std::size(kKeys); ++n) {
        if (n > 0 && std::wstring_view(kKeys[n - 1].key) >= std::wstring_view(kKeys[n].key))
            return false;
        if (kKeys[n].id >= firstModuleId && kKeys[n].id != firstModuleId + int(n))
            return false;
    }
    return true;
}

static_assert(std::size(kKeys) == 290);
static_assert(keysAtTheirPlaces(), "keys.def is out of order");

} // namespace

bool registerGeometry3Strings()
{
    return de::registerKeys(kKeys, kKeysSource);
}

} // namespace g3
