#include "de/de.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace de {

namespace {

// The decimal digits of a whole number, without the formatted-print machinery: relations write
// their descriptions for every item of the construction history each time it is drawn.
void appendDecimal(std::wstring& out, int value)
{
    char digits[16]; // room for any int
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    wchar_t wide[16];
    std::copy(static_cast<const char*>(digits), end, wide);
    out.append(wide, std::size_t(end - digits));
}

// Replaces each "${n}", and with qualifiers each "${n:q}", by what make writes for the
// qualifier; text put in is not searched again. True when a marker was replaced.
template <class Make>
bool replaceMarkers(std::wstring& text, int n, bool qualified, Make&& make)
{
    std::wstring open = L"${";
    appendDecimal(open, n);
    std::wstring value;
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
        value.clear();
        make(qualifier, value);
        text.replace(at, close + 1 - at, value);
        at += value.size();
        replaced = true;
    }
    return replaced;
}

} // namespace

bool setStringArg(std::wstring& text, int n, std::wstring_view value)
{
    return replaceMarkers(text, n, false, [&](std::wstring_view, std::wstring& made) { made = value; });
}

bool setDescriptionStringArg(std::wstring& text, int n, sDEObject* object)
{
    if (!object)
        return false;
    const int id = DEGetID(object);
    return replaceMarkers(text, n, true, [&](std::wstring_view qualifier, std::wstring& made) {
        made += L"${";
        appendDecimal(made, id);
        if (!qualifier.empty()) {
            made += L':';
            made += qualifier;
        }
        made += L'}';
    });
}

} // namespace de
