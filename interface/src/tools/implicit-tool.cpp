/*
 * Lets a single picked object finish a construction when one of the tool's members accepts it.
 * Constructor input passes through process to processConstructorInput, which answers 1 while there
 * is no input, 0 to refuse and 2 when the object completes the tool. An object that already has an
 * id must also appear among the event's existing-double picks. The tool keeps no state between
 * messages, so each decision rests on the input and the current members alone.
 */
#include "tools/implicit-tool.h"

#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <algorithm>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// Event class 0x1; points in space, sub-objects and other implicit objects; picked objects are
// never used unchanged.
constexpr int kConstructorFlags = 0x381;
// The pick that an existing double replaced.
constexpr int existingDoublePick = 29;

// False when there is no event, pick vector or entry list, so an existing object is refused unless
// a pick vouches for it.
bool pickHoldsExisting(const DEProcessConstructorInput& pci, sDEObject* object)
{
    const DEPickVector* pv = pci.event ? pci.event->pickVector : nullptr;
    if (!pv || !pv->entries)
        return false;
    return std::any_of(pv->entries, pv->entries + pv->n, [&](const DEPickInfo& pick) {
        return pick.kind == existingDoublePick && pick.implicit[0] == object;
    });
}

// A member accepts a new object of its own class that it finds compatible, or one made by a
// relation of its class.
bool memberAccepts(sDEObject* member, sDEObject* object, int relationClass)
{
    const int memberClass = DEGetClass(member);
    if (memberClass == DEGetClass(object)) {
        // The message gets the address of a copy, so a write through it leaves object unchanged.
        sDEObject* candidate = object;
        if (DEProcessMessage(member, de::id::query_compatible_subtype, &candidate) > 0)
            return true;
    }
    // Class 0 stands for an object without a controlling relation and must not match.
    return relationClass != 0 && memberClass == relationClass;
}

int processConstructorInput(sDEObject* tool, DEProcessConstructorInput& pci)
{
    pci.prompt = DEGetStringIndex(L"implicit_object_string", 1);
    if (pci.nInput == 0)
        return 1;
    if (pci.nInput > 1 || !pci.input)
        return 0;
    sDEObject* object = pci.input[0];
    if (!object)
        return 0;
    sDEObject* relation = DEGetControllingRelation(object);
    const int relationClass = relation ? DEGetClass(relation) : 0;
    const bool existing = DEGetID(object) != 0;
    if (existing) {
        if (!pickHoldsExisting(pci, object))
            return 0;
        pci.prompt = DEGetStringIndex(L"existing_implicit_object_string", 1);
    }
    // The members are read afresh on each call; a tool without members accepts nothing.
    const std::vector<sDEObject*> members = membersOfClass(tool, 0);
    if (std::none_of(members.begin(), members.end(),
                     [&](sDEObject* member) { return memberAccepts(member, object, relationClass); }))
        return 0;
    // Runs only after a member has accepted, so a refused object never reaches the callback.
    if (existing && pci.existing && pci.existing->process)
        pci.existing->process(pci.existing->data, object);
    return 2;
}

int process(sDEObject* tool, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_constructor_flags:
        return kConstructorFlags;
    case de::id::query_accept_member:
        return 1;
    case de::id::process_constructor_input: {
        auto* pci = static_cast<DEProcessConstructorInput*>(data);
        if (UI_FAILS(pci != nullptr, "pci != 0"))
            return -1;
        return processConstructorInput(tool, *pci);
    }
    default:
        return baseProc(tool, messageId, data);
    }
}

} // namespace

// Kinds not listed count as offers: 29 gives false, 3 gives true. A new kind of direct pick must
// therefore be added here.
bool isImplicitPickType(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 12:
    case 20:
    case 21:
    case 28:
    case 29:
        return false;
    default:
        return true;
    }
}

bool registerImplicitToolClass()
{
    return de::registerClassOnBase(id::implicit_tool, id::tool, 0, de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
