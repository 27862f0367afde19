/*
 * Exposes the text kernel as plain exported functions that hold no state of their own. Each one
 * sends a class message to text_interface, either with its arguments packed into a record on the
 * stack or with the bare handle or device as the data. The two creators turn the answer into a
 * pointer or null; the other functions hand the handler's answer back unchanged. Records are
 * filled by position, so the argument order must follow the fields of the record type.
 */
#include "de/de.h"

namespace {

// The text kernel is whatever class the system registers as text_interface.
int forward(int messageId, void* data)
{
    return DEProcessClassMessage(de::id::text_interface, messageId, data);
}

} // namespace

DE_EXPORT sTKRenderDevice* TKCreateBitmapDevice(int width, int height, unsigned char* background)
{
    // The result field starts null and is read back only after an answer above 0, so a refused
    // request gives null.
    DETKCreateBitmapDevice record{width, height, background, nullptr};
    return forward(de::id::tk_create_bitmap_device, &record) > 0 ? record.device : nullptr;
}

DE_EXPORT sTKHandle* TKCreateText(sDEObject* owner)
{
    // Here the result field comes first in the record, not last as for the device.
    DETKCreateText record{nullptr, owner};
    return forward(de::id::tk_create_text, &record) > 0 ? record.handle : nullptr;
}

DE_EXPORT int TKDestroyDevice(sTKRenderDevice* device)
{
    // The device itself is the message data, with no record around it.
    return forward(de::id::tk_destroy_device, device);
}

DE_EXPORT int TKDestroyText(sTKHandle* handle)
{
    return forward(de::id::tk_destroy_text, handle);
}

DE_EXPORT int TKEditLabel(sTKHandle* handle, sDEObject* view, int element, int x, int y)
{
    DETKEditLabel record{handle, view, element, x, y};
    return forward(de::id::tk_edit_label, &record);
}

DE_EXPORT int TKEditText(sTKHandle* handle, sDEObject* view, int mode, const DEFontInfo* font, unsigned char* background)
{
    DETKEditText record{handle, view, mode, font, background};
    return forward(de::id::tk_edit_text, &record);
}

DE_EXPORT int TKEndEdit(sTKHandle* handle, bool accept)
{
    DETKEndEdit record{handle, accept};
    return forward(de::id::tk_end_edit, &record);
}

DE_EXPORT int TKGetBitmap(sTKRenderDevice* device, int* width, int* height, const unsigned char** pixels, unsigned char* color)
{
    // The output pointers are passed on as they are, so what the handler writes through them lands
    // directly in the caller's variables.
    DETKGetBitmap record{device, width, height, pixels, color};
    return forward(de::id::tk_get_bitmap, &record);
}

DE_EXPORT int TKGetFacetAttribute(sTKHandle* handle, int index, const wchar_t* facet, const wchar_t* attribute, sDEOutStream* out)
{
    DETKGetFacetAttribute record{handle, index, facet, attribute, out};
    return forward(de::id::tk_get_facet_attribute, &record);
}

DE_EXPORT int TKGetLabelText(sTKHandle* handle, sDEOutStream* out)
{
    DETKGetLabelText record{handle, out};
    return forward(de::id::tk_get_label_text, &record);
}

DE_EXPORT int TKGetTextBoundingRect(sTKHandle* handle, sTKRenderDevice* device, int* width, int* height)
{
    DETKGetTextBoundingRect record{handle, device, width, height};
    return forward(de::id::tk_get_text_bounding_rect, &record);
}

DE_EXPORT int TKInsertHTML(sTKHandle* handle, const wchar_t* html)
{
    DETKInsertHTML record{handle, html};
    return forward(de::id::tk_insert_html, &record);
}

DE_EXPORT int TKInsertText(sTKHandle* handle, const wchar_t* markup)
{
    // This record has the same shape as those for HTML and for parsing; the message id alone tells
    // the handler which of them is meant.
    DETKInsertText record{handle, markup};
    return forward(de::id::tk_insert_text, &record);
}

DE_EXPORT int TKInvalidateText(sTKHandle* handle)
{
    return forward(de::id::tk_invalidate_text, handle);
}

DE_EXPORT int TKModifyAnchorStyle(sTKHandle* handle, int anchor, int style, unsigned value)
{
    DETKModifyAnchorStyle record{handle, anchor, style, value};
    return forward(de::id::tk_modify_anchor_style, &record);
}

DE_EXPORT int TKTextParse(sTKHandle* handle, const wchar_t* markup)
{
    DETKTextParse record{handle, markup};
    return forward(de::id::tk_text_parse, &record);
}

DE_EXPORT int TKPickTextElement(sTKHandle* handle, int x, int y, int* element, int* facet, int* anchor)
{
    DETKPickTextElement record{handle, x, y, element, facet, anchor};
    return forward(de::id::tk_pick_text_element, &record);
}

DE_EXPORT int TKRenderText(sTKHandle* handle, sTKRenderDevice* device, int x, int y, int clipX, int clipY, int clipWidth,
                           int clipHeight, bool cursor)
{
    // Six neighbouring values are plain ints, so swapping a position with a clip value would still
    // compile.
    DETKRenderText record{handle, device, x, y, clipX, clipY, clipWidth, clipHeight, cursor};
    return forward(de::id::tk_render_text, &record);
}

DE_EXPORT int TKTextSerialize(sTKHandle* handle, sDEOutStream* out)
{
    DETKTextSerialize record{handle, out};
    return forward(de::id::tk_text_serialize, &record);
}

DE_EXPORT int TKSetFacetAttribute(sTKHandle* handle, int index, const wchar_t* facet, const wchar_t* attribute, const wchar_t* value)
{
    // Facet, attribute and value are all wide strings; a wrong order here would compile without
    // complaint.
    DETKSetFacetAttribute record{handle, index, facet, attribute, value};
    return forward(de::id::tk_set_facet_attribute, &record);
}

DE_EXPORT int TKSetFont(sTKRenderDevice* device, const DEFontInfo* font, double zoom)
{
    DETKSetFont record{device, font, zoom};
    return forward(de::id::tk_set_font, &record);
}

DE_EXPORT int TKSetLabelText(sTKHandle* handle, const wchar_t* text)
{
    DETKSetLabelText record{handle, text};
    return forward(de::id::tk_set_label_text, &record);
}
