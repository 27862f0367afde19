// A module whose InitModule registers a class and then fails.
#include "de/de.h"

namespace {

int answer(sDEObject*, int message, void*)
{
    return message == 7890 ? 42 : 0;
}

} // namespace

DE_EXPORT int InitModule(void)
{
    DERegisterClass(7802, de::id::object, 0, answer);
    return -1;
}
