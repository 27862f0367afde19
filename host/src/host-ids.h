// The ids the desktop host uses: the interface module's as host::id::key from the engine's
// de-interface-keys.def, and the engine's.
#ifndef TIVRA_HOST_IDS_H
#define TIVRA_HOST_IDS_H

#include "de/de.h"

namespace host::id {
#define UI_KEY(key, value) constexpr int key = value;
#include "de/de-interface-keys.def"
#undef UI_KEY
} // namespace host::id

#endif
