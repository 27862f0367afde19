// The engine's objects: each of one class, with the reps of its class chain, an owner, members
// in creation order, an id in its owner and a word of state bits.
#ifndef KX3DE_OBJECT_GRAPH_H
#define KX3DE_OBJECT_GRAPH_H

#include "class-registry.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

struct sDEObject {
    explicit sDEObject(const de::ClassInfo& c);

    const de::ClassInfo* cls;
    sDEObject* owner = nullptr;
    std::vector<sDEObject*> members;
    int id = 0;
    int stateBits = 0;
    // Set once its destruction has begun: it takes no new members and is not destroyed twice.
    bool dying = false;
    std::unique_ptr<std::byte[]> reps;
};

namespace de {

class ObjectGraph {
public:
    ObjectGraph() = default;
    ObjectGraph(const ObjectGraph&) = delete;
    ObjectGraph& operator=(const ObjectGraph&) = delete;
    // Frees what is left without sending messages: the modules whose procs would receive them
    // may already be gone.
    ~ObjectGraph() = default;

    // Asks the owner, creates the reps and sends create_rep; with an owner, the object then
    // becomes its last member (member_added, then set_owner). Null when the owner refuses or
    // create_rep answers below 0; nothing is left behind then.
    sDEObject* create(const ClassInfo& c, sDEObject* owner, void* data);
    // The owner gets member_removed; then every member is destroyed the same way, the last one
    // first, before the object gets destroy_rep and is freed.
    void destroy(sDEObject* object);
    // Moves object to the end of owner's members (or out of any owner when owner is null).
    void setOwner(sDEObject* object, sDEObject* owner);
    std::size_t size() const { return objects_.size(); }

private:
    sDEObject* allocate(const ClassInfo& c);
    void attach(sDEObject* object, sDEObject* owner);
    void detach(sDEObject* object);
    void finish(sDEObject* object);

    std::unordered_map<sDEObject*, std::unique_ptr<sDEObject>> objects_;
};

// obj's answer to a message, from the proc of its class.
int send(sDEObject* object, int messageId, void* data);

} // namespace de

#endif
