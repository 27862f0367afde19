/*
 * Answers the time in milliseconds from an installed source or else from the steady clock, whose
 * starting point is arbitrary, so only differences between readings carry meaning.
 */
#include "de/de.h"

#include <chrono>

namespace {

double (*gSource)(void*) = nullptr;
void* gSourceData = nullptr;

} // namespace

DE_EXPORT double DEGetTimeInMS(void)
{
    if (gSource)
        return gSource(gSourceData);
    using Milliseconds = std::chrono::duration<double, std::milli>;
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

DE_EXPORT void DESetTimeSource(double (*source)(void* data), void* data)
{
    gSource = source;
    gSourceData = source ? data : nullptr;
}
