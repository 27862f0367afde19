// The kernel's start, stop and only global state: the console given at start (kept for the
// caller, never written by the kernel), the exact-value table and the topology singletons.
#pragma once

namespace mk {

extern void* pConsole;

constexpr int kBuildNumber = 318;

// Builds what is missing; what was built by an earlier start stays. False when something could
// not be built.
bool startLibrary(void* console) noexcept;
void stopLibrary() noexcept;

} // namespace mk
