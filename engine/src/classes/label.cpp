#include "classes/engine-classes.h"

namespace de {

namespace {

sDEObject* textOf(sDEObject* label)
{
    sDEObject* text = DEGetAttributeElement(label, id::label_text, 0);
    return DEIsA(text, id::text) > 0 ? text : nullptr;
}

// Places the text where the label's class anchors it. A label without an anchor object (a
// measure placed by the pointer) shows its text by its offset alone; one whose object gives no
// anchor now (a point at infinity) is undefined, and so is its text. The label's own bit is what
// its class reads before it writes where the anchor sits on the object.
int operate(sDEObject* label)
{
    double anchor[4] = {0, 0, 0, 1};
    const bool anchored = DEProcessMessage(label, id::get_label_anchor, anchor) > 0;
    const bool free = DEGetAttributeElement(label, id::in_object, 0) == nullptr;
    const int defined = anchored || free ? DE_STATE_DEFINED : 0;
    DESetObjectStateBits(label, DE_STATE_DEFINED, defined);
    sDEObject* text = textOf(label);
    if (!text)
        return 1;
    placeText(text, anchored ? anchor : nullptr);
    DESetObjectStateBits(text, DE_STATE_DEFINED, defined);
    DENotifyObservers(text, 1);
    return 1;
}

int defaultLabelMessageProc(sDEObject* object, int messageId, void* data)
{
    // The text of a label without anchor is placed by set_text_position instead.
    if (messageId == id::set_label_anchor_from_pick)
        return 1;
    return labelMessageProc(object, messageId, data);
}

} // namespace

int labelMessageProc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::link_attributes:
        DELinkInputAttribute(object, id::in_object);
        DELinkInputAttribute(object, id::engine_attribute_2078);
        DELinkInputAttribute(object, id::engine_attribute_2081);
        DELinkOutputAttribute(object, id::label_text);
        break;
    case id::operate:
        return operate(object);
    case id::get_text_handle:
        if (DE_FAILS(data != nullptr, "h != 0"))
            return -1;
        if (sDEObject* text = textOf(object))
            return DEProcessMessage(text, id::get_text_handle, data);
        *static_cast<sTKHandle**>(data) = nullptr;
        return 0;
    case id::engine_message_2046:
        // The label's anchor in the view is where its text stands.
        if (DE_FAILS(data != nullptr, "lpi != 0"))
            return -1;
        if (sDEObject* text = textOf(object))
            return DEProcessMessage(text, id::engine_message_2046, data);
        return 0;
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

const ClassBehaviour labelClass{labelMessageProc, 0};
const ClassBehaviour defaultLabelClass{defaultLabelMessageProc, 0};

} // namespace de
