#include "de/de.h"

// Layout boxes come with the workspace layout; until then every call fails.

DE_EXPORT DEBoxHierarchy* DECreateBoxHierarchy(int, int, int, int, sDEObject*, DEBoxHierarchy*)
{
    return nullptr;
}

DE_EXPORT void DEDestroyBoxHierarchy(DEBoxHierarchy*) {}

DE_EXPORT bool DEGetObjectBoxInHierarchy(DEBoxHierarchy*, sDEObject*, DEBoxHierarchy**, int*, int*)
{
    return false;
}

DE_EXPORT DEBoxHierarchy* DEPickBox(DEBoxHierarchy*, int, int, int*, int*, int, int)
{
    return nullptr;
}
