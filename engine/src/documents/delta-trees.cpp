#include "documents/delta-trees.h"

#include "documents/document-tokens.h"
#include "support/trees.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string_view>
#include <vector>

namespace de {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// A member's class and id token; the token points into the tree it was read from.
struct MemberKey {
    int classId;
    std::wstring_view token;
    bool operator==(const MemberKey&) const = default;
};

struct Member {
    MemberKey key;
    const sDETreeRep* element;
};

// An element's id token: the first token of its object_id elements that is no label.
std::optional<std::wstring_view> identityOf(const sDETreeRep* element)
{
    for (const sDETreeRep* c = element->child; c; c = c->next) {
        if (c->id != id::object_id || !c->text)
            continue;
        for (const wchar_t* start = c->text; *start;) {
            const wchar_t* end = start;
            while (*end && !isBlank(*end))
                ++end;
            const std::wstring_view token(start, static_cast<std::size_t>(end - start));
            if (!token.empty() && !labelOfToken(token))
                return token;
            start = *end ? end + 1 : end;
        }
    }
    return std::nullopt;
}

// The parts of one object's element.
struct Parts {
    const sDETreeRep* identity = nullptr;
    std::vector<const sDETreeRep*> values;
    const sDETreeRep* state = nullptr;
    const sDETreeRep* attributes = nullptr;
    std::vector<Member> members;
};

// False when a member has no id token, which leaves it without a match: the tree is no undo
// serialisation. The parts' vectors are reused from one element to the next.
bool readParts(const Engine& engine, const sDETreeRep* element, Parts& parts)
{
    parts.identity = parts.state = parts.attributes = nullptr;
    parts.values.clear();
    parts.members.clear();
    for (const sDETreeRep* c = element->child; c; c = c->next) {
        if (c->id == id::object_id) {
            parts.identity = c;
        } else if (c->id == id::object_state) {
            parts.state = c;
        } else if (c->id == id::object_attributes) {
            parts.attributes = c;
        } else if (engine.classes.find(c->id)) {
            std::optional<std::wstring_view> token = identityOf(c);
            if (!token)
                return false;
            parts.members.push_back({{c->id, *token}, c});
        } else {
            parts.values.push_back(c);
        }
    }
    return true;
}

// The places of members by their keys, in a table of open addressing: it is made for every object
// with members, the document's thousands among them, and costs nothing for one without.
class MemberPlaces {
public:
    // False when two members share a key, which no match could tell apart.
    bool index(const std::vector<Member>& members)
    {
        members_ = &members;
        if (members.empty())
            return true;
        std::size_t size = 4;
        while (size < 2 * members.size())
            size *= 2;
        slots_.assign(size, kNone);
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::size_t slot = hash(members[i].key);
            for (; slots_[slot] != kNone; slot = (slot + 1) & (size - 1))
                if (members[slots_[slot]].key == members[i].key)
                    return false;
            slots_[slot] = i;
        }
        return true;
    }

    // The place of the member with the key, kNone when there is none.
    std::size_t find(const MemberKey& key) const
    {
        if (slots_.empty())
            return kNone;
        for (std::size_t slot = hash(key);; slot = (slot + 1) & (slots_.size() - 1))
            if (slots_[slot] == kNone || (*members_)[slots_[slot]].key == key)
                return slots_[slot];
    }

private:
    // Ids are short texts, mostly numbers that differ in their last digits: each character goes
    // into the hash, and the end mixes the high bits into the low ones that choose the slot.
    std::size_t hash(const MemberKey& key) const
    {
        std::uint64_t h = static_cast<std::uint32_t>(key.classId);
        for (wchar_t c : key.token)
            h = h * 131 + static_cast<std::uint32_t>(c);
        h *= 0x9e3779b97f4a7c15u;
        return static_cast<std::size_t>(h ^ (h >> 32)) & (slots_.size() - 1);
    }

    const std::vector<Member>* members_ = nullptr;
    std::vector<std::size_t> slots_;
};

