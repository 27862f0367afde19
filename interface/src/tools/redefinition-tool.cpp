// A constructed point is redefined by a second point that takes its place: the first click takes
// the point, the second its replacement, which may be a new implicit point (on a line, say) but
// not a free one picked as it is, nor anything built on the first point.
#include "tools/implicit-tool.h"

#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// Event class 0x1 and keys 0x40; all implicit objects; picked objects unchanged.
constexpr int kConstructorFlags = 0x7c1;

bool currentPickIsImplicit(const DEProcessConstructorInput& pci)
{
    const DEPickVector* pv = pci.event->pickVector;
    return pci.pickIndex >= 0 && pci.pickIndex < pv->n && pv->entries && isImplicitPickType(pv->entries[pci.pickIndex].kind);
}

bool hasPicks(const DEProcessConstructorInput& pci)
{
    return pci.event && pci.event->pickVector;
}

int takePoint(DEProcessConstructorInput& pci)
{
    sDEObject* point = DEDereference(pci.input[0]);
    if (!point)
        return -1;
    if (!isA(point, geometry::point3) || !DEGetControllingRelation(point) || !hasPicks(pci) || currentPickIsImplicit(pci))
        return 0;
    pci.prompt = DEGetStringIndex(L"redef_x_string", 1);
    return 1;
}

int takeReplacement(DEProcessConstructorInput& pci)
{
    sDEObject* a = DEDereference(pci.input[0]);
    sDEObject* b = DEDereference(pci.input[1]);
    if (!a || !b)
        return -1;
    sDEObject* relation = DEGetControllingRelation(a);
    if (a == b || DEGetClass(a) != DEGetClass(b) || !relation || !hasPicks(pci))
        return 0;
    if (!currentPickIsImplicit(pci) && !DEGetControllingRelation(b))
        return 0;
    OwnedObjectSet dependants = newObjectSet();
    if (!dependants)
        return 0;
    DEInsertObjectInSet(dependants.get(), a);
    DEExtendSetToOutputs(dependants.get());
    if (DEIsObjectInSet(dependants.get(), b))
        return 0;
    sDEObject* redefinition = DECreateObject(de::id::engine_class_2095, pci.owner, nullptr);
    if (!redefinition)
        return 0;
    DESetObjectStateBits(relation, DE_STATE_REDEFINING, DE_STATE_REDEFINING);
    if (pci.redefined && pci.redefined->process)
        pci.redefined->process(pci.redefined->data, relation);
    DEProcessMessage(redefinition, de::id::engine_message_2140, pci.input);
    if (pci.created && pci.created->process)
        pci.created->process(pci.created->data, redefinition);
    pci.prompt = DEGetStringIndex(L"redef_to_x_string", 1);
    return 2;
}

int process(sDEObject* tool, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_constructor_flags:
        return kConstructorFlags;
    case de::id::query_accept_member: {
        // No prototypes: only the title and picture that every tool on a toolbar carries.
        auto* query = static_cast<DEQueryAcceptMember*>(data);
        if (UI_FAILS(query != nullptr, "qam != 0"))
            return -1;
        return query->classId == de::id::string || query->classId == de::id::bitmap ? 1 : 0;
    }
    case de::id::process_constructor_input: {
        auto* pci = static_cast<DEProcessConstructorInput*>(data);
        if (UI_FAILS(pci != nullptr, "pci != 0"))
            return -1;
        pci->prompt = 0;
        if (pci->nInput == 1 && pci->input)
            return takePoint(*pci);
        if (pci->nInput == 2 && pci->input)
            return takeReplacement(*pci);
        return 0;
    }
    default:
        return baseProc(tool, messageId, data);
    }
}

} // namespace

bool registerRedefinitionToolClass()
{
    return de::registerClassOnBase(id::redefinition_tool, id::tool, 0, de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
