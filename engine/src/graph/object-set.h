// Engine object sets: objects once each, in insertion order. Entries are weak, so an object
// leaves every set when it is destroyed.
#ifndef KX3DE_OBJECT_SET_H
#define KX3DE_OBJECT_SET_H

#include "graph/object-graph.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct sDEObjectSet {
    explicit sDEObjectSet(const de::ObjectGraph& g)
        : graph(&g)
    {
    }

    // True when the object was not in the set yet.
    bool insert(sDEObject* object);
    bool contains(const sDEObject* object) const;
    // The live objects, in insertion order.
    std::vector<sDEObject*> objects() const;

    const de::ObjectGraph* graph;
    std::vector<de::WeakObject> entries;
    // The serial of each object under its address, to tell a reused address from a member.
    std::unordered_map<const sDEObject*, std::uint64_t> serials;
};

namespace de {

class ObjectSets {
public:
    explicit ObjectSets(const ObjectGraph& graph)
        : graph_(graph)
    {
    }

    sDEObjectSet* create();
    // False for a set that is not one of these.
    bool destroy(sDEObjectSet* set);
    bool owns(const sDEObjectSet* set) const { return sets_.count(set) > 0; }

private:
    const ObjectGraph& graph_;
    std::unordered_map<const sDEObjectSet*, std::unique_ptr<sDEObjectSet>> sets_;
};

// Adds the inputs of the members, of every object added too when recursive; with an owner, only
// objects that lie within it are added.
void extendToInputs(sDEObjectSet& set, bool recursive, const sDEObject* owner);
// Adds everything that depends on a member, through relations, however far.
void extendToOutputs(sDEObjectSet& set);
void extendToRelationOutputs(sDEObjectSet& set);

} // namespace de

#endif
