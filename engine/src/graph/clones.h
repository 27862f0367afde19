// Copies of objects into another owner. Each copy is of the original's class and has copies of
// its members, which keep their ids; it takes the original's values (the elements the original
// writes for a document, read by the copy, then copy_from with the original), its state bits
// but the transient ones, and its attributes, where an original that was copied too is replaced
// by its copy and any other object stays. A copy reaches its new owner whole: the owner is asked
// and told (member_added, then set_owner) once the copy holds everything.
#ifndef KX3DE_CLONES_H
#define KX3DE_CLONES_H

#include "graph/object-graph.h"

#include <memory>
#include <unordered_map>
#include <vector>

// Every original copied with this table, under its address, and its copy.
struct sDECloneTable {
    struct Entry {
        de::WeakObject original;
        de::WeakObject copy;
    };
    std::unordered_map<const sDEObject*, Entry> entries;
};

namespace de {

class CloneTables {
public:
    sDECloneTable* create();
    // False for a table that is not one of these.
    bool destroy(sDECloneTable* table);
    bool owns(const sDECloneTable* table) const { return tables_.count(table) > 0; }

private:
    std::unordered_map<const sDECloneTable*, std::unique_ptr<sDECloneTable>> tables_;
};

// Copies the objects into owner, in the order they were made; an object that lies within
// another of them comes along as that one's member. The copy keeps the original's id when the
// owner has no member with it, else it gets a new one. False, with no copy left, when the owner
// refuses a copy or a copy cannot be made.
class Engine;
bool cloneObjects(Engine& engine, std::vector<sDEObject*> objects, sDECloneTable& table, sDEObject* owner);

} // namespace de

#endif
