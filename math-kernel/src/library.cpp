// Start and stop of the kernel and its only global state.
#include "library.h"

#include "kx3mk/mk-core.h"
#include "real-approximation.h"
#include "topology.h"

namespace mk {

void* pConsole = nullptr;
ApproxTable* gApproxTable = nullptr;
LineTopology* gLineTopology = nullptr;
ConicTopology* gConicTopology = nullptr;
PlaneTopology* gPlaneTopology = nullptr;
QuadricTopology* gQuadricTopology = nullptr;

namespace {

constexpr int kBuildNumber = 318;

// A topology whose construction fails frees what it had allocated; the ones already built stay
// for the next start.
template <class T>
void buildOnce(T*& global)
{
    if (!global)
        global = new T();
}

template <class T>
void release(T*& global)
{
    delete global;
    global = nullptr;
}

} // namespace

} // namespace mk

MK_EXPORT int MKInitLibraryInternal(void* console)
{
    if (!console)
        return -1;
    try {
        mk::pConsole = console;
        mk::initRealApproxTable();
        mk::buildOnce(mk::gLineTopology);
        mk::buildOnce(mk::gConicTopology);
        mk::buildOnce(mk::gPlaneTopology);
        mk::buildOnce(mk::gQuadricTopology);
        return 1;
    } catch (...) {
        return -1;
    }
}

MK_EXPORT int MKFreeLibraryInternal(void)
{
    mk::release(mk::gLineTopology);
    mk::release(mk::gConicTopology);
    mk::release(mk::gPlaneTopology);
    mk::release(mk::gQuadricTopology);
    mk::freeRealApproxTable();
    return 1;
}

MK_EXPORT int MKGetLibraryVersion(void)
{
    return mk::kBuildNumber;
}
