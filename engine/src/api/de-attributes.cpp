/*
 * Serves the calls on an object's attributes, which are numbered lists of objects, and on the
 * links that run through them. Arguments are tested first, and the work then runs inside
 * de::barrier, whose first argument is the answer when that work fails. DESetAttribute fills a
 * list, while a separate link call marks the attribute as input or output. The reading calls only
 * look up what is stored.
 */
#include "de/de-barrier.h"
#include "engine.h"
#include "graph/links.h"

#include <span>

namespace {

// The mask test is turned into a bool before the comparison, so one search serves both callers:
// false finds a controller with DE_STATE_REDEFINING clear, true one with it set.
sDEObject* firstController(sDEObject* object, bool redefined)
{
    return de::findController(
        object, [&](sDEObject* relation) { return ((relation->stateBits & DE_STATE_REDEFINING) != 0) == redefined; });
}

// A null relation is refused quietly, whereas an attribute number of 0 or less is also reported
// through DE_FAILS.
bool linkable(sDEObject* relation, int attributeId)
{
    return relation && !DE_FAILS(attributeId > 0, "attribute > 0");
}

} // namespace

DE_EXPORT int DESetAttribute(sDEObject* object, int attributeId, int count, sDEObject** objects)
{
    // A null list is accepted only together with a count of 0, which is how DEClearAttribute
    // empties an attribute.
    if (!object || DE_FAILS(attributeId > 0, "attribute > 0")
        || DE_FAILS(count >= 0 && (count == 0 || objects), "count >= 0 && objects != 0"))
        return -1;
    return de::barrier(-1, [&] {
        de::setAttribute(object, attributeId, std::span<sDEObject* const>(objects, static_cast<std::size_t>(count)));
        return 1;
    });
}

// A missing attribute and an empty one both give 0, so the size does not tell them apart.
DE_EXPORT int DEGetAttributeSize(sDEObject* object, int attributeId)
{
    const de::Attribute* a = object ? de::findAttribute(object, attributeId) : nullptr;
    return a ? static_cast<int>(a->elements.size()) : 0;
}

DE_EXPORT sDEObject* DEGetAttributeElement(sDEObject* object, int attributeId, int index)
{
    const de::Attribute* a = object ? de::findAttribute(object, attributeId) : nullptr;
    // With three elements, 0 to 2 pass and 3 gives null. The sign is tested before the cast, which
    // would turn -1 into a huge unsigned number.
    if (!a || index < 0 || static_cast<std::size_t>(index) >= a->elements.size())
        return nullptr;
    return a->elements[static_cast<std::size_t>(index)];
}

DE_EXPORT int DEClearAttribute(sDEObject* object, int attributeId)
{
    return DESetAttribute(object, attributeId, 0, nullptr);
}

DE_EXPORT void DELinkInputAttribute(sDEObject* relation, int attributeId)
{
    if (linkable(relation, attributeId))
        de::barrier([&] { de::linkAttribute(relation, attributeId, de::inputLink); });
}

DE_EXPORT void DELinkOutputAttribute(sDEObject* relation, int attributeId)
{
    if (linkable(relation, attributeId))
        de::barrier([&] { de::linkAttribute(relation, attributeId, de::outputLink); });
}

DE_EXPORT sDEObject* DEGetControllingRelation(sDEObject* object)
{
    return object ? firstController(object, false) : nullptr;
}

DE_EXPORT sDEObject* DEGetRedefinedControllingRelation(sDEObject* object)
{
    return object ? firstController(object, true) : nullptr;
}

DE_EXPORT int DERedirectAllLinks(sDEObject* from, sDEObject* to)
{
    if (DE_FAILS(from && to, "from != 0 && to != 0"))
        return -1;
    return de::barrier(-1, [&] {
        // A relation that reads another object is out of date until it runs again.
        for (sDEObject* reader : de::redirectLinks(from, to))
            de::runningEngine()->tasks.scheduleOperate(reader);
        return 1;
    });
}
