/*
 * Ties an object to a rich text that lives in the text kernel, reached by class messages.
 * richTextMessage serves the owner's messages and gets the handle from textHandle where one is
 * needed; destroying, invalidating and serializing work only on a handle that already exists, so
 * none of them creates a text.
 */
#include "support/rich-text.h"

#include "de/de-streams.h"

#include <string>

namespace de {

namespace {

int toTextInterface(int messageId, void* data)
{
    return DEProcessClassMessage(id::text_interface, messageId, data);
}

} // namespace

sTKHandle* textHandle(sDEObject* object, RichText& text)
{
    // A failed creation leaves the handle null, so the next call tries again.
    if (!text.handle) {
        DETKCreateText record{nullptr, object};
        if (toTextInterface(id::tk_create_text, &record) > 0)
            text.handle = record.handle;
    }
    return text.handle;
}

void invalidateText(const RichText& text)
{
    if (text.handle)
        toTextInterface(id::tk_invalidate_text, text.handle);
}

std::optional<int> richTextMessage(sDEObject* object, RichText& text, int messageId, void* data)
{
    switch (messageId) {
    case id::destroy_rep:
        if (text.handle)
            toTextInterface(id::tk_destroy_text, text.handle);
        // Cleared so that a repeated destroy_rep does not destroy the same text twice.
        text.handle = nullptr;
        return std::nullopt;
    case id::get_text_handle: {
        if (DE_FAILS(data != nullptr, "h != 0"))
            return -1;
        sTKHandle* handle = textHandle(object, text);
        *static_cast<sTKHandle**>(data) = handle;
        return handle ? 1 : 0;
    }
    case id::serialize_elements: {
        if (DE_FAILS(data != nullptr, "parent != 0"))
            return -1;
        std::wstring markup;
        DEOutStreamToString sink(markup);
        sDEOutStream out = sink.stream();
        DETKTextSerialize record{text.handle, &out};
        // An object whose text was never made, or gives no markup, writes no `value` element.
        if (text.handle && toTextInterface(id::tk_text_serialize, &record) > 0)
            DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(id::value, markup.c_str()));
        return std::nullopt;
    }
    case id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (DE_FAILS(element != nullptr, "element != 0"))
            return -1;
        if (element->id != id::value)
            return std::nullopt;
        DETKTextParse record{textHandle(object, text), element->text};
        if (!record.handle)
            return -1;
        // A kernel answer of 0 counts as success here; only negative ones become -1.
        return toTextInterface(id::tk_text_parse, &record) >= 0 ? 1 : -1;
    }
    default:
        return std::nullopt;
    }
}

} // namespace de
