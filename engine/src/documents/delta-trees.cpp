#include "documents/delta-trees.h"

#include "documents/document-tokens.h"
#include "support/trees.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace de {

namespace {

// An element's id token: the first token of its object_id that is no label.
std::optional<std::wstring> identityOf(const sDETreeRep* element)
{
    for (const sDETreeRep* c = element->child; c; c = c->next)
        if (c->id == id::object_id && c->text)
            for (std::wstring_view token : splitAt(c->text, isBlank))
                if (!labelOfToken(token))
                    return std::wstring(token);
    return std::nullopt;
}

using MemberKey = std::pair<int, std::wstring>;

// The parts of one object's element.
struct Parts {
    const sDETreeRep* identity = nullptr;
    std::vector<const sDETreeRep*> values;
    const sDETreeRep* state = nullptr;
    const sDETreeRep* attributes = nullptr;
    std::vector<std::pair<MemberKey, const sDETreeRep*>> members;
};

std::optional<Parts> partsOf(const Engine& engine, const sDETreeRep* element)
{
    Parts parts;
    std::map<MemberKey, int> seen;
    for (const sDETreeRep* c = element->child; c; c = c->next) {
        if (c->id == id::object_id) {
            parts.identity = c;
        } else if (c->id == id::object_state) {
            parts.state = c;
        } else if (c->id == id::object_attributes) {
            parts.attributes = c;
        } else if (engine.classes.find(c->id)) {
            // A member that no id names cannot be matched: the tree is no undo serialisation.
            std::optional<std::wstring> token = identityOf(c);
            if (!token || !seen.emplace(MemberKey{c->id, *token}, 0).second)
                return std::nullopt;
            parts.members.emplace_back(MemberKey{c->id, *token}, c);
        } else {
            parts.values.push_back(c);
        }
    }
    return parts;
}

std::wstring_view textOr(const sDETreeRep* element, std::wstring_view absent)
{
    return element && element->text ? std::wstring_view(element->text) : absent;
}

bool sameValues(const std::vector<const sDETreeRep*>& a, const std::vector<const sDETreeRep*>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i]->id != b[i]->id || textOf(a[i]) != textOf(b[i]))
            return false;
    return true;
}

// Attribute ids in order of appearance, with their texts (an attribute not written is empty).
std::vector<std::pair<int, std::wstring_view>> attributeTexts(const sDETreeRep* attributes)
{
    std::vector<std::pair<int, std::wstring_view>> texts;
    for (const sDETreeRep* a = attributes ? attributes->child : nullptr; a; a = a->next)
        texts.emplace_back(a->id, textOr(a, L""));
    return texts;
}

std::wstring_view attributeText(const std::vector<std::pair<int, std::wstring_view>>& texts, int attributeId)
{
    for (const auto& [id, text] : texts)
        if (id == attributeId)
            return text;
    return L"";
}

// The attributes of to, with every attribute of from that to has not written as empty.
sDETreeRep* attributesTowards(const sDETreeRep* from, const sDETreeRep* to)
{
    auto fromTexts = attributeTexts(from);
    auto toTexts = attributeTexts(to);
    std::vector<int> ids;
    for (const auto& [id, text] : toTexts)
        ids.push_back(id);
    for (const auto& [id, text] : fromTexts)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    bool same = true;
    for (int id : ids)
        same = same && attributeText(fromTexts, id) == attributeText(toTexts, id);
    if (same)
        return nullptr;
    OwnedTree all(newTreeElement(id::object_attributes, std::nullopt));
    sDETreeRep** slot = &all->child;
    for (int id : ids) {
        *slot = newTreeElement(id, attributeText(toTexts, id));
        slot = &(*slot)->next;
    }
    return all.release();
}

// The order of the members of to, when it differs from the order that applying the delta from
// from leaves: kept members in from's order, then created ones in to's order.
sDETreeRep* orderTowards(const Parts& from, const Parts& to)
{
    std::map<MemberKey, bool> inTo, inFrom;
    for (const auto& [key, e] : to.members)
        inTo[key] = true;
    for (const auto& [key, e] : from.members)
        inFrom[key] = true;
    std::vector<MemberKey> left;
    for (const auto& [key, e] : from.members)
        if (inTo.count(key))
            left.push_back(key);
    for (const auto& [key, e] : to.members)
        if (!inFrom.count(key))
            left.push_back(key);
    std::vector<MemberKey> wanted;
    for (const auto& [key, e] : to.members)
        wanted.push_back(key);
    if (left == wanted)
        return nullptr;
    std::wstring tokens;
    for (const MemberKey& key : wanted)
        tokens += (tokens.empty() ? L"" : L" ") + key.second;
    return newTreeElement(id::object_order, tokens);
}

