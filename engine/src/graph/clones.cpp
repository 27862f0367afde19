#include "graph/clones.h"

#include "engine.h"
#include "graph/links.h"
#include "support/trees.h"

#include <algorithm>
#include <climits>

namespace de {

sDECloneTable* CloneTables::create()
{
    auto table = std::make_unique<sDECloneTable>();
    sDECloneTable* handle = table.get();
    tables_.emplace(handle, std::move(table));
    return handle;
}

bool CloneTables::destroy(sDECloneTable* table)
{
    return tables_.erase(table) > 0;
}

namespace {

bool liesWithinAny(const sDEObject* object, const std::vector<sDEObject*>& objects)
{
    for (const sDEObject* o = object->owner; o; o = o->owner)
        if (std::find(objects.begin(), objects.end(), o) != objects.end())
            return true;
    return false;
}

// The original's id when owner has never given it, else a fresh one: a copy must not take the id
// of an object that undo may make again.
int idIn(const sDEObject* owner, int id)
{
    if (id == 0)
        return 0;
    if (!owner->memberIds.find(id, owner->members) && !owner->memberIds.hasHeld(id))
        return id;
    return owner->memberIds.fresh();
}

class Cloner {
public:
    Cloner(Engine& engine, sDECloneTable& table)
        : engine_(engine)
        , table_(table)
    {
    }

    // The copy of original with copies of its members, without an owner and without attributes
    // yet; null when it cannot be made.
    sDEObject* copyTree(sDEObject* original)
    {
        sDEObject* top = engine_.objects.create(*original->cls, nullptr, nullptr);
        if (!top)
            return nullptr;
        const std::uint64_t topSerial = top->serial;
        record(original, top);
        // Owners are as deep as documents make them, so the walk keeps its own list.
        std::vector<std::pair<WeakObject, WeakObject>> pending{{{original, original->serial}, {top, top->serial}}};
        while (!pending.empty()) {
            auto [weakFrom, weakTo] = pending.back();
            pending.pop_back();
            if (!isLive(weakFrom) || !isLive(weakTo))
                continue;
            sDEObject* from = weakFrom.object;
            sDEObject* to = weakTo.object;
            copyOwnState(from, to);
            // A member list may change while members are made; the originals are taken first.
            std::vector<WeakObject> members;
            for (sDEObject* m : from->members)
                members.push_back({m, m->serial});
            for (const WeakObject& m : members) {
                if (!isLive(m) || !isLive(weakTo))
                    continue;
                sDEObject* copy = engine_.objects.create(*m.object->cls, to, nullptr);
                // A member that the copy does not take is left out, as a document read leaves it.
                if (!copy)
                    continue;
                setMemberId(copy, m.object->id);
                record(m.object, copy);
                pending.push_back({m, {copy, copy->serial}});
            }
        }
        return isLive({top, topSerial}) ? top : nullptr;
    }

    // Gives every copy the attributes of its original, copies taking the place of originals.
    void copyAttributes()
    {
        for (const auto& [original, copy] : pairs_) {
            if (!isLive(original) || !isLive(copy))
                continue;
            for (const Attribute& a : original.object->attributes) {
                std::vector<sDEObject*> elements;
                for (sDEObject* e : a.elements)
                    elements.push_back(copyOf(e));
                setAttribute(copy.object, a.id, elements);
            }
            if (!copy.object->attributes.empty())
                engine_.tasks.scheduleLinks(copy.object);
        }
    }

    const std::vector<WeakObject>& copies() const { return copies_; }

private:
    bool isLive(const WeakObject& o) const { return engine_.objects.isLive(o.object, o.serial); }

    void record(sDEObject* original, sDEObject* copy)
    {
        table_.entries[original] = {{original, original->serial}, {copy, copy->serial}};
        pairs_.push_back({{original, original->serial}, {copy, copy->serial}});
        copies_.push_back({copy, copy->serial});
    }

    sDEObject* copyOf(sDEObject* object) const
    {
        if (!object)
            return nullptr;
        auto found = table_.entries.find(object);
        if (found == table_.entries.end() || found->second.original.serial != object->serial || !isLive(found->second.copy))
            return object;
        return found->second.copy.object;
    }

    void copyOwnState(sDEObject* from, sDEObject* to)
    {
        // The original's values as a document holds them, then whatever copy_from adds.
        OwnedTree values(newTreeElement(from->cls->id, std::nullopt));
        send(from, id::serialize_elements, values.get());
        for (const sDETreeRep* v = values->child; v; v = v->next) {
            // A document read would take an element named by a class for a member, not a value.
            if (engine_.classes.find(v->id))
                continue;
            DEElement element{v->id, v->text};
            send(to, id::parse_element, &element);
        }
        send(to, id::copy_from, from);
        // Selected and hilited mirror the document's sets, which hold the original only.
        const int sets = 4 | 8;
        to->stateBits = (to->stateBits & sets) | (from->stateBits & ~sets);
    }

    Engine& engine_;
    sDECloneTable& table_;
    std::vector<std::pair<WeakObject, WeakObject>> pairs_;
    std::vector<WeakObject> copies_;
};

} // namespace

bool cloneObjects(Engine& engine, std::vector<sDEObject*> objects, sDECloneTable& table, sDEObject* owner)
{
    std::sort(objects.begin(), objects.end(), [](const sDEObject* a, const sDEObject* b) { return a->serial < b->serial; });
    // The classes that copies and originals answer to may destroy objects on the way.
    std::vector<WeakObject> tops;
    for (sDEObject* o : objects)
        if (!liesWithinAny(o, objects))
            tops.push_back({o, o->serial});
    const std::uint64_t ownerSerial = owner->serial;
    Cloner cloner(engine, table);
    std::vector<std::pair<WeakObject, int>> made;
    bool failed = false;
    for (const WeakObject& original : tops) {
        if (!engine.objects.isLive(original.object, original.serial))
            continue;
        sDEObject* copy = cloner.copyTree(original.object);
        if (!copy) {
            failed = true;
            break;
        }
        made.push_back({{copy, copy->serial}, original.object->id});
    }
    if (!failed) {
        cloner.copyAttributes();
        for (const auto& [copy, id] : made) {
            if (!engine.objects.isLive(owner, ownerSerial) || !engine.objects.isLive(copy.object, copy.serial)) {
                failed = true;
                break;
            }
            setMemberId(copy.object, idIn(owner, id));
            engine.objects.setOwner(copy.object, owner);
            if (copy.object->owner != owner) {
                failed = true;
                break;
            }
        }
    }
    if (!failed)
        return true;
    for (const auto& [copy, id] : made)
        if (engine.objects.isLive(copy.object, copy.serial))
            engine.objects.destroy(copy.object);
    return false;
}

} // namespace de
