/*
 * Checks sorted-table lookup by key: the order check is evaluated at compile time on good and
 * faulty tables, and the search runs on the good one.
 */
#include "de/de-sorted-table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace de::test {
namespace {

struct Entry {
    std::wstring_view key;
    int value;
};

constexpr Entry kSorted[] = {{L"copy", 1}, {L"cut", 2}, {L"paste", 3}, {L"paste_special", 4}};
constexpr Entry kOutOfPlace[] = {{L"copy", 1}, {L"paste", 3}, {L"cut", 2}};
// Equal neighbours break strict ascent: cut has both 2 and 5.
constexpr Entry kTwice[] = {{L"copy", 1}, {L"cut", 2}, {L"cut", 5}};
constexpr Entry kOne[] = {{L"copy", 1}};

// The order check is what makes a table safe to search by halving, so it must refuse both faults.
static_assert(isStrictlyAscending(kSorted, &Entry::key));
static_assert(isStrictlyAscending(kOne, &Entry::key));
static_assert(!isStrictlyAscending(kOutOfPlace, &Entry::key));
static_assert(!isStrictlyAscending(kTwice, &Entry::key));

TEST(SortedTableTest, FindsEveryKeyAndNothingBetweenOrBeyondThem)
{
    for (const Entry& entry : kSorted) {
        const Entry* found = findInSortedTable(kSorted, entry.key, &Entry::key);
        ASSERT_NE(found, nullptr) << entry.value;
        EXPECT_EQ(found->value, entry.value);
    }
    // The gaps are probed too: copy_ sorts between copy and cut, paste_ between paste and
    // paste_special, and zoom after the last key.
    for (std::wstring_view missing : {L"", L"a", L"cop", L"copy_", L"paste_", L"zoom"})
        EXPECT_EQ(findInSortedTable(kSorted, missing, &Entry::key), nullptr) << missing.size();
}

} // namespace
} // namespace de::test
