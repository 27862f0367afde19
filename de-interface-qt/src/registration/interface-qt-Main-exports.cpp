#include "interface-qt/interface-qt.h"

#include "registration/registration.h"
#include "utils/failure.h"

// The classes in their order; the first refusal ends the entry, and the classes registered before
// it stay registered.
DE_EXPORT int InitModule(void)
{
    bool ok = true;
    for (const deqt::ClassEntry& c : deqt::classEntries()) {
        ok = ok && c.registerClass();
        if (DQ_FAILS(ok, "ok"))
            return -1;
    }
    return 0;
}

DE_EXPORT bool registerInterfaceQtStrings(void)
{
    return true;
}

DE_EXPORT bool registerInterfaceQtClasses(void)
{
    return true;
}
