// The ids the instance uses: the interface module's as tivra::id::key, and the engine's.
#ifndef KX3DE_BROWSER_PLUGIN_IDS_H
#define KX3DE_BROWSER_PLUGIN_IDS_H

#include "de/de.h"

namespace tivra::id {
#define BP_ID(key, value) constexpr int key = value;
#include "interface-ids.def"
#undef BP_ID
} // namespace tivra::id

#endif
