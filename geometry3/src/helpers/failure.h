// Preconditions of the module. G3_FAILS(condition, "text") reports a failed condition on the
// engine console, against the source file as the module names it ("src/" and the file's stem,
// G3_SOURCE, set per file by the build) and the line, and is true when the caller must give up.
#ifndef KX3DE_GEOMETRY3_FAILURE_H
#define KX3DE_GEOMETRY3_FAILURE_H

#include "de/de.h"

#define G3_FAILS(condition, text) (DEFailsHere((condition) ? 1 : 0, G3_SOURCE, __LINE__, "" text) != 0)

#endif
