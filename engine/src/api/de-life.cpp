/*
 * Starts and stops the engine together with the math kernel. The kernel comes up first and goes
 * down last, so it is there for as long as the engine runs.
 */
#include "de/de-barrier.h"
#include "engine.h"
#include "modules/math-kernel-table.h"
#include "support/console.h"

DE_EXPORT int DEInitialize(const wchar_t*, const char* libraryFolder)
{
    // Starts are not counted: a second one changes nothing, and a single DETerminate ends them
    // all.
    if (de::runningEngine())
        return 1;
    // The kernel keeps the console pointer for its callers and never reads it.
    if (MKInitLibraryInternal(const_cast<sDEConsole*>(&de::currentConsole())) < 0)
        return -1;
    if (!de::barrier(false, [&] {
            de::startEngine(libraryFolder ? libraryFolder : "");
            return true;
        })) {
        // When the engine does not start, the kernel is released again, so a later attempt begins
        // from the same state.
        MKFreeLibraryInternal();
        return -1;
    }
    return 1;
}

DE_EXPORT void DETerminate(void)
{
    if (!de::runningEngine())
        return;
    de::barrier([] { de::stopEngine(); });
    MKFreeLibraryInternal();
}

DE_EXPORT const DEMathKernel* DEGetMathKernelInstance(void)
{
    return de::runningEngine() ? &de::mathKernelTable() : nullptr;
}
