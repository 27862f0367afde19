#include "de/de.h"

namespace {

void appendTo(void* data, const wchar_t* text, int length)
{
    if (text && length > 0)
        static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

} // namespace

namespace de {

bool appendStringValue(sDEObject* object, std::wstring& text)
{
    if (DEIsA(object, id::string) <= 0)
        return false;
    sDEOutStream out{appendTo, &text};
    return DEProcessMessage(object, id::get_string_value, &out) >= 0;
}

bool appendStringValue(sDEObject* object, const wchar_t* key, std::wstring& text)
{
    int id = key ? DEGetStringIndex(key, 0) : 0;
    if (id == 0)
        return false;
    // The nearest owner that has the key wins: a tool's own help text before the application's.
    for (sDEObject* owner = object; owner; owner = DEGetOwner(owner))
        if (appendStringValue(DEGetMemberByID(owner, id), text))
            return true;
    return false;
}

} // namespace de
