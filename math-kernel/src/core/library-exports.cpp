// The kernel's life cycle as other libraries see it.
#include "kx3mk/mk-core.h"
#include "library.h"

MK_EXPORT int MKInitLibraryInternal(void* console)
{
    if (!console)
        return -1;
    return mk::startLibrary(console) ? 1 : -1;
}

MK_EXPORT int MKFreeLibraryInternal(void)
{
    mk::stopLibrary();
    return 1;
}

MK_EXPORT int MKGetLibraryVersion(void)
{
    return mk::kBuildNumber;
}
