// The engine's objects: each of one class, with the reps of its class chain, an owner, members
// in creation order, an id in its owner, a word of state bits, its attributes and the links
// between objects.
#ifndef KX3DE_OBJECT_GRAPH_H
#define KX3DE_OBJECT_GRAPH_H

#include "graph/member-ids.h"
#include "graph/object-records.h"
#include "graph/referrers.h"
#include "graph/slots.h"
#include "names/class-registry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace de {

// The public link kinds, and unlinked for an attribute that no relation has linked.
enum LinkKind { unlinked = 0, inputLink = DE_LINK_INPUT, outputLink = DE_LINK_OUTPUT };

struct Attribute {
    int id;
    LinkKind link;
    Slots elements;
};

} // namespace de

// The fields that a recomputation step, or a walk over a large document, reads of every object
// it passes come first, so that it touches as few cache lines per object as it can: the first line
// holds what a relation's run and a lookup of kind or id need, the second what notifying a changed
// object walks. The record starts a line of its own, or the same fields would straddle three.
struct alignas(64) sDEObject {
    // reps is the class's zeroed block, kept beside the record by the graph.
    sDEObject(const de::ClassInfo& c, std::uint64_t serialNumber, std::byte* reps);

    const de::ClassInfo* cls;
    // Unique over the engine's life: tells a live object from a freed one at the same address,
    // and orders referrers by creation.
    std::uint64_t serial;
    int stateBits = 0;
    // Set once its destruction has begun: it takes no new members and is not destroyed twice.
    bool dying = false;
    bool operatePending = false;
    bool linksPending = false;
    // The task step in which the object last operated.
    std::uint64_t operatedInStep = 0;
    std::vector<de::Attribute> attributes;
    // Changed through de::setMemberId, which keeps the owner's list of ids.
    int id = 0;

    de::Referrers referrers;
    // Links made with DERegisterObserverInSubject, from both ends.
    std::vector<sDEObject*> observers;
    // What an order of the task queue being worked out knows of the object.
    int planIndegree = 0;

    sDEObject* owner = nullptr;
    std::byte* reps;
    de::MemberIds memberIds;
    std::uint64_t planMark = 0;
    std::vector<sDEObject*> subjects;
    std::vector<sDEObject*> members;
    // Integer of the construction replay; 0 for none.
    int replayId = 0;
    // What names the object in undo's serialisations while it has no id; 0 until one names it.
    // Kept by the owner's de::MemberIds.
    int undoOrdinal = 0;
    // The file a document was read from or is saved to, as get_file_name answers it.
    std::wstring fileName;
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
    // becomes its last member (member_added, then set_owner). Null when the owner refuses (then
    // refused, when given, is set) or create_rep answers below 0; nothing is left behind then.
    sDEObject* create(const ClassInfo& c, sDEObject* owner, void* data, bool* refused = nullptr);
    // The owner gets member_removed; then every member is destroyed the same way, the last one
    // first, before the object gets destroy_rep and is freed.
    void destroy(sDEObject* object);
    // Moves object to the end of owner's members (or out of any owner when owner is null).
    void setOwner(sDEObject* object, sDEObject* owner);
    std::size_t size() const { return records_.size(); }
    ObjectRecords& records() { return records_; }
    // How many objects have been freed so far: while it stays the same, every object that lived
    // still lives.
    std::uint64_t frees() const { return frees_; }
    // True while the object that had this serial number at this address exists.
    bool isLive(const sDEObject* object, std::uint64_t serial) const;

private:
    sDEObject* allocate(const ClassInfo& c);
    void attach(sDEObject* object, sDEObject* owner);
    void detach(sDEObject* object);
    void finish(sDEObject* object);

    ObjectRecords records_;
    std::uint64_t nextSerial_ = 1;
    // The first serial given after the last object was freed: objects of this serial or a later
    // one have not been freed, which spares a lookup to most checks while a document is read.
    std::uint64_t firstSerialSinceFree_ = 1;
    std::uint64_t frees_ = 0;
};

// A reference to an object that survives its destruction: the graph tells whether it still lives.
struct WeakObject {
    sDEObject* object;
    std::uint64_t serial;

    friend bool operator==(const WeakObject&, const WeakObject&) = default;
};

// obj's answer to a message, from the proc of its class.
int send(sDEObject* object, int messageId, void* data);

} // namespace de

#endif
