// What the engine's text objects share: a rich text of the text kernel, whose handle the object
// owns, made on first need with the object as its owner (the text interface is a class the
// system registers, possibly after the object exists). Its markup is written as the object's
// `value` element. The text kernel is reached with the class messages of text_interface.
#ifndef KX3DE_RICH_TEXT_H
#define KX3DE_RICH_TEXT_H

#include "de/de.h"

#include <optional>

namespace de {

struct RichText {
    sTKHandle* handle;
};

// The handle, made now when there is none yet; null while no text interface makes one.
sTKHandle* textHandle(sDEObject* object, RichText& text);
void invalidateText(const RichText& text);

// The answer to the messages that concern the rich text (destroy_rep, get_text_handle,
// serialize_elements, parse_element of `value`); none for the others. serialize_elements and
// destroy_rep answer none too once done, so that the message goes on to the base.
std::optional<int> richTextMessage(sDEObject* object, RichText& text, int messageId, void* data);

} // namespace de

#endif
