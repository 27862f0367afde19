/*
 * Resolves references to their target, climbs owners to the topmost one, and looks up attribute
 * elements.
 */
#include "de/de.h"

#include <algorithm>
#include <vector>

DE_EXPORT sDEObject* DEDereference(sDEObject* object)
{
    // A document can be made to hold references that lead back to themselves.
    std::vector<sDEObject*> followed;
    while (object && DEIsA(object, de::id::reference) > 0) {
        // Meeting an object twice means a loop, such as A to B to A, which has no final target and
        // answers null.
        if (std::find(followed.begin(), followed.end(), object) != followed.end())
            return nullptr;
        followed.push_back(object);
        object = DEGetAttributeElement(object, de::id::reference_target, 0);
    }
    return object;
}

DE_EXPORT sDEObject* DEGetTopOwner(sDEObject* object)
{
    for (sDEObject* owner = DEGetOwner(object); owner; owner = DEGetOwner(owner))
        object = owner;
    return object;
}

DE_EXPORT sDEObject* DELookupAttributeElement(sDEObject* object, int attributeId, int index, int dereference, int classId)
{
    sDEObject* element = DEGetAttributeElement(object, attributeId, index);
    if (dereference == 1)
        element = DEDereference(element);
    // The class is tested after any dereferencing, so classId applies to the target rather than
    // the reference; zero accepts any class.
    if (element && classId != 0 && DEIsA(element, classId) <= 0)
        return nullptr;
    return element;
}
