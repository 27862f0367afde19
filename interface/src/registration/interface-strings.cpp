#include "ids/ids.h"
#include "registration/registration.h"

#include "de/de-key-registration.h"


namespace ui {

namespace {

using de::KeyBinding;

constexpr KeyBinding kKeys[] = {
#define UI_KEY(key, value) {L"" #key, value, __LINE__},
#include "ids/keys.def"
#undef UI_KEY
};

constexpr char kKeysSource[] = "src/keys";
constexpr int firstLibraryId = 6000;
constexpr int lastLibraryId = 6267;

constexpr bool isLibraryId(int id)
{
    return id >= firstLibraryId && id <= lastLibraryId;
}

// The library's own ids ascend through the list; every other key follows the library key it is
// bound after.
consteval bool keysInBindingOrder()
{
    int previous = 0;
    for (const KeyBinding& k : kKeys) {
        if (!isLibraryId(k.id))
            continue;
        if (k.id <= previous)
            return false;
        previous = k.id;
    }
    return true;
}

// Compared character by character: some compilers cannot measure a wide string at compile time.
consteval bool sameKey(const wchar_t* a, const wchar_t* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

consteval bool eachKeyAndIdOnce()
{
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        for (std::size_t j = i + 1; j < std::size(kKeys); ++j)
            if (kKeys[i].id == kKeys[j].id || sameKey(kKeys[i].key, kKeys[j].key))
                return false;
    return true;
}

static_assert(std::size(kKeys) == 260, "253 library keys and seven shared ones");
static_assert(keysInBindingOrder(), "keys.def is out of order");
static_assert(eachKeyAndIdOnce(), "keys.def binds a key or an id twice");

} // namespace

bool registerInterfaceStrings()
{
    return de::registerKeys(kKeys, kKeysSource);
}

} // namespace ui
