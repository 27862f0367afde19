#include "interface/interface.h"
#include "registration/registration.h"

// Both steps always run, the classes also after a refused key: the class ids do not depend on
// the names.
DE_EXPORT int InitModule(void)
{
    bool strings = ui::registerInterfaceStrings();
    bool classes = ui::registerInterfaceClasses();
    return strings && classes ? 0 : -1;
}
