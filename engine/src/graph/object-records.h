// Room for the graph's objects: each object's record and its reps in one slot, the slots of
// objects made one after another lying side by side in blocks the graph owns, so that a step
// that walks a large document reads memory in the order the document was built instead of
// jumping between heap blocks. A slot given back is poisoned under the address sanitizer and
// waits in a quarantine of bounded room before an object of the same size may reuse it, so a
// use after destruction still reports instead of reading a live object of another kind.
#ifndef KX3DE_OBJECT_RECORDS_H
#define KX3DE_OBJECT_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

struct sDEObject;

namespace de {

struct ClassInfo;

class ObjectRecords {
public:
    ObjectRecords();
    ObjectRecords(const ObjectRecords&) = delete;
    ObjectRecords& operator=(const ObjectRecords&) = delete;
    // Destroys the records still live, without messages.
    ~ObjectRecords();

    // A record of the class with zeroed reps.
    sDEObject* make(const ClassInfo& c, std::uint64_t serial);
    void free(sDEObject* object);
    std::size_t size() const { return live_; }
    // How much freed room waits before it is reused, oldest first: a few megabytes under the
    // address sanitizer, none otherwise. Lowering it hands the oldest waiting slots back at once.
    void setQuarantine(std::size_t bytes);
    std::size_t quarantine() const { return quarantineCapacity_; }
    // True while the object given this serial at this address lives; object is null or one
    // that these records made.
    bool holds(const sDEObject* object, std::uint64_t serial) const;

private:
    // Sits just before each record and outlives it, so that a stale handle can be checked without
    // reading a freed record.
    struct Header;
    struct Block {
        std::byte* begin;
        std::size_t size;
    };

    std::byte* take(std::size_t bytes);
    // Hands the oldest waiting slots to reuse until the quarantine holds no more than its capacity.
    void release();

    std::vector<Block> blocks_;
    // Within the last block: the free room past the last slot.
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    // Freed slots by their size, the lowest address reused first, which fills the oldest blocks
    // before newer ones. No caller may read an order from handles: a new block can lie below the
    // one before, so walks that show an order go by the owner's members.
    std::unordered_map<std::size_t, std::priority_queue<Header*, std::vector<Header*>, std::greater<>>> freed_;
    std::deque<Header*> quarantined_;
    std::size_t quarantinedBytes_ = 0;
    std::size_t quarantineCapacity_;
    std::size_t live_ = 0;
};

} // namespace de

#endif
