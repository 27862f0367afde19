/*
 * Treats two outputs as equal only when their controlling relations exist, share a class and
 * answer 1 when asked about the pair.
 */
#include "de/de.h"

namespace de {

int areOutputsEqual(sDEObject* a, sDEObject* b)
{
    sDEObject* relationA = DEGetControllingRelation(a);
    sDEObject* relationB = DEGetControllingRelation(b);
    if (!relationA || !relationB || DEGetClass(relationA) != DEGetClass(relationB))
        return 0;
    sDEObject* pair[2] = {a, b};
    return DEProcessMessage(relationA, id::are_objects_equivalent, pair) == 1 ? 1 : 0;
}

} // namespace de
