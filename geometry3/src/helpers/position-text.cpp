/*
 * Each reader moves a cursor along the text through small helpers that skip leading spaces and
 * step past a token only when it matches. The helpers are joined by &&, so the first mismatch ends
 * the parse. A null text is read as an empty one and therefore fails.
 */
#include "helpers/position-text.h"

#include <climits>
#include <cwctype>

namespace g3 {

namespace {

void skipSpaces(const wchar_t*& p)
{
    while (*p && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
}

bool expect(const wchar_t*& p, wchar_t c)
{
    skipSpaces(p);
    if (*p != c)
        return false;
    ++p;
    return true;
}

bool readInt(const wchar_t*& p, std::int32_t& value)
{
    skipSpaces(p);
    const wchar_t* q = p;
    bool negative = false;
    if (*q == L'-' || *q == L'+')
        negative = *q++ == L'-';
    if (!std::iswdigit(static_cast<wint_t>(*q)))
        return false;
    long long v = 0;
    for (; std::iswdigit(static_cast<wint_t>(*q)); ++q) {
        v = v * 10 + (*q - L'0');
        // One above INT_MAX is let through so that -2147483648 can be read; testing at each digit
        // also keeps v from overflowing.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    v = negative ? -v : v;
    // 2147483648 without a minus sign gets this far and is refused here.
    if (v > INT_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    p = q;
    return true;
}

} // namespace

bool readPositionPair(const wchar_t* text, std::int32_t& a, std::int32_t& b)
{
    const wchar_t* p = text ? text : L"";
    return expect(p, L'(') && readInt(p, a) && expect(p, L',') && readInt(p, b) && expect(p, L')');
}

bool readPositionIndex(const wchar_t* text, std::int32_t& a)
{
    const wchar_t* p = text ? text : L"";
    return expect(p, L'(') && readInt(p, a) && expect(p, L')');
}

bool readLeadingInt(const wchar_t* text, std::int32_t& a)
{
    const wchar_t* p = text ? text : L"";
    return readInt(p, a);
}

} // namespace g3
