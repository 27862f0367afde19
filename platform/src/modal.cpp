/*
 * Keeps one process-wide count without locking; an unmatched leave stays at 0.
 */
#include "platform/platform.h"

namespace platform {

namespace {

int depth = 0;

} // namespace

void enterModal()
{
    ++depth;
}

void leaveModal()
{
    if (depth > 0)
        --depth;
}

int modalDepth()
{
    return depth;
}

} // namespace platform
