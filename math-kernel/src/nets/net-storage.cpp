#include "nets/net-storage.h"

#include <algorithm>
#include <bit>
#include <new>

namespace mk::nets_detail {

namespace {

std::pmr::memory_resource* heap()
{
    return std::pmr::new_delete_resource();
}

} // namespace

NetStoragePool::NetStoragePool(std::size_t smallest, std::size_t limit)
    : smallest_(smallest)
    , limit_(limit)
{
}

NetStoragePool::~NetStoragePool()
{
    for (const Block& b : kept_)
        heap()->deallocate(b.address, b.bytes, b.alignment);
}

std::size_t NetStoragePool::blockSize(std::size_t bytes) const
{
    if (bytes < smallest_)
        return bytes;
    const std::size_t step = std::max<std::size_t>(std::bit_floor(bytes) / 8, 1);
    const std::size_t rounded = (bytes + step - 1) / step * step;
    // Past the top class the request is taken as it is, and never kept.
    return rounded < bytes ? bytes : rounded;
}

std::size_t NetStoragePool::keptBytes() const
{
    std::lock_guard lock(mutex_);
    return keptBytes_;
}

void* NetStoragePool::do_allocate(std::size_t bytes, std::size_t alignment)
{
    const std::size_t size = blockSize(bytes);
    if (size >= smallest_) {
        std::lock_guard lock(mutex_);
        // The block given back last is the likeliest to be still in the caches.
        for (auto b = kept_.rbegin(); b != kept_.rend(); ++b)
            if (b->bytes == size && b->alignment == alignment) {
                void* address = b->address;
                keptBytes_ -= size;
                kept_.erase(std::next(b).base());
                return address;
            }
    }
    return heap()->allocate(size, alignment);
}

void NetStoragePool::do_deallocate(void* p, std::size_t bytes, std::size_t alignment)
{
    const std::size_t size = blockSize(bytes);
    if (size >= smallest_ && size <= limit_) {
        std::lock_guard lock(mutex_);
        while (keptBytes_ + size > limit_) {
            const Block oldest = kept_.front();
            kept_.erase(kept_.begin());
            keptBytes_ -= oldest.bytes;
            heap()->deallocate(oldest.address, oldest.bytes, oldest.alignment);
        }
        try {
            kept_.push_back({p, size, alignment});
            keptBytes_ += size;
            return;
        } catch (const std::bad_alloc&) {
            // Given back to the heap below: a block that cannot be kept is no failure.
        }
    }
    heap()->deallocate(p, size, alignment);
}

std::pmr::memory_resource* netStorage()
{
    // Blocks below a megabyte are the heap's to reuse; the bound holds what a hull of some 10^5
    // points and its net take (about 280 MB), so that the next such hull finds all of it.
    static NetStoragePool pool(std::size_t(1) << 20, std::size_t(512) << 20);
    return &pool;
}

} // namespace mk::nets_detail
