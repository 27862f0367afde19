// The ids the library uses: the interface module's from interface-ids.def as deqt::id::key, and
// the engine's as de::id::key from the engine's header.
#ifndef KX3DE_INTERFACE_QT_IDS_H
#define KX3DE_INTERFACE_QT_IDS_H

#include "de/de.h"

namespace deqt::id {
#define DQ_ID(key, value) constexpr int key = value;
#include "ids/interface-ids.def"
#undef DQ_ID
// The engine's class that the library registers, listed with the library's own.
using de::id::text_interface;
} // namespace deqt::id

#endif
