#include "de/de.h"

// Clones come with undo; until then every call fails and changes nothing.

DE_EXPORT sDECloneTable* DECreateCloneTable(void)
{
    return nullptr;
}

DE_EXPORT void DEDestroyCloneTable(sDECloneTable*) {}

DE_EXPORT int DECloneObjects(sDEObjectSet*, sDECloneTable*, sDEObject*, int)
{
    return -1;
}

DE_EXPORT int DEParseAndCloneObjectElements(sDETreeRep*, sDEObject*, sDEObjectStream*)
{
    return -1;
}
