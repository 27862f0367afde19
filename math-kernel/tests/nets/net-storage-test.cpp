/*
 * Checks which returned blocks a NetStoragePool keeps and hands out again, with pointer equality
 * showing reuse and keptBytes showing what waits in the pool. Each deallocate repeats the byte
 * count and alignment of its own allocate, since the pool finds a block's class from them.
 */
#include <cstddef>

#include <gtest/gtest.h>

#include "nets/net-storage.h"

namespace {

using mk::nets_detail::NetStoragePool;

constexpr std::size_t kSmallest = 1024;
constexpr std::size_t kLimit = 8192;

TEST(NetStoragePool, LargeBlocksServeTheNextRequestOfTheirClass)
{
    NetStoragePool pool(kSmallest, kLimit);
    void* first = pool.allocate(3000, 16);
    pool.deallocate(first, 3000, 16);
    EXPECT_EQ(pool.keptBytes(), pool.blockSize(3000));
    // 3000 and 2900 round to the same class of a 2048..4096 range cut in eighths.
    ASSERT_EQ(pool.blockSize(2900), pool.blockSize(3000));
    void* again = pool.allocate(2900, 16);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.keptBytes(), 0u);
    // Another class, or another alignment, takes a block of its own.
    void* other = pool.allocate(5000, 16);
    EXPECT_NE(other, first);
    pool.deallocate(again, 2900, 16);
    // The block first is back in the pool by now, in this very size class, so a new address shows
    // that alignment separates blocks too.
    void* aligned = pool.allocate(3000, 64);
    EXPECT_NE(aligned, first);
    pool.deallocate(aligned, 3000, 64);
    pool.deallocate(other, 5000, 16);
}

TEST(NetStoragePool, KeepsNoSmallBlockAndNothingPastItsBound)
{
    NetStoragePool pool(kSmallest, kLimit);
    EXPECT_EQ(pool.blockSize(100), 100u);
    pool.deallocate(pool.allocate(100, 8), 100, 8);
    EXPECT_EQ(pool.keptBytes(), 0u);
    pool.deallocate(pool.allocate(2 * kLimit, 16), 2 * kLimit, 16);
    EXPECT_EQ(pool.keptBytes(), 0u);

    // Three blocks of 3,072 bytes where two fit: the one given back first goes.
    void* blocks[3];
    for (void*& b : blocks)
        b = pool.allocate(3072, 16);
    for (void* b : blocks)
        pool.deallocate(b, 3072, 16);
    // Two blocks make 6,144 bytes, within the limit of 8,192; a third would make 9,216.
    EXPECT_EQ(pool.keptBytes(), 2 * pool.blockSize(3072));
    // The block returned last comes out first, so the order of reuse is the reverse of the order
    // of return.
    void* reused[2] = {pool.allocate(3072, 16), pool.allocate(3072, 16)};
    EXPECT_EQ(reused[0], blocks[2]);
    EXPECT_EQ(reused[1], blocks[1]);
    for (void* b : reused)
        pool.deallocate(b, 3072, 16);
}

TEST(NetStoragePool, ClassesCoverEveryRequestWithLittleToSpare)
{
    NetStoragePool pool(kSmallest, kLimit);
    // The values sit on and beside class edges: 1025 may round up by at most 128 bytes. For the
    // largest size_t the rounding must not wrap round to a small size.
    for (std::size_t bytes : {std::size_t(1024), std::size_t(1025), std::size_t(4095), std::size_t(4096),
                              std::size_t(170) << 20, std::size_t(-1)}) {
        const std::size_t size = pool.blockSize(bytes);
        EXPECT_GE(size, bytes) << bytes;
        EXPECT_LE(size - bytes, bytes / 8) << bytes;
    }
}

} // namespace
