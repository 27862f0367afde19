#include "documents/member-ordinals.h"

namespace de {

namespace {

bool counted(const sDEObject* member, int classId)
{
    return member->id == 0 && member->cls->id == classId && !(member->stateBits & DE_STATE_LEFT_OUT);
}

} // namespace

std::optional<Ordinal> ordinalOf(const sDEObject* object)
{
    if (!object->owner || !counted(object, object->cls->id))
        return std::nullopt;
    int index = 0;
    for (const sDEObject* m : object->owner->members) {
        if (m == object)
            return Ordinal{index, object->cls->id};
        if (counted(m, object->cls->id))
            ++index;
    }
    return std::nullopt;
}

sDEObject* memberAtOrdinal(const sDEObject* owner, Ordinal ordinal)
{
    int index = 0;
    for (sDEObject* m : owner->members)
        if (counted(m, ordinal.classId) && index++ == ordinal.index)
            return m;
    return nullptr;
}

} // namespace de
