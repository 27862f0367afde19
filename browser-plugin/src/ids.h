// The ids the instance uses: the interface module's as tivra::id::key from the engine's
// de-interface-keys.def, and the engine's.
#ifndef KX3DE_BROWSER_PLUGIN_IDS_H
#define KX3DE_BROWSER_PLUGIN_IDS_H

#include "de/de.h"

namespace tivra::id {
#define UI_KEY(key, value) constexpr int key = value;
#include "de/de-interface-keys.def"
#undef UI_KEY
} // namespace tivra::id

#endif
