/*
 * Checks how the kernel starts, stops and starts again by comparing snapshots of its global
 * pointers around the calls. The globals outlive a test, so each test that starts the kernel also
 * stops it; otherwise the null table expected after a refused start could not be relied on.
 */
#include <gtest/gtest.h>

#include "core/real-approximation.h"
#include "curves/topology.h"
#include "kx3mk/mk-core.h"
#include "library.h"

namespace {

// Equality compares addresses, not contents, so a second start that built its tables anew would be
// noticed.
struct GlobalState {
    void* console;
    void* table;
    void* line;
    void* conic;
    void* plane;
    void* quadric;
    bool operator==(const GlobalState&) const = default;
};

GlobalState current()
{
    return {mk::pConsole, mk::gApproxTable, mk::gLineTopology, mk::gConicTopology, mk::gPlaneTopology,
            mk::gQuadricTopology};
}

} // namespace

TEST(KernelLibrary, StartWithoutConsoleChangesNothing)
{
    const GlobalState before = current();
    EXPECT_EQ(MKInitLibraryInternal(nullptr), -1);
    EXPECT_EQ(current(), before);
    EXPECT_EQ(mk::gApproxTable, nullptr);
}

TEST(KernelLibrary, SecondStartOnlyReplacesTheConsole)
{
    int first = 0, second = 0;
    ASSERT_EQ(MKInitLibraryInternal(&first), 1);
    const GlobalState built = current();
    EXPECT_NE(built.table, nullptr);
    EXPECT_NE(built.line, nullptr);
    EXPECT_NE(built.conic, nullptr);
    EXPECT_NE(built.plane, nullptr);
    EXPECT_NE(built.quadric, nullptr);

    ASSERT_EQ(MKInitLibraryInternal(&second), 1);
    GlobalState expected = built;
    expected.console = &second;
    EXPECT_EQ(current(), expected);

    EXPECT_EQ(MKFreeLibraryInternal(), 1);
    EXPECT_EQ(MKFreeLibraryInternal(), 1);
    // Stopping twice is allowed; it clears the five tables but leaves the console pointer as it
    // was.
    EXPECT_EQ(current(), (GlobalState{&second, nullptr, nullptr, nullptr, nullptr, nullptr}));
}

TEST(KernelLibrary, RestartsAfterStop)
{
    int console = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(MKInitLibraryInternal(&console), 1);
        // The same size in both rounds shows that a restart does not add to earlier entries.
        EXPECT_EQ(mk::gApproxTable->size(), 594u);
        EXPECT_EQ(MKFreeLibraryInternal(), 1);
    }
}

TEST(KernelLibrary, Version)
{
    EXPECT_EQ(MKGetLibraryVersion(), 318);
}
