/*
 * Expands de-interface-keys.def into a table of key text, id and line, checks at compile time that
 * ids ascend and nothing is bound twice, and hands the table to the engine in one call.
 */
#include "ids/ids.h"
#include "registration/registration.h"

#include "de/de-key-lists.h"
#include "de/de-key-registration.h"

namespace ui {

namespace {

using de::KeyBinding;

constexpr KeyBinding kKeys[] = {
#define UI_KEY(key, value) {L"" #key, value, __LINE__},
#include "de/de-interface-keys.def"
#undef UI_KEY
};

constexpr char kKeysSource[] = "src/keys";

static_assert(de::keys::ownIdsAscend(kKeys, de::keys::interfaceKeysAtFirst, de::keys::firstInterfaceId),
              "de-interface-keys.def is out of order");
static_assert(de::keys::eachKeyAndIdOnce(kKeys), "de-interface-keys.def binds a key or an id twice");

} // namespace

bool registerInterfaceStrings()
{
    return de::registerKeys(kKeys, kKeysSource);
}

} // namespace ui
