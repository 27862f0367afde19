/*
 * Keeps weak sets of graph objects and grows them along links. Membership rests on an address with
 * its serial, and the graph decides whether that pair still lives. The walks start from the live
 * members and follow only what insert reports as new, so cycles end.
 */
#include "graph/object-set.h"

#include "graph/links.h"

bool sDEObjectSet::insert(sDEObject* object)
{
    if (contains(object))
        return false;
    // A stale entry of a freed object at the same address stays behind, dead.
    serials[object] = object->serial;
    // If serial 5 was freed and serial 9 now has its address, both entries remain but objects()
    // returns only the second.
    entries.push_back({object, object->serial});
    return true;
}

bool sDEObjectSet::contains(const sDEObject* object) const
{
    auto found = serials.find(object);
    return found != serials.end() && graph->isLive(object, found->second);
}

std::vector<sDEObject*> sDEObjectSet::objects() const
{
    std::vector<sDEObject*> live;
    for (const auto& e : entries)
        if (graph->isLive(e.object, e.serial))
            live.push_back(e.object);
    return live;
}

namespace de {

namespace {

// The walk starts at the owner, so an object does not lie within itself.
bool liesWithin(const sDEObject* object, const sDEObject* owner)
{
    for (const sDEObject* o = object->owner; o; o = o->owner)
        if (o == owner)
            return true;
    return false;
}

} // namespace

sDEObjectSet* ObjectSets::create()
{
    auto set = std::make_unique<sDEObjectSet>(graph_);
    sDEObjectSet* handle = set.get();
    sets_.emplace(handle, std::move(set));
    return handle;
}

bool ObjectSets::destroy(sDEObjectSet* set)
{
    return sets_.erase(set) > 0;
}

void extendToInputs(sDEObjectSet& set, bool recursive, const sDEObject* owner)
{
    std::vector<sDEObject*> pending = set.objects();
    // The list grows as the walk finds objects, so it is read by index.
    for (std::size_t i = 0; i < pending.size(); ++i)
        forEachInput(pending[i], [&](sDEObject* input) {
            // Insert runs before recursive is tested, so direct inputs are added either way; an
            // input outside the owner is not followed either.
            if ((!owner || liesWithin(input, owner)) && set.insert(input) && recursive)
                pending.push_back(input);
        });
}

void extendToOutputs(sDEObjectSet& set)
{
    std::vector<sDEObject*> pending = set.objects();
    for (std::size_t i = 0; i < pending.size(); ++i)
        forEachSuccessor(pending[i], [&](sDEObject* next) {
            if (set.insert(next))
                pending.push_back(next);
        });
}

void extendToRelationOutputs(sDEObjectSet& set)
{
    // objects() returns a copy, so inserting neither disturbs the loop nor makes it visit the
    // added outputs.
    for (sDEObject* relation : set.objects())
        forEachLinked(relation, outputLink, [&](sDEObject* output) { set.insert(output); });
}

} // namespace de
