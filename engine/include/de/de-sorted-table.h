// Dispatch tables: constant arrays of entries sorted by a key, searched by halving. A table states
// its order once, at compile time, with a static_assert on isStrictlyAscending; strictly, so that a
// key listed twice fails as an entry out of place does.
#ifndef KX3DE_DE_SORTED_TABLE_H
#define KX3DE_DE_SORTED_TABLE_H

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace de {

template <class Entry, std::size_t N, class Key>
constexpr bool isStrictlyAscending(const Entry (&table)[N], Key Entry::*key)
{
    for (std::size_t i = 1; i < N; ++i)
        if (!(table[i - 1].*key < table[i].*key))
            return false;
    return true;
}

// The entry whose key equals wanted, or null.
template <class Entry, std::size_t N, class Key, class Wanted>
constexpr const Entry* findInSortedTable(const Entry (&table)[N], const Wanted& wanted, Key Entry::*key)
{
    const Entry* found = std::ranges::lower_bound(table, wanted, {}, key);
    return found != std::end(table) && found->*key == wanted ? found : nullptr;
}

} // namespace de

#endif
