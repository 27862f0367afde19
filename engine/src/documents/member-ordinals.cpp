/*
 * Names members without an id by an ordinal kept in their owner's memberIds, paired with the class
 * id, and finds or restores a member by that pair.
 */
#include "documents/member-ordinals.h"

namespace de {

namespace {

bool counted(const sDEObject* member)
{
    return member->id == 0 && !(member->stateBits & DE_STATE_LEFT_OUT);
}

} // namespace

std::optional<Ordinal> ordinalOf(sDEObject* object)
{
    if (!object->owner || !counted(object))
        return std::nullopt;
    const int ordinal = object->owner->memberIds.ordinalOf(object);
    return ordinal != 0 ? std::optional(Ordinal{ordinal, object->cls->id}) : std::nullopt;
}

sDEObject* memberAtOrdinal(sDEObject* owner, Ordinal ordinal)
{
    sDEObject* member = owner->memberIds.memberAtOrdinal(ordinal.index);
    // The member is tested again as it is now: one that has since gained an id or been left out is
    // not found.
    return member && member->cls->id == ordinal.classId && counted(member) ? member : nullptr;
}

void restoreOrdinal(sDEObject* object, Ordinal ordinal)
{
    if (object->owner && object->cls->id == ordinal.classId)
        object->owner->memberIds.restoreOrdinal(object, ordinal.index);
}

} // namespace de