// How the members of two states of one object match: whether the other state holds each member
// too, and the older place of each newer member (kNone for one that is created).
struct Matching {
    std::vector<bool> olderKept;
    std::vector<bool> newerKept;
    std::vector<std::size_t> olderPlace;
};

// None when a state names two members alike.
std::optional<Matching> matchMembers(const Parts& older, const Parts& newer)
{
    Matching matching{std::vector<bool>(older.members.size(), true), std::vector<bool>(newer.members.size(), true),
                      std::vector<std::size_t>(newer.members.size())};
    MemberPlaces olderPlaces;
    if (!olderPlaces.index(older.members))
        return std::nullopt;
    // Most steps keep the members and their order: the keys of one state then stand for both.
    if (std::equal(older.members.begin(), older.members.end(), newer.members.begin(), newer.members.end(),
                   [](const Member& a, const Member& b) { return a.key == b.key; })) {
        for (std::size_t i = 0; i < newer.members.size(); ++i)
            matching.olderPlace[i] = i;
        return matching;
    }
    MemberPlaces newerPlaces;
    if (!newerPlaces.index(newer.members))
        return std::nullopt;
    for (std::size_t i = 0; i < older.members.size(); ++i)
        matching.olderKept[i] = newerPlaces.find(older.members[i].key) != kNone;
    for (std::size_t i = 0; i < newer.members.size(); ++i) {
        matching.olderPlace[i] = olderPlaces.find(newer.members[i].key);
        matching.newerKept[i] = matching.olderPlace[i] != kNone;
    }
    return matching;
}

// Whether two texts are the same, a missing one standing for absent.
bool sameText(const wchar_t* a, const wchar_t* b, const wchar_t* absent)
{
    return std::wcscmp(a ? a : absent, b ? b : absent) == 0;
}

std::wstring_view textOr(const sDETreeRep* element, std::wstring_view absent)
{
    return element && element->text ? std::wstring_view(element->text) : absent;
}

// A value without text differs from one with an empty text.
bool sameValues(const std::vector<const sDETreeRep*>& a, const std::vector<const sDETreeRep*>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const sDETreeRep* x, const sDETreeRep* y) {
        return x->id == y->id && !x->text == !y->text && sameText(x->text, y->text, L"");
    });
}

// The first attribute element of that id, null when there is none.
const sDETreeRep* attributeOf(const sDETreeRep* attributes, int attributeId)
{
    for (const sDETreeRep* a = attributes ? attributes->child : nullptr; a; a = a->next)
        if (a->id == attributeId)
            return a;
    return nullptr;
}

// Whether each attribute has the same text in both, one that is not written counting as empty.
bool sameAttributes(const sDETreeRep* from, const sDETreeRep* to)
{
    // Attributes mostly come back as they were, in the same order.
    const sDETreeRep* a = from ? from->child : nullptr;
    const sDETreeRep* b = to ? to->child : nullptr;
    for (; a && b && a->id == b->id && sameText(a->text, b->text, L""); a = a->next, b = b->next) {
    }
    if (!a && !b)
        return true;
    auto written = [](const sDETreeRep* attribute) { return attribute ? attribute->text : nullptr; };
    for (const sDETreeRep* list : {from, to})
        for (const sDETreeRep* e = list ? list->child : nullptr; e; e = e->next)
            if (!sameText(written(attributeOf(from, e->id)), written(attributeOf(to, e->id)), L""))
                return false;
    return true;
}

// The attributes of to, with every attribute of from that to has not written as empty; null when
// they do not differ.
sDETreeRep* attributesTowards(const sDETreeRep* from, const sDETreeRep* to)
{
    if (sameAttributes(from, to))
        return nullptr;
    std::vector<int> ids;
    for (const sDETreeRep* e = to ? to->child : nullptr; e; e = e->next)
        ids.push_back(e->id);
    for (const sDETreeRep* e = from ? from->child : nullptr; e; e = e->next)
        if (std::find(ids.begin(), ids.end(), e->id) == ids.end())
            ids.push_back(e->id);
    OwnedTree all(newTreeElement(id::object_attributes, std::nullopt));
    sDETreeRep** slot = &all->child;
    for (int id : ids) {
        *slot = newTreeElement(id, textOr(attributeOf(to, id), L""));
        slot = &(*slot)->next;
    }
    return all.release();
}

