#include "graph/object-records.h"

#include "graph/object-graph.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DE_RECORDS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DE_RECORDS_ASAN 1
#endif

#if defined(DE_RECORDS_ASAN)
#include <sanitizer/asan_interface.h>
#define DE_RECORDS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define DE_RECORDS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define DE_RECORDS_POISON(address, size) ((void)(address), (void)(size))
#define DE_RECORDS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace de {

// The fields come last, so that a rep written past its end in the slot before meets poisoned
// bytes first.
struct alignas(64) ObjectRecords::Header {
    std::byte guard[48];
    // The live record's serial, 0 while the slot is free.
    std::uint64_t serial;
    std::size_t bytes;
};

namespace {

static_assert(sizeof(sDEObject) % alignof(sDEObject) == 0);

// Slots start on a pair of lines, so that the header and the record's first line, which a check
// of a handle and the step after it read together, are fetched together.
constexpr std::size_t slotAlignment = 128;
constexpr std::size_t blockSize = std::size_t{1} << 18;
#if defined(DE_RECORDS_ASAN)
// Room for the tens of thousands of objects a large command destroys, yet small beside what the
// sanitizer's own quarantine holds back.
constexpr std::size_t defaultQuarantine = std::size_t{8} << 20;
#else
constexpr std::size_t defaultQuarantine = 0;
#endif

constexpr std::size_t roundUp(std::size_t bytes, std::size_t to)
{
    return (bytes + to - 1) / to * to;
}

// At least one byte, so that every class of the chain has a rep address.
std::size_t repBytes(const ClassInfo& c)
{
    return std::max<std::size_t>(c.blockBytes, 1);
}

} // namespace

ObjectRecords::ObjectRecords()
    : quarantineCapacity_(defaultQuarantine)
{
}

ObjectRecords::~ObjectRecords()
{
    for (const Block& block : blocks_) {
        // A header of size 0 ends the slots of a block that was left for a new one.
        std::byte* used = block.begin + block.size == end_ ? next_ : block.begin + block.size;
        for (std::byte* at = block.begin; at < used;) {
            auto* header = reinterpret_cast<Header*>(at);
            DE_RECORDS_UNPOISON(header, sizeof(Header));
            if (header->bytes == 0)
                break;
            if (header->serial != 0)
                std::launder(reinterpret_cast<sDEObject*>(at + sizeof(Header)))->~sDEObject();
            at += header->bytes;
        }
        DE_RECORDS_UNPOISON(block.begin, block.size);
        ::operator delete(block.begin, std::align_val_t{slotAlignment});
    }
}

std::byte* ObjectRecords::take(std::size_t bytes)
{
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
        const std::size_t size = std::max(blockSize, bytes);
        auto* begin = static_cast<std::byte*>(::operator new(size, std::align_val_t{slotAlignment}));
        if (end_ - next_ >= static_cast<std::ptrdiff_t>(sizeof(Header))) {
            auto* end = new (next_) Header;
            DE_RECORDS_UNPOISON(&end->serial, sizeof(Header) - offsetof(Header, serial));
            end->serial = 0;
            end->bytes = 0;
        }
        blocks_.push_back({begin, size});
        next_ = begin;
        end_ = begin + size;
        DE_RECORDS_POISON(next_, size);
    }
    std::byte* slot = next_;
    next_ += bytes;
    auto* header = new (slot) Header;
    DE_RECORDS_UNPOISON(&header->serial, sizeof(Header) - offsetof(Header, serial));
    header->bytes = bytes;
    return slot;
}

sDEObject* ObjectRecords::make(const ClassInfo& c, std::uint64_t serial)
{
    static_assert(sizeof(Header) == 64);
    const std::size_t bytes = roundUp(sizeof(Header) + sizeof(sDEObject) + repBytes(c), slotAlignment);
    std::byte* slot;
    auto reusable = freed_.find(bytes);
    if (reusable != freed_.end() && !reusable->second.empty()) {
        slot = reinterpret_cast<std::byte*>(reusable->second.top());
        reusable->second.pop();
    } else {
        slot = take(bytes);
    }
    std::byte* record = slot + sizeof(Header);
    std::byte* reps = record + sizeof(sDEObject);
    DE_RECORDS_UNPOISON(record, sizeof(sDEObject) + repBytes(c));
    std::memset(reps, 0, repBytes(c));
    auto* object = new (record) sDEObject(c, serial, reps);
    reinterpret_cast<Header*>(slot)->serial = serial;
    ++live_;
    return object;
}

void ObjectRecords::free(sDEObject* object)
{
    auto* record = reinterpret_cast<std::byte*>(object);
    auto* header = reinterpret_cast<Header*>(record - sizeof(Header));
    object->~sDEObject();
    header->serial = 0;
    DE_RECORDS_POISON(record, header->bytes - sizeof(Header));
    quarantined_.push_back(header);
    quarantinedBytes_ += header->bytes;
    --live_;
    release();
}

void ObjectRecords::setQuarantine(std::size_t bytes)
{
    quarantineCapacity_ = bytes;
    release();
}

// The header stays readable while its slot waits, so its size is known without unpoisoning.
void ObjectRecords::release()
{
    while (quarantinedBytes_ > quarantineCapacity_) {
        Header* header = quarantined_.front();
        quarantined_.pop_front();
        quarantinedBytes_ -= header->bytes;
        freed_[header->bytes].push(header);
    }
}

bool ObjectRecords::holds(const sDEObject* object, std::uint64_t serial) const
{
    if (!object || serial == 0)
        return false;
    const auto* header = reinterpret_cast<const Header*>(reinterpret_cast<const std::byte*>(object) - sizeof(Header));
    return header->serial == serial;
}

} // namespace de
