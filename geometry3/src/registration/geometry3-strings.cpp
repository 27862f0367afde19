/*
 * Turns the geometry key list into a table of wide names and ids, checks its order and uniqueness
 * while compiling, and registers it in one call.
 */
#include "ids/ids.h"
#include "registration/registration.h"

#include "de/de-key-lists.h"
#include "de/de-key-registration.h"

namespace g3 {

namespace {

using de::KeyBinding;

// __LINE__ records each key's own line in the .def file.
constexpr KeyBinding kKeys[] = {
#define G3_KEY(key, value) {L"" #key, value, __LINE__},
#include "de/de-geometry-keys.def"
#undef G3_KEY
};

constexpr char kKeysSource[] = "src/keys";

static_assert(de::keys::keysAtTheirPlaces(kKeys, de::keys::geometryKeysAtFirst, de::keys::firstGeometryId),
              "de-geometry-keys.def is out of order");
static_assert(de::keys::eachKeyAndIdOnce(kKeys), "de-geometry-keys.def binds a key or an id twice");

} // namespace

bool registerGeometry3Strings()
{
    return de::registerKeys(kKeys, kKeysSource);
}

} // namespace g3