// The order of the members of to, when it differs from the order that applying the delta from
// from leaves: kept members in from's order, then created ones in to's order.
sDETreeRep* orderTowards(const Parts& from, const std::vector<bool>& fromKept, const Parts& to,
                         const std::vector<bool>& toKept)
{
    std::size_t wanted = 0;
    bool same = true;
    for (std::size_t i = 0; i < from.members.size() && same; ++i)
        if (fromKept[i])
            same = from.members[i].key == to.members[wanted++].key;
    for (std::size_t i = 0; i < to.members.size() && same; ++i)
        if (!toKept[i])
            same = i == wanted++;
    if (same)
        return nullptr;
    std::wstring tokens;
    for (const Member& m : to.members) {
        if (!tokens.empty())
            tokens += L' ';
        tokens += m.key.token;
    }
    return newTreeElement(id::object_order, tokens);
}

sDETreeRep* removal(const MemberKey& key)
{
    OwnedTree marker(newTreeElement(key.classId, std::nullopt));
    marker->child = newTreeElement(id::object_id, key.token);
    marker->child->next = newTreeElement(id::object_removed, std::nullopt);
    return marker.release();
}

sDETreeRep* takeBack(int valueId)
{
    OwnedTree marker(newTreeElement(valueId, std::nullopt));
    marker->child = newTreeElement(id::object_removed, std::nullopt);
    return marker.release();
}

// Whether one of the first count values has the id.
bool holdsValue(const std::vector<const sDETreeRep*>& values, std::size_t count, int valueId)
{
    return std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count),
                       [valueId](const sDETreeRep* v) { return v->id == valueId; });
}

// Sibling elements appended one after another.
class Chain {
public:
    void append(sDETreeRep* e)
    {
        if (last_)
            last_->next = e;
        else
            first_.reset(e);
        last_ = e;
    }
    bool empty() const { return !last_; }
    sDETreeRep* last() const { return last_; }
    // The first element, which belongs to the caller from then on.
    sDETreeRep* release()
    {
        last_ = nullptr;
        return first_.release();
    }

private:
    OwnedTree first_;
    sDETreeRep* last_ = nullptr;
};

// The changes of one object from one state to the other, without those of its matched members.
// A class writes some values only while they are set: one that to lacks is taken back, once
// however often from holds it.
Chain changesTowards(const Parts& from, const std::vector<bool>& fromKept, const Parts& to,
                     const std::vector<bool>& toKept)
{
    Chain changes;
    // Last first, so that removing one member leaves the places of the others to remove.
    for (std::size_t i = from.members.size(); i-- > 0;)
        if (!fromKept[i])
            changes.append(removal(from.members[i].key));
    if (!sameValues(from.values, to.values)) {
        for (const sDETreeRep* v : to.values)
            changes.append(copyTree(v));
        for (std::size_t i = 0; i < from.values.size(); ++i) {
            const int valueId = from.values[i]->id;
            if (!holdsValue(to.values, to.values.size(), valueId) && !holdsValue(from.values, i, valueId))
                changes.append(takeBack(valueId));
        }
    }
    if (!sameText(from.state ? from.state->text : nullptr, to.state ? to.state->text : nullptr, L"0"))
        changes.append(newTreeElement(id::object_state, textOr(to.state, L"0")));
    if (sDETreeRep* attributes = attributesTowards(from.attributes, to.attributes))
        changes.append(attributes);
    for (std::size_t i = 0; i < to.members.size(); ++i)
        if (!toKept[i])
            changes.append(copyTree(to.members[i].element));
    if (sDETreeRep* order = orderTowards(from, fromKept, to, toKept))
        changes.append(order);
    return changes;
}

