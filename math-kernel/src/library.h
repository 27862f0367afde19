// The console given at start: kept for the caller, never written by the kernel.
#pragma once

namespace mk {

extern void* pConsole;

} // namespace mk
