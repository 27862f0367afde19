// The ids the desktop host uses: the interface module's as host::id::key, and the engine's.
#ifndef TIVRA_HOST_IDS_H
#define TIVRA_HOST_IDS_H

#include "de/de.h"

namespace host::id {
#define HOST_ID(key, value) constexpr int key = value;
#include "host-ids.def"
#undef HOST_ID
} // namespace host::id

#endif
