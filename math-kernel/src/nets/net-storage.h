// Where nets, and the hulls they are made from, take their storage. A hull's net takes a block of
// a hundred megabytes or more at once; fresh from the system, each of its pages is faulted in and
// cleared while the net is written, which costs more than making the net. So the large blocks
// given back are kept here, up to a bound, for the next request of the same size class: a drag
// builds the same hull and net again at every step. Small blocks go straight to the heap, which
// reuses them anyway.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <vector>

namespace mk::nets_detail {

class NetStoragePool final : public std::pmr::memory_resource {
public:
    // Blocks of at least smallest bytes are kept once given back, at most limit bytes in all.
    NetStoragePool(std::size_t smallest, std::size_t limit);
    ~NetStoragePool() override;
    NetStoragePool(const NetStoragePool&) = delete;
    NetStoragePool& operator=(const NetStoragePool&) = delete;

    // The bytes a request for bytes takes: large requests are rounded up to one of eight classes
    // per power of two, so that a block kept serves any request of its class.
    std::size_t blockSize(std::size_t bytes) const;
    std::size_t keptBytes() const;

private:
    struct Block {
        void* address;
        std::size_t bytes;
        std::size_t alignment;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    const std::size_t smallest_;
    const std::size_t limit_;
    mutable std::mutex mutex_;
    // Oldest first: when the bound is reached, the blocks given back longest ago go first.
    std::vector<Block> kept_;
    std::size_t keptBytes_ = 0;
};

// The pool every net of the process takes its storage from.
std::pmr::memory_resource* netStorage();

} // namespace mk::nets_detail
