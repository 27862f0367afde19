#include "de/de.h"

#include "de/de-streams.h"

#include <vector>

namespace de {

namespace {

// A label relation shows its text (label_text) for the object in in_object; the value it shows
// live, when it shows one, is in engine_attribute_2078. Labels live beside what they label, in
// the same owner.
std::vector<sDEObject*> labelsBeside(sDEObject* object)
{
    std::vector<sDEObject*> labels;
    DEObjectStreamToVector collect(labels);
    sDEObjectStream stream = collect.stream();
    if (sDEObject* owner = DEGetOwner(object))
        DEGetMembersMatchingClass(owner, id::label, &stream);
    return labels;
}

sDEObject* element(sDEObject* label, int attributeId)
{
    return DELookupAttributeElement(label, attributeId, 0, 1, 0);
}

sDEObject* textOf(sDEObject* label)
{
    return DELookupAttributeElement(label, id::label_text, 0, 1, id::text);
}

} // namespace

sDEObject* getNameLabel(sDEObject* object)
{
    if (!object)
        return nullptr;
    for (sDEObject* label : labelsBeside(object)) {
        sDEObject* shown = element(label, id::engine_attribute_2078);
        if (element(label, id::in_object) == object && (!shown || shown == object))
            if (sDEObject* text = textOf(label))
                return text;
    }
    return nullptr;
}

sDEObject* getFirstContainingLabel(sDEObject* object)
{
    if (!object)
        return nullptr;
    for (sDEObject* label : labelsBeside(object))
        if (element(label, id::engine_attribute_2078) == object)
            if (sDEObject* text = textOf(label))
                return text;
    return nullptr;
}

sDEObject* getLabelTarget(sDEObject* text)
{
    sDEObject* label = DEGetControllingRelation(text);
    if (DEIsA(label, id::label) <= 0)
        return nullptr;
    if (sDEObject* shown = element(label, id::engine_attribute_2078))
        return shown;
    return element(label, id::in_object);
}

sTKHandle* getTextHandle(sDEObject* object)
{
    sTKHandle* handle = nullptr;
    return DEProcessMessage(object, id::get_text_handle, &handle) > 0 ? handle : nullptr;
}

} // namespace de
