// The geometry module's ids as ui::geometry::key. Modules reach each other only through engine
// messages, so the library names the ids it sends or tests for from the module's key list, as
// documents fix them.
#ifndef KX3DE_INTERFACE_GEOMETRY_IDS_H
#define KX3DE_INTERFACE_GEOMETRY_IDS_H

namespace ui::geometry {
#define G3_KEY(key, value) constexpr int key = value;
#include "de/de-geometry-keys.def"
#undef G3_KEY
} // namespace ui::geometry

#endif
