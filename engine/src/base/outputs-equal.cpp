#include "de/de.h"

namespace {

constexpr int areObjectsEquivalent = 2003;

} // namespace

namespace de {

int areOutputsEqual(sDEObject* a, sDEObject* b)
{
    sDEObject* relationA = DEGetControllingRelation(a);
    sDEObject* relationB = DEGetControllingRelation(b);
    if (!relationA || !relationB || DEGetClass(relationA) != DEGetClass(relationB))
        return 0;
    sDEObject* pair[2] = {a, b};
    return DEProcessMessage(relationA, areObjectsEquivalent, pair) == 1 ? 1 : 0;
}

} // namespace de
