// A module that calls an engine function the engine does not have: it must not load.
#include "de/de.h"

DE_EXPORT int DEFunctionNoEngineHas(void);

DE_EXPORT int InitModule(void)
{
    DERegisterClass(7803, de::id::object, 0, DEGetClassMessageProc(de::id::object));
    return DEFunctionNoEngineHas();
}
