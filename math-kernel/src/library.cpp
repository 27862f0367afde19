#include "library.h"

#include "core/real-approximation.h"
#include "curves/topology.h"

namespace mk {

void* pConsole = nullptr;
ApproxTable* gApproxTable = nullptr;
LineTopology* gLineTopology = nullptr;
ConicTopology* gConicTopology = nullptr;
PlaneTopology* gPlaneTopology = nullptr;
QuadricTopology* gQuadricTopology = nullptr;

namespace {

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

bool startLibrary(void* console) noexcept
{
    try {
        pConsole = console;
        initRealApproxTable();
        buildOnce(gLineTopology);
        buildOnce(gConicTopology);
        buildOnce(gPlaneTopology);
        buildOnce(gQuadricTopology);
        return true;
    } catch (...) {
        return false;
    }
}

void stopLibrary() noexcept
{
    release(gLineTopology);
    release(gConicTopology);
    release(gPlaneTopology);
    release(gQuadricTopology);
    freeRealApproxTable();
}

} // namespace mk
