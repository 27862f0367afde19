// Preconditions of the library. UI_FAILS(condition, "text") reports a failed condition on the
// engine console, against the source file as the library names it ("src/" and the file's stem,
// UI_SOURCE, set per file by the build) and the line, and is true when the caller must give up.
#ifndef KX3DE_INTERFACE_FAILURE_H
#define KX3DE_INTERFACE_FAILURE_H

#include "de/de.h"

#define UI_FAILS(condition, text) (DEFailsHere((condition) ? 1 : 0, UI_SOURCE, __LINE__, "" text) != 0)

#endif
