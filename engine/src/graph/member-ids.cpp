/*
 * Indexes an owner's members by id and by undo ordinal, and remembers which negative ids were ever
 * held. Adding a member marks its id in the runs, and removal leaves the runs alone, so a new id
 * chosen from them does not repeat one whose holder has gone. The index stores ids as they were
 * when listed, so an id may change only between a remove and an add, as setMemberId does.
 */
#include "graph/member-ids.h"

#include "graph/object-graph.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace de {

namespace {

// Adds the id, below 0, to the runs, joining those it lies between.
void markHeld(std::map<int, int>& runs, int id)
{
    // Only the last run that starts at or below id can contain it.
    auto after = runs.upper_bound(id);
    auto before = after == runs.begin() ? runs.end() : std::prev(after);
    if (before != runs.end() && before->second >= id)
        return;
    // id + 1 is at most 0; id - 1 is reached only when a run lies below id.
    const bool joinsBefore = before != runs.end() && before->second == id - 1;
    const bool joinsAfter = after != runs.end() && after->first == id + 1;
    if (joinsBefore && joinsAfter) {
        before->second = after->second;
        runs.erase(after);
    } else if (joinsBefore) {
        before->second = id;
    } else if (joinsAfter) {
        // The key is a run's lowest id, so growing downwards needs a new entry: adding -4 to the
        // run -3 to -1 replaces key -3 by key -4, still ending at -1.
        runs.emplace(id, after->second);
        runs.erase(after);
    } else {
        runs.emplace(id, id);
    }
}

sDEObject* firstWithId(int id, const std::vector<sDEObject*>& members, const sDEObject* besides)
{
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&](const sDEObject* m) { return m != besides && m->id == id; });
    return found == members.end() ? nullptr : *found;
}

} // namespace

MemberIds::Lists& MemberIds::lists()
{
    if (!lists_)
        lists_ = std::make_unique<Lists>();
    return *lists_;
}

void MemberIds::add(sDEObject* member)
{
    if (member->id == 0)
        return;
    Lists& l = lists();
    if (member->id < 0)
        markHeld(l.heldRuns, member->id);
    auto [entry, added] = l.byId.try_emplace(member->id, Holders{member, 1});
    // With two or more holders, find walks the members and does not read the entry's only pointer.
    if (!added)
        ++entry->second.count;
}

void MemberIds::remove(const sDEObject* member, const std::vector<sDEObject*>& members)
{
    if (!lists_)
        return;
    const auto entry = lists_->byId.find(member->id);
    if (entry == lists_->byId.end())
        return;
    Holders& holders = entry->second;
    // Back to one holder, the pointer must name the one that stays. The leaving member is still in
    // members, so the search skips it.
    if (--holders.count == 0)
        lists_->byId.erase(entry);
    else if (holders.count == 1)
        holders.only = firstWithId(member->id, members, member);
}

void MemberIds::leave(sDEObject* member, const std::vector<sDEObject*>& members)
{
    remove(member, members);
    if (lists_ && member->undoOrdinal != 0)
        lists_->byOrdinal.erase(member->undoOrdinal);
    member->undoOrdinal = 0;
}

sDEObject* MemberIds::find(int id, const std::vector<sDEObject*>& members) const
{
    if (id == 0 || !lists_)
        return nullptr;
    const auto entry = lists_->byId.find(id);
    if (entry == lists_->byId.end())
        return nullptr;
    return entry->second.count == 1 ? entry->second.only : firstWithId(id, members, nullptr);
}

// Reserves nothing: until the id is added, a second call gives the same one. With -3 to -1 held,
// the answer is -4.
int MemberIds::fresh() const
{
    if (!lists_ || lists_->heldRuns.empty())
        return -1;
    const std::map<int, int>& runs = lists_->heldRuns;
    if (const int lowest = runs.begin()->first; lowest != INT_MIN)
        return lowest - 1;
    // Runs are apart: one below the highest run, no id is held.
    const auto& [low, high] = *runs.rbegin();
    if (high != -1)
        return -1;
    // The highest run ends at -1 here. If INT_MIN and -5 to -1 are held, the answer is -6; a
    // single run from INT_MIN to -1 leaves none.
    return low == INT_MIN ? 0 : low - 1;
}

bool MemberIds::hasHeld(int id) const
{
    if (id >= 0 || !lists_)
        return false;
    const auto after = lists_->heldRuns.upper_bound(id);
    return after != lists_->heldRuns.begin() && std::prev(after)->second >= id;
}

int MemberIds::ordinalOf(sDEObject* member)
{
    if (member->undoOrdinal == 0) {
        Lists& l = lists();
        // Ordinals are not reused when members leave, so they can run out; 0 then means none was
        // given.
        if (l.nextOrdinal == INT_MAX)
            return 0;
        member->undoOrdinal = ++l.nextOrdinal;
        l.byOrdinal.emplace(member->undoOrdinal, member);
    }
    return member->undoOrdinal;
}

bool MemberIds::restoreOrdinal(sDEObject* member, int ordinal)
{
    if (ordinal <= 0 || member->undoOrdinal == ordinal)
        return ordinal > 0;
    Lists& l = lists();
    // The new ordinal is claimed before the old one is released, so a refusal leaves the member as
    // it was.
    if (!l.byOrdinal.try_emplace(ordinal, member).second)
        return false;
    if (member->undoOrdinal != 0)
        l.byOrdinal.erase(member->undoOrdinal);
    member->undoOrdinal = ordinal;
    // Keeps later ordinals clear of restored ones: after restoring 7 with the counter at 3, the
    // next is 8.
    l.nextOrdinal = std::max(l.nextOrdinal, ordinal);
    return true;
}

sDEObject* MemberIds::memberAtOrdinal(int ordinal) const
{
    if (!lists_)
        return nullptr;
    const auto entry = lists_->byOrdinal.find(ordinal);
    return entry == lists_->byOrdinal.end() ? nullptr : entry->second;
}

void setMemberId(sDEObject* object, int id)
{
    if (object->id == id)
        return;
    sDEObject* owner = object->owner;
    // remove looks the entry up by the object's current id, so it must run before the id changes.
    if (owner)
        owner->memberIds.remove(object, owner->members);
    object->id = id;
    if (owner)
        owner->memberIds.add(object);
}

} // namespace de
