#include "de/de.h"

#include <string>
#include <string_view>

namespace de {

namespace {

// Replaces each "${n}", and with qualifiers each "${n:q}", by what make writes for the
// qualifier; text put in is not searched again. True when a marker was replaced.
template <class Make>
bool replaceMarkers(std::wstring& text, int n, bool qualified, Make&& make)
{
    const std::wstring open = L"${" + std::to_wstring(n);
    bool replaced = false;
    for (std::size_t at = text.find(open); at != std::wstring::npos; at = text.find(open, at)) {
        std::size_t after = at + open.size();
        std::wstring_view qualifier;
        std::size_t close = after;
        if (qualified && after < text.size() && text[after] == L':') {
            close = text.find(L'}', after);
            if (close == std::wstring::npos)
                break;
            qualifier = std::wstring_view(text).substr(after + 1, close - after - 1);
        }
        if (close >= text.size() || text[close] != L'}') {
            at = after;
            continue;
        }
        std::wstring value = make(qualifier);
        text.replace(at, close + 1 - at, value);
        at += value.size();
        replaced = true;
    }
    return replaced;
}

} // namespace

bool setStringArg(std::wstring& text, int n, std::wstring_view value)
{
    return replaceMarkers(text, n, false, [&](std::wstring_view) { return std::wstring(value); });
}

bool setDescriptionStringArg(std::wstring& text, int n, sDEObject* object)
{
    if (!object)
        return false;
    const std::wstring id = std::to_wstring(DEGetID(object));
    return replaceMarkers(text, n, true, [&](std::wstring_view qualifier) {
        return L"${" + id + (qualifier.empty() ? L"" : L":" + std::wstring(qualifier)) + L"}";
    });
}

} // namespace de
