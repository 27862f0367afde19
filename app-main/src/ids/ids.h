// The ids the controller uses: those of the interface and geometry modules as app::id::key from
// the engine's key lists, and the engine's as de::id::key. The controller binds no key of its own:
// the modules bind these keys when they load.
#ifndef TIVRA_APP_IDS_H
#define TIVRA_APP_IDS_H

#include "de/de.h"

// Both modules list position, with one id: the lists stand in namespaces of their own, so that
// only a use of position would be ambiguous.
namespace app::id {
inline namespace geometry {
#define G3_KEY(key, value) constexpr int key = value;
#include "de/de-geometry-keys.def"
#undef G3_KEY
} // namespace geometry
inline namespace interface {
#define UI_KEY(key, value) constexpr int key = value;
#include "de/de-interface-keys.def"
#undef UI_KEY
} // namespace interface
// An id in the interface's range that no module binds a key to: the controller answers the
// question of the application's mode under it.
constexpr int get_application_mode = 6049;
} // namespace app::id

#endif
