// The library's ids by their keys, from the engine's de-interface-keys.def: ui::id::document is the
// id of document.
#ifndef KX3DE_INTERFACE_IDS_H
#define KX3DE_INTERFACE_IDS_H

namespace ui::id {
#define UI_KEY(key, value) constexpr int key = value;
#include "de/de-interface-keys.def"
#undef UI_KEY
} // namespace ui::id

#endif
