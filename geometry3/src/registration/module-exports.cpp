#include "geometry3/geometry3.h"
#include "registration/registration.h"

// Both steps always run, the classes also after a refused key: the class ids do not depend on
// the names.
DE_EXPORT int InitModule(void)
{
    bool strings = g3::registerGeometry3Strings();
    bool classes = g3::registerGeometry3Classes();
    return strings && classes ? 0 : -1;
}
