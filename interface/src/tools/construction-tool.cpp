// A construction tool holds prototype constructions as members (a line by two points, say) and
// offers every step of the user to each of them in turn. The member that goes furthest keeps
// what it made; what the others made is destroyed at once. A step that would only repeat an
// existing object hands that object on instead of a new one.
#include "tools/construction-tool.h"

#include "document/document.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"
#include "de/de-streams.h"

#include <algorithm>
#include <list>
#include <vector>

namespace ui {

namespace {

// process ends here for the messages it does not answer itself and calls it without a null test,
// so the class has to be registered before the first message arrives.
DEMessageProc baseProc = nullptr;

// The memory is sized at registration and reached through DEGetRep, so the list is held by
// pointer, made in create_rep and deleted in destroy_rep.
struct ConstructionToolRep {
    std::list<sDEObject*>* members;
};

// Goes from the last object to the first, so the relation a member hands over first is destroyed
// last. The vector ends up empty, which lets processConstructorInput call this again on a step
// that settle has already emptied.
void destroyAll(std::vector<sDEObject*>& objects)
{
    for (auto o = objects.rbegin(); o != objects.rend(); ++o)
        if (*o)
            DEDestroyObject(*o);
    objects.clear();
}

void handAll(sDEObjectStream* stream, const std::vector<sDEObject*>& objects)
{
    if (stream && stream->process)
        for (sDEObject* object : objects)
            stream->process(stream->data, object);
}

bool isDefined(sDEObject* object)
{
    return object && DEGetObjectStateBits(object, DE_STATE_DEFINED) != 0;
}

// Joins the members' answers bit by bit, and one negative answer fails the whole query. The bit
// 0x40 is added only when some member wants input at all: a lone member answering 0x501 yields
// 0x541, while a tool without members yields 0.
int constructorFlags(const std::list<sDEObject*>& members)
{
    int flags = 0;
    for (sDEObject* member : members) {
        const int answer = DEProcessMessage(member, de::id::get_constructor_flags, nullptr);
        if (UI_FAILS(answer >= 0, "status >= 0"))
            return -1;
        flags |= answer;
    }
    return flags == 0 ? 0 : flags | 0x40;
}

// One member's step with lists of its own; the answer it earns once what it made is checked.
struct MemberStep {
    // Negative is a failure, 0 a refused step, 1 a step that is accepted but not complete, and 2 a
    // complete construction. settle may lower it to 0.
    int answer = 0;
    std::vector<sDEObject*> created;
    std::vector<sDEObject*> hints;
    std::vector<sDEObject*> existing;
};

// What a member made counts only when some output is defined, and a complete step that repeats
// existing objects hands them on instead: the new ones go unless the step is only a preview.
void settle(MemberStep& step, const DEProcessConstructorInput& caller)
{
    if (step.answer >= 1 && !step.created.empty()) {
        // The first object handed over is taken for the relation and the rest for its outputs, so
        // a member has to hand its relation over first. It is operated here because the defined
        // bits tested next depend on it.
        sDEObject* relation = step.created.front();
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEProcessMessage(relation, de::id::operate, nullptr);
        // With a relation and no outputs the range is empty and none_of is true, so such a step
        // counts as undefined too. An answer lowered to 0 cannot beat best, and the caller then
        // destroys what was made.
        if (std::none_of(step.created.begin() + 1, step.created.end(), isDefined)) {
            if (step.answer == 2 && !step.existing.empty())
                destroyAll(step.created);
            else
                step.answer = 0;
        }
    }
    if (step.answer != 2)
        return;
    // This can go straight to the caller's stream: the loop over the members stops at the first 2,
    // so no later member can displace this step.
    handAll(caller.existing, step.existing);
    std::vector<sDEObject*> doubles;
    for (sDEObject* object : step.created) {
        if (!isDefined(object))
            continue;
        // The owner is asked about each defined object by itself. One double found is enough to
        // drop the whole new construction below, while the answer stays 2 because the existing
        // object stands in for it.
        DetectExistingDouble query{object, nullptr};
        if (DEProcessMessage(caller.owner, id::detect_existing_double, &query) == 1 && query.existing)
            doubles.push_back(query.existing);
    }
    handAll(caller.existing, doubles);
    if (!doubles.empty() && caller.event && caller.event->kind != 3)
        destroyAll(step.created);
}

int processConstructorInput(const std::list<sDEObject*>& members, DEProcessConstructorInput* caller)
{
    // Only a strictly higher answer replaces the retained one, so on a tie the earlier member
    // wins. With answers 1, 1, 2 the first is kept, the second destroyed, and the third then takes
    // the place of the first.
    int best = 0;
    std::vector<sDEObject*> retainedCreated;
    std::vector<sDEObject*> retainedHints;
    for (sDEObject* member : members) {
        // Each member works on its own copy with private streams, so a member that loses leaves no
        // prompt, flags or objects behind in the caller's record.
        DEProcessConstructorInput pci = *caller;
        MemberStep step;
        {
            DEObjectStreamToVector toCreated(step.created);
            DEObjectStreamToVector toHints(step.hints);
            DEObjectStreamToVector toExisting(step.existing);
            sDEObjectStream created = toCreated.stream();
            sDEObjectStream hints = toHints.stream();
            sDEObjectStream existing = toExisting.stream();
            pci.created = &created;
            pci.hints = &hints;
            pci.existing = &existing;
            step.answer = DEProcessMessage(member, de::id::process_constructor_input, &pci);
        }
        // A failure ends the step for all members: what earlier members had retained goes as well,
        // and the caller's created and hints streams receive nothing.
        if (step.answer < 0) {
            destroyAll(step.created);
            destroyAll(step.hints);
            destroyAll(retainedCreated);
            destroyAll(retainedHints);
            return step.answer;
        }
        settle(step, *caller);
        if (step.answer > best) {
            // After the swap the step holds the objects of the previous best, so the two
            // destroyAll calls below clear away the loser whichever side it was on.
            std::swap(retainedCreated, step.created);
            std::swap(retainedHints, step.hints);
            caller->prompt = pci.prompt;
            caller->prompt2 = pci.prompt2;
            caller->flags = pci.flags;
            best = step.answer;
        }
        destroyAll(step.created);
        destroyAll(step.hints);
        if (best == 2)
            break;
    }
    handAll(caller->created, retainedCreated);
    handAll(caller->hints, retainedHints);
    return best;
}

int process(sDEObject* tool, int messageId, void* data)
{
    auto* rep = static_cast<ConstructionToolRep*>(DEGetRep(tool, id::construction_tool));
    switch (messageId) {
    case de::id::create_rep:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // This case and the next three go on to baseProc after their own work, so the base class
        // sees them too. The queries further down return their answer directly.
        rep->members = new std::list<sDEObject*>;
        break;
    case de::id::destroy_rep:
        if (rep) {
            // Deletes the list alone; the members in it are not destroyed here.
            delete rep->members;
            rep->members = nullptr;
        }
        break;
    case de::id::member_added:
        if (UI_FAILS(data != nullptr, "member != 0") || UI_FAILS(rep && rep->members, "rep != 0"))
            return -1;
        // The order of adding is the order in which steps are offered, and so decides ties between
        // members.
        rep->members->push_back(static_cast<sDEObject*>(data));
        break;
    case de::id::member_removed:
        if (UI_FAILS(data != nullptr, "member != 0") || UI_FAILS(rep && rep->members, "rep != 0"))
            return -1;
        if (auto found = std::ranges::find(*rep->members, static_cast<sDEObject*>(data)); found != rep->members->end())
            rep->members->erase(found);
        break;
    case de::id::query_accept_member:
        return 1;
    case de::id::get_constructor_flags:
        if (UI_FAILS(rep && rep->members, "rep != 0"))
            return -1;
        return constructorFlags(*rep->members);
    case de::id::process_constructor_input: {
        auto* pci = static_cast<DEProcessConstructorInput*>(data);
        if (UI_FAILS(pci != nullptr, "pci != 0") || UI_FAILS(rep && rep->members, "rep != 0"))
            return -1;
        return processConstructorInput(*rep->members, pci);
    }
    default:
        break;
    }
    return baseProc(tool, messageId, data);
}

} // namespace

bool registerConstructionToolClass()
{
    return de::registerClassOnBase(id::construction_tool, id::tool, sizeof(ConstructionToolRep),
                                   de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
