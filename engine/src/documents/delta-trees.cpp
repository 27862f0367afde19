#include "documents/delta-trees.h"

#include "documents/document-tokens.h"
#include "support/trees.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace de {

namespace {

// A member's class and id token; the token points into the tree it was read from.
struct MemberKey {
    int classId;
    std::wstring_view token;
    bool operator==(const MemberKey&) const = default;
};

struct MemberKeyHash {
    std::size_t operator()(const MemberKey& key) const
    {
        return std::hash<std::wstring_view>{}(key.token) * 31 + static_cast<unsigned>(key.classId);
    }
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
        const std::wstring_view text(c->text);
        for (std::size_t end = 0; end < text.size();) {
            const std::size_t start = end;
            while (end < text.size() && !isBlank(text[end]))
                ++end;
            const std::wstring_view token = text.substr(start, end - start);
            if (!token.empty() && !labelOfToken(token))
                return token;
            end += end < text.size() ? 1 : 0;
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

using MemberPlaces = std::unordered_map<MemberKey, std::size_t, MemberKeyHash>;

// Each member's place by its key; none when two members share a key, which no match could tell
// apart.
std::optional<MemberPlaces> placesOf(const std::vector<Member>& members)
{
    MemberPlaces places(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!places.emplace(members[i].key, i).second)
            return std::nullopt;
    return places;
}

constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

// How the members of two states of one object match: whether the other state holds each member
// too, and the older place of each newer member (kNoMatch for one that is created).
struct Matching {
    std::vector<bool> olderKept;
    std::vector<bool> newerKept;
    std::vector<std::size_t> olderPlace;
};

// None when a state names two members alike.
std::optional<Matching> matchMembers(const Parts& older, const Parts& newer)
{
    std::optional<MemberPlaces> olderPlaces = placesOf(older.members);
    if (!olderPlaces)
        return std::nullopt;
    Matching matching{std::vector<bool>(older.members.size(), true), std::vector<bool>(newer.members.size(), true),
                      std::vector<std::size_t>(newer.members.size())};
    // Most steps keep the members and their order: the keys of one state then stand for both.
    if (std::equal(older.members.begin(), older.members.end(), newer.members.begin(), newer.members.end(),
                   [](const Member& a, const Member& b) { return a.key == b.key; })) {
        for (std::size_t i = 0; i < newer.members.size(); ++i)
            matching.olderPlace[i] = i;
        return matching;
    }
    std::optional<MemberPlaces> newerPlaces = placesOf(newer.members);
    if (!newerPlaces)
        return std::nullopt;
    for (std::size_t i = 0; i < older.members.size(); ++i)
        matching.olderKept[i] = newerPlaces->contains(older.members[i].key);
    for (std::size_t i = 0; i < newer.members.size(); ++i) {
        auto found = olderPlaces->find(newer.members[i].key);
        matching.newerKept[i] = found != olderPlaces->end();
        matching.olderPlace[i] = matching.newerKept[i] ? found->second : kNoMatch;
    }
    return matching;
}

std::wstring_view textOr(const sDETreeRep* element, std::wstring_view absent)
{
    return element && element->text ? std::wstring_view(element->text) : absent;
}

bool sameValues(const std::vector<const sDETreeRep*>& a, const std::vector<const sDETreeRep*>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const sDETreeRep* x, const sDETreeRep* y) {
        return x->id == y->id && textOf(x) == textOf(y);
    });
}

// The text of the first attribute element of that id, empty when there is none.
std::wstring_view attributeText(const sDETreeRep* attributes, int attributeId)
{
    for (const sDETreeRep* a = attributes ? attributes->child : nullptr; a; a = a->next)
        if (a->id == attributeId)
            return textOr(a, L"");
    return L"";
}

// Whether each attribute has the same text in both, one that is not written counting as empty.
bool sameAttributes(const sDETreeRep* from, const sDETreeRep* to)
{
    // Attributes mostly come back as they were, in the same order.
    const sDETreeRep* a = from ? from->child : nullptr;
    const sDETreeRep* b = to ? to->child : nullptr;
    for (; a && b && a->id == b->id && textOr(a, L"") == textOr(b, L""); a = a->next, b = b->next) {
    }
    if (!a && !b)
        return true;
    for (const sDETreeRep* list : {from, to})
        for (const sDETreeRep* e = list ? list->child : nullptr; e; e = e->next)
            if (attributeText(from, e->id) != attributeText(to, e->id))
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
        *slot = newTreeElement(id, attributeText(to, id));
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
Chain changesTowards(const Parts& from, const std::vector<bool>& fromKept, const Parts& to,
                     const std::vector<bool>& toKept)
{
    Chain changes;
    // Last first, so that removing one member leaves the places of the others to remove.
    for (std::size_t i = from.members.size(); i-- > 0;)
        if (!fromKept[i])
            changes.append(removal(from.members[i].key));
    if (!sameValues(from.values, to.values))
        for (const sDETreeRep* v : to.values)
            changes.append(copyTree(v));
    if (textOr(from.state, L"0") != textOr(to.state, L"0"))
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

// The element of one pair in one delta: its class, its id and its own changes. It belongs to the
// caller.
MadeElement deltaElement(int classId, const sDETreeRep* identity, Chain& changes)
{
    OwnedTree element(newTreeElement(classId, std::nullopt));
    MadeElement made{element.get()};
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
    Frame(const sDETreeRep* olderElement, const sDETreeRep* newerElement, std::size_t ownerFrame)
        : older(olderElement)
        , newer(newerElement)
        , owner(ownerFrame)
    {
    }

    const sDETreeRep* older;
    const sDETreeRep* newer;
    std::size_t owner;
    const sDETreeRep* olderIdentity = nullptr;
    const sDETreeRep* newerIdentity = nullptr;
    Chain forward;
    Chain back;
    // Whether the deltas hold the pair's elements: the object or one of its members changed.
    bool changed = false;
    MadeElement forwardElement;
    MadeElement backElement;
};

} // namespace

DeltaTrees buildDeltaTrees(const Engine& engine, const sDETreeRep* older, const sDETreeRep* newer)
{
    if (!older || !newer || older->id != newer->id)
        return {-1, nullptr, nullptr};
    // Documents choose how deep they nest, so the walk keeps its own list.
    std::vector<Frame> frames;
    frames.emplace_back(older, newer, 0);
    Parts olderParts;
    Parts newerParts;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!readParts(engine, frames[i].older, olderParts) || !readParts(engine, frames[i].newer, newerParts))
            return {-1, nullptr, nullptr};
        std::optional<Matching> matching = matchMembers(olderParts, newerParts);
        if (!matching)
            return {-1, nullptr, nullptr};
        Frame& f = frames[i];
        f.olderIdentity = olderParts.identity;
        f.newerIdentity = newerParts.identity;
        f.forward = changesTowards(olderParts, matching->olderKept, newerParts, matching->newerKept);
        f.back = changesTowards(newerParts, matching->newerKept, olderParts, matching->olderKept);
        f.changed = !f.forward.empty() || !f.back.empty();
        for (std::size_t m = 0; m < newerParts.members.size(); ++m)
            if (matching->newerKept[m])
                frames.emplace_back(olderParts.members[matching->olderPlace[m]].element, newerParts.members[m].element, i);
    }
    for (std::size_t i = frames.size(); i-- > 1;)
        if (frames[i].changed)
            frames[frames[i].owner].changed = true;
    if (!frames[0].changed)
        return {0, nullptr, nullptr};
    frames[0].forwardElement = deltaElement(newer->id, frames[0].newerIdentity, frames[0].forward);
    OwnedTree forward(frames[0].forwardElement.element);
    frames[0].backElement = deltaElement(older->id, frames[0].olderIdentity, frames[0].back);
    OwnedTree back(frames[0].backElement.element);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        Frame& f = frames[i];
        if (!f.changed)
            continue;
        Frame& owner = frames[f.owner];
        f.forwardElement = deltaElement(f.newer->id, f.newerIdentity, f.forward);
        owner.forwardElement.append(f.forwardElement.element);
        f.backElement = deltaElement(f.older->id, f.olderIdentity, f.back);
        owner.backElement.append(f.backElement.element);
    }
    return {1, forward.release(), back.release()};
}

} // namespace de
