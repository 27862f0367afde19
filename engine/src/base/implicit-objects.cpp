/*
 * Records a relation and its outputs in a pick entry, operates the relation and checks the
 * outputs. The answer is 1 when every output is defined, 0 when one is not, and -1 for refused
 * arguments or a failed message.
 */
#include "de/de.h"

#include <span>

namespace {

// One slot goes to the relation, which leaves room for at most four outputs.
constexpr int implicitSlots = 5;

// Operates the relation at once, as the pick that made it waits for the answer.
int operatedAndDefined(sDEObject* relation, std::span<sDEObject* const> outputs)
{
    // Attributes are linked before operating, and a negative answer to the first message keeps the
    // second from being sent.
    if (DEProcessMessage(relation, de::id::link_attributes, nullptr) < 0
        || DEProcessMessage(relation, de::id::operate, nullptr) < 0)
        return -1;
    for (sDEObject* output : outputs)
        if (DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0)
            return 0;
    return 1;
}

} // namespace

namespace de {

int operateAndCheckImplicit(sDEObject* output, sDEObject* relation, DEPickInfo* pick)
{
    if (DE_FAILS(output && relation, "output != 0 && relation != 0"))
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
    // The order matters: record and pv must be known to exist before the later checks read through
    // them.
    if (DE_FAILS(record != nullptr, "cio != 0")
        || DE_FAILS(record->pv && record->pv->entries, "pv != 0")
        || DE_FAILS(record->index >= 0 && record->index < record->pv->nMax,
                    "(cio->index>=0) && (cio->index<pv->nMax)")
        || DE_FAILS(count > 0 && count < implicitSlots && outputs && relation,
                    "count > 0 && count < 5 && outputs != 0 && relation != 0"))
        return -1;
    std::span<sDEObject* const> made(outputs, static_cast<std::size_t>(count));
    // Outputs are checked before any is recorded, so a refused call leaves the pick entry
    // unchanged.
    for (sDEObject* output : made)
        if (DE_FAILS(output != nullptr, "output != 0"))
            return -1;
    DEPickInfo& pick = record->pv->entries[record->index];
    for (std::size_t i = 0; i < made.size(); ++i)
        pick.implicit[i] = made[i];
    // The relation follows the last output: three outputs fill slots 0 to 2 and the relation takes
    // slot 3.
    pick.implicit[count] = relation;
    return operatedAndDefined(relation, made);
}

} // namespace de
