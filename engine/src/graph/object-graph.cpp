#include "graph/object-graph.h"

#include "graph/links.h"
#include "graph/registered-observers.h"
#include "graph/task-queue.h"

#include <algorithm>
#include <iterator>

sDEObject::sDEObject(const de::ClassInfo& c, std::uint64_t serialNumber, std::byte* reps)
    : cls(&c)
    , serial(serialNumber)
    , reps(reps)
{
}

namespace de {

namespace {

bool accepts(sDEObject* owner, int classId)
{
    DEQueryAcceptMember query{classId};
    return !owner->dying && send(owner, id::query_accept_member, &query) > 0;
}

// True when owner is object or lies below it, so that moving object there would close a cycle.
bool isWithin(const sDEObject* owner, const sDEObject* object)
{
    for (const sDEObject* o = owner; o; o = o->owner)
        if (o == object)
            return true;
    return false;
}

} // namespace

int send(sDEObject* object, int messageId, void* data)
{
    return object->cls->proc(object, messageId, data);
}

sDEObject* ObjectGraph::allocate(const ClassInfo& c)
{
    return records_.make(c, nextSerial_++);
}

void ObjectGraph::attach(sDEObject* object, sDEObject* owner)
{
    owner->members.push_back(object);
    owner->memberIds.add(object);
    object->owner = owner;
}

void ObjectGraph::detach(sDEObject* object)
{
    if (!object->owner)
        return;
    // Searched from the end: an owner being destroyed loses its last member first.
    auto& siblings = object->owner->members;
    object->owner->memberIds.leave(object, siblings);
    siblings.erase(std::prev(std::find(siblings.rbegin(), siblings.rend(), object).base()));
    object->owner = nullptr;
}

sDEObject* ObjectGraph::create(const ClassInfo& c, sDEObject* owner, void* data, bool* refused)
{
    if (refused)
        *refused = false;
    if (owner && !accepts(owner, c.id)) {
        if (refused)
            *refused = true;
        return nullptr;
    }
    sDEObject* object = allocate(c);
    if (send(object, id::create_rep, data) < 0) {
        // The classes that did initialise their part of the rep release it as usual.
        destroy(object);
        return nullptr;
    }
    if (owner) {
        attach(object, owner);
        send(owner, id::member_added, object);
        send(object, id::set_owner, owner);
    }
    return object;
}

void ObjectGraph::destroy(sDEObject* object)
{
    if (object->dying)
        return;
    // What is dying takes no part in recomputation any more.
    linksChanged();
    object->dying = true;
    if (object->owner)
        send(object->owner, id::member_removed, object);
    // Owner trees are as deep as documents make them, so they are walked with a stack of their own.
    std::vector<sDEObject*> pending{object};
    while (!pending.empty()) {
        sDEObject* top = pending.back();
        auto next = std::find_if(top->members.rbegin(), top->members.rend(),
                                 [](const sDEObject* m) { return !m->dying; });
        if (next != top->members.rend()) {
            sDEObject* member = *next;
            linksChanged();
            member->dying = true;
            send(top, id::member_removed, member);
            pending.push_back(member);
            continue;
        }
        pending.pop_back();
        finish(top);
    }
}

bool ObjectGraph::isLive(const sDEObject* object, std::uint64_t serial) const
{
    if (object && serial >= firstSerialSinceFree_ && serial < nextSerial_)
        return true;
    return records_.holds(object, serial);
}

void ObjectGraph::finish(sDEObject* object)
{
    // What depends on the object or observes it learns of the change while it is still intact.
    notifyObservers(object);
    send(object, id::destroy_rep, nullptr);
    forgetLinks(object);
    forgetRegisteredObservers(object);
    // Members still there are being destroyed by a call further out, which must not find a freed
    // owner.
    while (!object->members.empty())
        detach(object->members.back());
    detach(object);
    firstSerialSinceFree_ = nextSerial_;
    ++frees_;
    records_.free(object);
}

void ObjectGraph::setOwner(sDEObject* object, sDEObject* owner)
{
    if (object->dying || owner == object->owner)
        return;
    if (owner && (isWithin(owner, object) || !accepts(owner, object->cls->id)))
        return;
    if (object->owner) {
        send(object->owner, id::member_removed, object);
        detach(object);
    }
    if (owner) {
        attach(object, owner);
        send(owner, id::member_added, object);
    }
    send(object, id::set_owner, owner);
}

} // namespace de
