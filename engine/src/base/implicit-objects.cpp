#include "de/de.h"

#include <span>

namespace {

constexpr int linkAttributes = 1001;
constexpr int operate = 1021;
constexpr int defined = 1;
constexpr int implicitSlots = 5;

// Operates the relation at once, as the pick that made it waits for the answer.
int operatedAndDefined(sDEObject* relation, std::span<sDEObject* const> outputs)
{
    if (DEProcessMessage(relation, linkAttributes, nullptr) < 0 || DEProcessMessage(relation, operate, nullptr) < 0)
        return -1;
    for (sDEObject* output : outputs)
        if (DECheckObjectStateBits(output, defined, defined) <= 0)
            return 0;
    return 1;
}

} // namespace

namespace de {

int operateAndCheckImplicit(sDEObject* output, sDEObject* relation, DEPickInfo* pick)
{
    if (DEFailsHere(output && relation, __FILE__, __LINE__, "output != 0 && relation != 0"))
        return -1;
    // Recorded first: whoever cleans up the pick finds the objects also when they failed.
    if (pick) {
        pick->implicit[0] = output;
        pick->implicit[1] = relation;
    }
    return operatedAndDefined(relation, std::span(&output, 1));
}

int operateAndCheckImplicitPointSequence(int count, sDEObject** outputs, sDEObject* relation, DECreateImplicitObjects* record)
{
    if (DEFailsHere(record != nullptr, __FILE__, __LINE__, "cio != 0")
        || DEFailsHere(record->pv && record->pv->entries, __FILE__, __LINE__, "pv != 0")
        || DEFailsHere(record->index >= 0 && record->index < record->pv->nMax, __FILE__, __LINE__,
                       "(cio->index>=0) && (cio->index<pv->nMax)")
        || DEFailsHere(count > 0 && count < implicitSlots && outputs && relation, __FILE__, __LINE__,
                       "count > 0 && count < 5 && outputs != 0 && relation != 0"))
        return -1;
    std::span<sDEObject* const> made(outputs, static_cast<std::size_t>(count));
    for (sDEObject* output : made)
        if (DEFailsHere(output != nullptr, __FILE__, __LINE__, "output != 0"))
            return -1;
    DEPickInfo& pick = record->pv->entries[record->index];
    for (std::size_t i = 0; i < made.size(); ++i)
        pick.implicit[i] = made[i];
    pick.implicit[count] = relation;
    return operatedAndDefined(relation, made);
}

} // namespace de
