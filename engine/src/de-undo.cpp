#include "de/de.h"

// Delta trees are not built yet: every call fails and hands out no tree.

DE_EXPORT sDETreeRep* DESerializeObjectForUndo(sDEObject*)
{
    return nullptr;
}

DE_EXPORT int DEBuildDeltaTrees(sDETreeRep*, sDETreeRep*, sDETreeRep**, sDETreeRep**)
{
    return -1;
}
