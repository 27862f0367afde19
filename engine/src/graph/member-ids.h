// The ids of an owner's members, so that a member is found by its id, and a new id chosen,
// without a walk over the members. Ids repeat only where callers gave one twice; the first of
// those members in the owner's order answers then, as a walk over the members would find it.
// Members with id 0 are not listed: no lookup finds them.
#ifndef KX3DE_MEMBER_IDS_H
#define KX3DE_MEMBER_IDS_H

#include "de/de.h"

#include <map>
#include <memory>
#include <vector>

namespace de {

class MemberIds {
public:
    // Lists the member under its id.
    void add(sDEObject* member);
    // Takes the member off its id's entry; members are the owner's, the member still among them.
    void remove(const sDEObject* member, const std::vector<sDEObject*>& members);
    // The first of members with the id, or null.
    sDEObject* find(int id, const std::vector<sDEObject*>& members) const;
    // The lowest id below 0 that a member other than object holds, or 0 when there is none.
    int lowestBesides(const sDEObject* object) const;

private:
    struct Holders {
        // The member, while it is the only one with the id.
        sDEObject* only;
        int count;
    };
    // Made with the first id listed: most objects have no members, and a lookup in one of them,
    // as a search for a key string up an object's owners makes, then reads one pointer that lies
    // on the record's line with the owner instead of a map on a line of its own.
    std::unique_ptr<std::map<int, Holders>> byId_;
};

// Gives the object a new id, which its owner's list follows.
void setMemberId(sDEObject* object, int id);

} // namespace de

#endif
