/*
 * Asks an object for one named text field and appends the pieces it streams back to the caller's
 * string; only an answer above 0 counts as success.
 */
#include "de/de.h"

namespace {

void appendTo(void* data, const wchar_t* text, int length)
{
    if (text && length > 0)
        static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

} // namespace

namespace de {

bool appendTextFacet(sDEObject* object, const wchar_t* facet, std::wstring& text)
{
    if (!object || !facet)
        return false;
    sDEOutStream out{appendTo, &text};
    DEGetTextField field{};
    field.index = DEGetID(object);
    field.name = facet;
    field.out = &out;
    return DEProcessMessage(object, id::get_text_field, &field) > 0;
}

} // namespace de
