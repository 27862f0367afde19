// The module's ids by their keys, from the engine's de-geometry-keys.def: g3::id::point3 is the id
// of point3.
#ifndef KX3DE_GEOMETRY3_IDS_H
#define KX3DE_GEOMETRY3_IDS_H

namespace g3::id {
#define G3_KEY(key, value) constexpr int key = value;
#include "de/de-geometry-keys.def"
#undef G3_KEY
} // namespace g3::id

#endif
