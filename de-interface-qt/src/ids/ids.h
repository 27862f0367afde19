// The ids the library uses: the interface module's as deqt::id::key from the engine's
// de-interface-keys.def, two of the geometry module's, and the engine's as de::id::key. The library
// binds no key of its own: the modules bind these keys when they load.
#ifndef KX3DE_INTERFACE_QT_IDS_H
#define KX3DE_INTERFACE_QT_IDS_H

#include "de/de.h"

namespace deqt::id {
#define UI_KEY(key, value) constexpr int key = value;
#include "de/de-interface-keys.def"
#undef UI_KEY
namespace geometry {
#define G3_KEY(key, value) constexpr int key = value;
#include "de/de-geometry-keys.def"
#undef G3_KEY
} // namespace geometry
// The view selection dialog recognises a view's lens by the geometry module's lens class.
using geometry::lens;
// The coordinates palette asks the geometry module whether the edited object, or a new free
// point, takes the typed values.
using geometry::query_set_affine_double_coordinates_values;
// The engine's class that the library registers, listed with the library's own.
using de::id::text_interface;
} // namespace deqt::id

#endif
