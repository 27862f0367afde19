// A module that registers one class and counts how often its InitModule ran while it was mapped.
#include "de/de.h"

namespace {

int gInitCount = 0;

} // namespace

DE_EXPORT int testModuleInitCount(void)
{
    return gInitCount;
}

DE_EXPORT int InitModule(void)
{
    ++gInitCount;
    return DERegisterClass(7801, de::id::object, 0, DEGetClassMessageProc(de::id::object)) > 0 ? 0 : -1;
}