// An element of a delta being made; its changed members follow its own changes.
struct MadeElement {
    sDETreeRep* element = nullptr;
    sDETreeRep* last = nullptr;

    void append(sDETreeRep* child)
    {
        (last ? last->next : element->child) = child;
        last = child;
    }
};

// The element of one pair in one delta: its class, its id (the last object_id of the state it
// leads to) and its own changes. It belongs to the caller.
MadeElement deltaElement(const sDETreeRep* to, Chain& changes)
{
    OwnedTree element(newTreeElement(to->id, std::nullopt));
    MadeElement made{element.get()};
    const sDETreeRep* identity = nullptr;
    for (const sDETreeRep* c = to->child; c; c = c->next)
        if (c->id == id::object_id)
            identity = c;
    if (identity)
        made.append(copyTree(identity));
    if (!changes.empty()) {
        sDETreeRep* last = changes.last();
        made.append(changes.release());
        made.last = last;
    }
    element.release();
    return made;
}

// A pair of matched elements, each after its owner's pair and in the newer member order.
struct Frame {
    const sDETreeRep* older;
    const sDETreeRep* newer;
    std::size_t owner;
    // The pair's place among those whose elements the deltas hold, once it is known to be one.
    std::size_t entry = kNone;
};

// A pair whose elements the deltas hold: the object or one of its members changed.
struct Entry {
    Chain forward;
    Chain back;
    MadeElement forwardElement{};
    MadeElement backElement{};
};

} // namespace

DeltaTrees buildDeltaTrees(const Engine& engine, const sDETreeRep* older, const sDETreeRep* newer)
{
    if (!older || !newer || older->id != newer->id)
        return {-1, nullptr, nullptr};
    // Documents choose how deep they nest, so the walk keeps its own list.
    std::vector<Frame> frames{{older, newer, 0}};
    std::vector<Entry> entries;
    Parts olderParts;
    Parts newerParts;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!readParts(engine, frames[i].older, olderParts) || !readParts(engine, frames[i].newer, newerParts))
            return {-1, nullptr, nullptr};
        std::optional<Matching> matching = matchMembers(olderParts, newerParts);
        if (!matching)
            return {-1, nullptr, nullptr};
        Chain forward = changesTowards(olderParts, matching->olderKept, newerParts, matching->newerKept);
        Chain back = changesTowards(newerParts, matching->newerKept, olderParts, matching->olderKept);
        if (!forward.empty() || !back.empty()) {
            frames[i].entry = entries.size();
            entries.push_back({std::move(forward), std::move(back)});
        }
        for (std::size_t m = 0; m < newerParts.members.size(); ++m)
            if (matching->newerKept[m])
                frames.push_back(
                    {olderParts.members[matching->olderPlace[m]].element, newerParts.members[m].element, i});
    }
    for (std::size_t i = frames.size(); i-- > 1;) {
        Frame& owner = frames[frames[i].owner];
        if (frames[i].entry != kNone && owner.entry == kNone) {
            owner.entry = entries.size();
            entries.emplace_back();
        }
    }
    if (frames[0].entry == kNone)
        return {0, nullptr, nullptr};
    Entry& root = entries[frames[0].entry];
    root.forwardElement = deltaElement(newer, root.forward);
    OwnedTree forward(root.forwardElement.element);
    root.backElement = deltaElement(older, root.back);
    OwnedTree back(root.backElement.element);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].entry == kNone)
            continue;
        Entry& pair = entries[frames[i].entry];
        Entry& owner = entries[frames[frames[i].owner].entry];
        pair.forwardElement = deltaElement(frames[i].newer, pair.forward);
        owner.forwardElement.append(pair.forwardElement.element);
        pair.backElement = deltaElement(frames[i].older, pair.back);
        owner.backElement.append(pair.backElement.element);
    }
    return {1, forward.release(), back.release()};
}

} // namespace de
