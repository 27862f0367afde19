// Room for the graph's objects: each object's record and its reps in one slot, the slots of
// objects made one after another lying side by side in blocks the graph owns, so that a step
// that walks a large document reads memory in the order the document was built instead of
// jumping between heap blocks. A slot given back is poisoned under the address sanitizer, so a
// use after destruction still reports, until an object of the same size reuses it.
#ifndef KX3DE_OBJECT_RECORDS_H
#define KX3DE_OBJECT_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

struct sDEObject;

namespace de {

struct ClassInfo;

class ObjectRecords {
public:
    ObjectRecords() = default;
    ObjectRecords(const ObjectRecords&) = delete;
    ObjectRecords& operator=(const ObjectRecords&) = delete;
    // Destroys the records still live, without messages.
    ~ObjectRecords();

    // A record of the class with zeroed reps.
    sDEObject* make(const ClassInfo& c, std::uint64_t serial);
    void free(sDEObject* object);
    std::size_t size() const { return live_; }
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

    std::vector<Block> blocks_;
    // Within the last block: the free room past the last slot.
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    // Freed slots by their size, the lowest address reused first: objects made one after another
    // then get rising handles, an order that walks over handles show.
    std::unordered_map<std::size_t, std::priority_queue<Header*, std::vector<Header*>, std::greater<>>> freed_;
    std::size_t live_ = 0;
};

} // namespace de

#endif
