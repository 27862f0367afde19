// Storage a triangulation processor keeps between operations: records come from blocks that
// initialize hands back whole, and work lists keep their room, so a polygon dragged across the
// screen is triangulated again and again without asking the allocator. Nothing here throws: a
// failed allocation is reported, as the operations report it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MK_TRIANGULATION_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define MK_TRIANGULATION_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define MK_TRIANGULATION_POISON(address, size) ((void)(address), (void)(size))
#define MK_TRIANGULATION_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace mk::triangulation_detail {

// A list of plain entries grown by 32 at a time; a failed growth is reported, never thrown.
template <class T>
class WorkList {
public:
    WorkList() = default;
    WorkList(const WorkList&) = delete;
    WorkList& operator=(const WorkList&) = delete;
    ~WorkList() { std::free(items); }

    bool push(T const& entry)
    {
        if (count >= capacity) {
            void* grown = std::realloc(items, sizeof(T) * static_cast<std::size_t>(capacity + 32));
            if (!grown)
                return false;
            items = static_cast<T*>(grown);
            capacity += 32;
        }
        items[count++] = entry;
        return true;
    }

    T* items = nullptr;
    int count = 0;
    int capacity = 0;
};

// Records of one kind, handed out from blocks of growing size. A record given back is reused
// first; reset makes every block free again without returning it, so a processor that is
// initialized anew refills the room it had. Released and reset room is poisoned under the
// address sanitizer, so a record used after initialize is still caught.
template <class T>
class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool()
    {
        while (first) {
            Block* next = first->next;
            MK_TRIANGULATION_UNPOISON(first, first->bytes());
            std::free(first);
            first = next;
        }
    }

    // Room for one record, or null when the allocator refuses.
    void* acquire()
    {
        if (given) {
            T* record = given;
            MK_TRIANGULATION_UNPOISON(record, sizeof(T));
            given = record->next;
            ++live;
            return record;
        }
        while (current && current->used == current->capacity)
            current = current->next;
        if (!current && !grow())
            return nullptr;
        T* record = current->records() + current->used++;
        MK_TRIANGULATION_UNPOISON(record, sizeof(T));
        ++live;
        return record;
    }

    // Takes back a record that never joined a list.
    void release(T* record)
    {
        if (!record)
            return;
        record->next = given;
        given = record;
        --live;
        MK_TRIANGULATION_POISON(record, sizeof(T));
    }

    // Deletes the records of a list that were made with new rather than taken from here: every
    // record of a processor's lists is the processor's to free, wherever it came from. A list
    // exactly as long as the records handed out holds none, which spares the search.
    void deleteStrangers(T* list)
    {
        long length = 0;
        for (T* r = list; r && length <= live; r = r->next)
            ++length;
        if (length == live)
            return;
        while (list) {
            T* next = list->next;
            if (!owns(list))
                delete list;
            list = next;
        }
    }

    void reset()
    {
        for (Block* b = first; b; b = b->next) {
            MK_TRIANGULATION_POISON(b->records(), sizeof(T) * static_cast<std::size_t>(b->capacity));
            b->used = 0;
        }
        current = first;
        given = nullptr;
        live = 0;
    }

private:
    struct alignas(alignof(T) > alignof(std::max_align_t) ? alignof(T) : alignof(std::max_align_t)) Block {
        Block* next;
        int capacity;
        int used;
        T* records() { return reinterpret_cast<T*>(this + 1); }
        const T* records() const { return reinterpret_cast<const T*>(this + 1); }
        std::size_t bytes() const { return sizeof(Block) + sizeof(T) * static_cast<std::size_t>(capacity); }
    };

    bool owns(const T* record) const
    {
        // std::less orders pointers into different allocations, which the operators need not.
        const std::less<const T*> before;
        for (Block* b = first; b; b = b->next)
            if (!before(record, b->records()) && before(record, b->records() + b->capacity))
                return true;
        return false;
    }

    bool grow()
    {
        const int capacity = last ? (last->capacity < 1024 ? 2 * last->capacity : last->capacity) : 8;
        void* room = std::malloc(sizeof(Block) + sizeof(T) * static_cast<std::size_t>(capacity));
        if (!room)
            return false;
        Block* b = ::new (room) Block{nullptr, capacity, 0};
        MK_TRIANGULATION_POISON(b->records(), sizeof(T) * static_cast<std::size_t>(capacity));
        (last ? last->next : first) = b;
        last = b;
        current = b;
        return true;
    }

    Block* first = nullptr;
    Block* last = nullptr;
    Block* current = nullptr;
    T* given = nullptr;
    long live = 0;
};

} // namespace mk::triangulation_detail
