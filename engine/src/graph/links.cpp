/*
 * Fills, relinks, redirects and clears attribute slots while keeping the referrers of each held
 * object in step. Counts go up and down through one helper, which also advances a generation
 * number shared by all objects, so results worked out from links can be checked for staleness.
 * Slots and counts must change together, because redirecting and forgetting find an object's
 * holders through its referrers alone.
 */
#include "graph/links.h"

#include <algorithm>

namespace de {

namespace {

std::uint64_t generation = 0;

int Referral::*slotsOf(LinkKind link)
{
    switch (link) {
    case inputLink:
        return &Referral::inputs;
    case outputLink:
        return &Referral::outputs;
    case unlinked:
        break;
    }
    return &Referral::unlinked;
}

void count(sDEObject* element, sDEObject* from, LinkKind link, int delta)
{
    if (!element)
        return;
    ++generation;
    element->referrers.count(from, from->serial, slotsOf(link), delta);
}

void countAll(const Attribute& a, sDEObject* from, int delta)
{
    for (sDEObject* element : a.elements)
        count(element, from, a.link, delta);
}

// Adding an attribute may move the vector's storage, so references to the object's other
// attributes may not outlive this call.
Attribute& attributeMadeIfMissing(sDEObject* object, int attributeId)
{
    if (Attribute* a = findAttribute(object, attributeId))
        return *a;
    return object->attributes.emplace_back(Attribute{attributeId, unlinked, {}});
}

} // namespace

std::uint64_t linksGeneration()
{
    return generation;
}

void linksChanged()
{
    ++generation;
}

Attribute* findAttribute(sDEObject* object, int attributeId)
{
    auto& all = object->attributes;
    auto found = std::find_if(all.begin(), all.end(), [attributeId](const Attribute& a) { return a.id == attributeId; });
    return found == all.end() ? nullptr : &*found;
}

void setAttribute(sDEObject* object, int attributeId, std::span<sDEObject* const> elements)
{
    Attribute& a = attributeMadeIfMissing(object, attributeId);
    // Relations often set their outputs again as they were: the links stay, and so does what was
    // worked out from them.
    if (std::ranges::equal(a.elements, elements))
        return;
    // Copied first: elements may be a view of the attribute itself.
    Slots replacement(elements);
    // New elements are counted before old ones are uncounted: an object in one slot before and
    // after goes 1, 2, 1 and never passes through 0.
    for (sDEObject* element : replacement)
        count(element, object, a.link, +1);
    countAll(a, object, -1);
    a.elements = std::move(replacement);
}

void linkAttribute(sDEObject* relation, int attributeId, LinkKind link)
{
    Attribute& a = attributeMadeIfMissing(relation, attributeId);
    if (a.link == link)
        return;
    // An attribute with no elements, or only null ones, counts nothing below, so the generation is
    // advanced here.
    linksChanged();
    // countAll reads a.link, so the old kind is uncounted before it is overwritten.
    countAll(a, relation, -1);
    a.link = link;
    countAll(a, relation, +1);
}

std::vector<sDEObject*> redirectLinks(sDEObject* from, sDEObject* to)
{
    std::vector<sDEObject*> readers;
    if (from == to)
        return readers;
    // Taken first, since count changes the referrers of from during the walk below.
    std::vector<sDEObject*> holders;
    for (const Referral& referral : from->referrers)
        holders.push_back(referral.from);
    for (sDEObject* holder : holders)
        for (Attribute& a : holder->attributes)
            for (sDEObject*& slot : a.elements)
                if (slot == from) {
                    count(to, holder, a.link, +1);
                    count(from, holder, a.link, -1);
                    slot = to;
                    if (a.link == inputLink && std::find(readers.begin(), readers.end(), holder) == readers.end())
                        readers.push_back(holder);
                }
    return readers;
}

void forgetLinks(sDEObject* object)
{
    linksChanged();
    for (const Attribute& a : object->attributes)
        countAll(a, object, -1);
    object->attributes.clear();
    // An object may hold itself; its own attributes are gone, so what is left are other holders.
    for (const Referral& referral : object->referrers)
        for (Attribute& a : referral.from->attributes)
            std::replace(a.elements.begin(), a.elements.end(), object, static_cast<sDEObject*>(nullptr));
    // The slots set to null above were not uncounted singly; this drops their counts together.
    object->referrers.clear();
}

} // namespace de
