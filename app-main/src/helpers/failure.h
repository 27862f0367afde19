// Preconditions of the controller. APP_FAILS(condition, "text") reports a failed condition on the
// engine console against the controller's source (APP_SOURCE, set per file by the build) and the
// line, and is true when the caller must give up.
#ifndef TIVRA_APP_FAILURE_H
#define TIVRA_APP_FAILURE_H

#include "de/de.h"

#define APP_FAILS(condition, text) (DEFailsHere((condition) ? 1 : 0, APP_SOURCE, __LINE__, "" text) != 0)

#endif
