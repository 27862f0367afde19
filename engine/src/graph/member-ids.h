// The ids of an owner's members, so that a member is found by its id, and a new id chosen,
// without a walk over the members. Ids repeat only where callers gave one twice; the first of
// those members in the owner's order answers then, as a walk over the members would find it.
// Members with id 0 are not listed: no lookup finds them.
//
// A new id is one that no member has ever held, not only those held now: undo makes objects again
// under the ids it recorded, and no object may have taken one of them meanwhile. It lies below
// every id ever held while there are such ids; a document may hold the lowest, and then the
// highest id never held serves.
// For the same reason a member without an id that undo names gets an ordinal of its own, given
// once in the owner's life and kept while the member stays.
#ifndef KX3DE_MEMBER_IDS_H
#define KX3DE_MEMBER_IDS_H

#include "de/de.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace de {

class MemberIds {
public:
    // Lists the member under its id, which then counts as held.
    void add(sDEObject* member);
    // Takes the member off its id's entry; members are the owner's, the member still among them.
    void remove(const sDEObject* member, const std::vector<sDEObject*>& members);
    // Takes the member off both lists as it leaves the owner: its ordinal was the owner's.
    void leave(sDEObject* member, const std::vector<sDEObject*>& members);
    // The first of members with the id, or null.
    sDEObject* find(int id, const std::vector<sDEObject*>& members) const;
    // An id below 0 that no member has ever held; 0 when there is none left.
    int fresh() const;
    // Whether a member has held the id; only ids below 0, which fresh gives, are followed.
    bool hasHeld(int id) const;

    // The member's ordinal, given now when it has none.
    int ordinalOf(sDEObject* member);
    // Gives the member the ordinal it was recorded with; false when another member has it.
    bool restoreOrdinal(sDEObject* member, int ordinal);
    sDEObject* memberAtOrdinal(int ordinal) const;

private:
    struct Holders {
        // The member, while it is the only one with the id.
        sDEObject* only;
        int count;
    };
    struct Lists {
        std::map<int, Holders> byId;
        // The ids below 0 ever held, as runs of consecutive ids: each run's lowest id and its
        // highest. Ids are mostly handed out one below another, so there are few runs.
        std::map<int, int> heldRuns;
        std::unordered_map<int, sDEObject*> byOrdinal;
        int nextOrdinal = 0;
    };
    Lists& lists();

    // Made with the first id or ordinal listed: most objects have no members, and a lookup in one
    // of them, as a search for a key string up an object's owners makes, then reads one pointer
    // that lies on the record's line with the owner instead of a map on a line of its own.
    std::unique_ptr<Lists> lists_;
};

// Gives the object a new id, which its owner's list follows.
void setMemberId(sDEObject* object, int id);

} // namespace de

#endif
