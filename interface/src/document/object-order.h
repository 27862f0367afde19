// The two orders in which the document walks its objects by id. Ids that the engine hands out are
// negative and fall as objects are made, so the larger id is the older object; ids above 0 come
// from registered names. Both orders are strict: equal ids fall back on the handle.
#ifndef KX3DE_INTERFACE_OBJECT_ORDER_H
#define KX3DE_INTERFACE_OBJECT_ORDER_H

#include "de/de-streams.h"

#include <set>

namespace ui {

// The construction replay's order: the larger id first.
struct objectComparatorByID {
    bool operator()(sDEObject* a, sDEObject* b) const
    {
        const int ia = DEGetID(a), ib = DEGetID(b);
        return ia != ib ? ia > ib : a > b;
    }
};

// The history's order: named objects first by ascending id, then the others by descending id;
// the ids given, so that a sorted list need not ask for them again.
inline bool historyOrder(int ia, sDEObject* a, int ib, sDEObject* b)
{
    if (ia != ib)
        return ia > 0 && ib > 0 ? ia < ib : ia > ib;
    return a > b;
}

struct historyObjectComparatorByID {
    bool operator()(sDEObject* a, sDEObject* b) const { return historyOrder(DEGetID(a), a, DEGetID(b), b); }
};

using ObjectSetSortedByID = std::set<sDEObject*, objectComparatorByID>;
using HistoryObjectSetSortedByID = std::set<sDEObject*, historyObjectComparatorByID>;

namespace detail {
template <class Set>
int insertSorted(Set& target, sDEObject* object)
{
    target.insert(object);
    return 1;
}
} // namespace detail

// Object streams that insert into the ordered sets; duplicates are ignored.
using DEObjectStreamToSetSortedByID =
    de::streams::ObjectStreamTo<ObjectSetSortedByID, detail::insertSorted<ObjectSetSortedByID>>;
using DEObjectStreamToHistorySetSortedByID =
    de::streams::ObjectStreamTo<HistoryObjectSetSortedByID, detail::insertSorted<HistoryObjectSetSortedByID>>;

} // namespace ui

#endif
