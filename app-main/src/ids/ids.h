// The ids the controller uses: those of the interface and geometry modules from app-ids.def as
// app::id::key, and the engine's as de::id::key from the engine's header.
#ifndef TIVRA_APP_IDS_H
#define TIVRA_APP_IDS_H

#include "de/de.h"

namespace app::id {
#define APP_ID(key, value) constexpr int key = value;
#include "ids/app-ids.def"
#undef APP_ID
} // namespace app::id

#endif
