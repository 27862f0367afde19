/*
 * Turns the key into an id once, then asks the object and its owners, nearest first, for a member
 * with that id.
 */
#include "utils/members.h"

namespace deqt {

sDEObject* memberUpward(sDEObject* object, const wchar_t* key)
{
    const int keyId = DEGetStringIndex(key, 0);
    if (keyId == 0)
        return nullptr;
    for (; object; object = DEGetOwner(object))
        if (sDEObject* member = DEGetMemberByID(object, keyId))
            return member;
    return nullptr;
}

} // namespace deqt