sDETreeRep* removal(const MemberKey& key)
{
    OwnedTree marker(newTreeElement(key.first, std::nullopt));
    marker->child = newTreeElement(id::object_id, key.second);
    marker->child->next = newTreeElement(id::object_removed, std::nullopt);
    return marker.release();
}

// One direction of a delta for one object: the element that takes from to to.
class DeltaElement {
public:
    DeltaElement(const sDETreeRep* to, const Parts& toParts)
        : owned_(newTreeElement(to->id, std::nullopt))
        , tail_(&owned_->child)
    {
        if (toParts.identity)
            append(copyTree(toParts.identity), false);
    }

    void append(sDETreeRep* e, bool isChange = true)
    {
        *tail_ = e;
        tail_ = &e->next;
        changed_ = changed_ || isChange;
    }

    // The changes of one object, without those of its matched members.
    void describe(const Parts& from, const Parts& to)
    {
        std::map<MemberKey, bool> inTo;
        for (const auto& [key, e] : to.members)
            inTo[key] = true;
        std::map<MemberKey, bool> inFrom;
        for (const auto& [key, e] : from.members)
            inFrom[key] = true;
        // Last first, so that removing one member leaves the places of the others to remove.
        for (auto m = from.members.rbegin(); m != from.members.rend(); ++m)
            if (!inTo.count(m->first))
                append(removal(m->first));
        if (!sameValues(from.values, to.values))
            for (const sDETreeRep* v : to.values)
                append(copyTree(v));
        if (textOr(from.state, L"0") != textOr(to.state, L"0"))
            append(newTreeElement(id::object_state, textOr(to.state, L"0")));
        if (sDETreeRep* attributes = attributesTowards(from.attributes, to.attributes))
            append(attributes);
        for (const auto& [key, e] : to.members)
            if (!inFrom.count(key))
                append(copyTree(e));
        if (sDETreeRep* order = orderTowards(from, to))
            append(order);
    }

    bool changed() const { return changed_; }
    // The element, which belongs to the caller from then on; members still append to it.
    sDETreeRep* release() { return owned_.release(); }

private:
    OwnedTree owned_;
    sDETreeRep** tail_;
    bool changed_ = false;
};

struct Frame {
    Parts older;
    Parts newer;
    DeltaElement forward;
    DeltaElement back;
    std::size_t parent;
    bool changed;
};

} // namespace

DeltaTrees buildDeltaTrees(const Engine& engine, const sDETreeRep* older, const sDETreeRep* newer)
{
    if (!older || !newer || older->id != newer->id)
        return {-1, nullptr, nullptr};
    std::optional<Parts> olderRoot = partsOf(engine, older);
    std::optional<Parts> newerRoot = partsOf(engine, newer);
    if (!olderRoot || !newerRoot)
        return {-1, nullptr, nullptr};
    // Every pair of matched objects, each after its owner's pair and in member order; documents
    // choose how deep they nest, so the walk keeps its own list.
    std::vector<Frame> frames;
    frames.push_back({*olderRoot, *newerRoot, DeltaElement(newer, *newerRoot), DeltaElement(older, *olderRoot), 0, false});
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].forward.describe(frames[i].older, frames[i].newer);
        frames[i].back.describe(frames[i].newer, frames[i].older);
        std::map<MemberKey, const sDETreeRep*> olderMembers(frames[i].older.members.begin(), frames[i].older.members.end());
        std::vector<std::pair<const sDETreeRep*, const sDETreeRep*>> matched;
        for (const auto& [key, e] : frames[i].newer.members)
            if (auto found = olderMembers.find(key); found != olderMembers.end())
                matched.emplace_back(found->second, e);
        for (const auto& [o, n] : matched) {
            std::optional<Parts> op = partsOf(engine, o);
            std::optional<Parts> np = partsOf(engine, n);
            if (!op || !np)
                return {-1, nullptr, nullptr};
            frames.push_back({*op, *np, DeltaElement(n, *np), DeltaElement(o, *op), i, false});
        }
    }
    for (std::size_t i = frames.size(); i-- > 0;) {
        Frame& f = frames[i];
        f.changed = f.changed || f.forward.changed() || f.back.changed();
        if (i > 0 && f.changed)
            frames[f.parent].changed = true;
    }
    if (!frames[0].changed)
        return {0, nullptr, nullptr};
    OwnedTree forward(frames[0].forward.release());
    OwnedTree back(frames[0].back.release());
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (!frames[i].changed)
            continue;
        Frame& owner = frames[frames[i].parent];
        owner.forward.append(frames[i].forward.release());
        owner.back.append(frames[i].back.release());
    }
    return {1, forward.release(), back.release()};
}

} // namespace de
