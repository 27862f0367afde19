#include "graph/member-ids.h"

#include "graph/object-graph.h"

#include <algorithm>

namespace de {

namespace {

sDEObject* firstWithId(int id, const std::vector<sDEObject*>& members, const sDEObject* besides)
{
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&](const sDEObject* m) { return m != besides && m->id == id; });
    return found == members.end() ? nullptr : *found;
}

} // namespace

void MemberIds::add(sDEObject* member)
{
    if (member->id == 0)
        return;
    if (!byId_)
        byId_ = std::make_unique<std::map<int, Holders>>();
    auto [entry, added] = byId_->try_emplace(member->id, Holders{member, 1});
    if (!added)
        ++entry->second.count;
}

void MemberIds::remove(const sDEObject* member, const std::vector<sDEObject*>& members)
{
    if (!byId_)
        return;
    const auto entry = byId_->find(member->id);
    if (entry == byId_->end())
        return;
    Holders& holders = entry->second;
    if (--holders.count == 0)
        byId_->erase(entry);
    else if (holders.count == 1)
        holders.only = firstWithId(member->id, members, member);
}

sDEObject* MemberIds::find(int id, const std::vector<sDEObject*>& members) const
{
    if (id == 0 || !byId_)
        return nullptr;
    const auto entry = byId_->find(id);
    if (entry == byId_->end())
        return nullptr;
    return entry->second.count == 1 ? entry->second.only : firstWithId(id, members, nullptr);
}

int MemberIds::lowestBesides(const sDEObject* object) const
{
    if (!byId_)
        return 0;
    for (const auto& [id, holders] : *byId_) {
        if (id >= 0)
            break;
        if (holders.count > 1 || holders.only != object)
            return id;
    }
    return 0;
}

void setMemberId(sDEObject* object, int id)
{
    if (object->id == id)
        return;
    sDEObject* owner = object->owner;
    if (owner)
        owner->memberIds.remove(object, owner->members);
    object->id = id;
    if (owner)
        owner->memberIds.add(object);
}

} // namespace de
