/*
 * Spells ids, labels and ordinals as tokens, reads them back, and splits a text into parts. The
 * first character tells the kinds apart, so escaping a key also hides a leading digit or sign, and
 * the readers test that character before they undo an escape. Decimal numbers go through one
 * strict reader whose 0 means no number, so 0 serves as no id and no label, while an ordinal index
 * of 0 needs a check of its own.
 */
#include "documents/document-tokens.h"

#include <climits>
#include <cwchar>

namespace de {

namespace {

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

int hexValue(wchar_t c)
{
    if (isDigit(c))
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

bool mustEscape(wchar_t c, bool first)
{
    // "%" is escaped too, so that unescaping gives back the key: "a%b" becomes "a%25b". Digits and
    // signs matter only in first place: "2nd" becomes "%32nd".
    return c <= 0x20 || c == 0x7F || c == L'%' || c == L'/' || (first && std::wcschr(L"#+-.0123456789~", c));
}

std::wstring escaped(std::wstring_view key)
{
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    std::wstring out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        wchar_t c = key[i];
        if (mustEscape(c, i == 0)) {
            out += L'%';
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring unescaped(std::wstring_view token)
{
    std::wstring out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A "%" without two hex digits after it stays as it is, as in "50%"; "a%20b" gives "a b".
        int high = token[i] == L'%' && i + 2 < token.size() ? hexValue(token[i + 1]) : -1;
        int low = high >= 0 ? hexValue(token[i + 2]) : -1;
        if (low < 0) {
            out += token[i];
            continue;
        }
        out += static_cast<wchar_t>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The whole token as a decimal number that fits an int, else 0.
int decimal(std::wstring_view digits, bool negative)
{
    if (digits.empty())
        return 0;
    long long value = 0;
    for (wchar_t c : digits) {
        if (!isDigit(c))
            return 0;
        value = value * 10 + (c - L'0');
        // One past INT_MAX is let through because it is the magnitude of INT_MIN; as a positive
        // number it is refused below. Stopping here also keeps a long run of digits from
        // overflowing value.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0;
    }
    value = negative ? -value : value;
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

} // namespace

bool isStepSeparator(wchar_t c)
{
    return c == L'/';
}

std::wstring idToken(const NameTable& names, int id)
{
    if (id < 0)
        return std::to_wstring(id);
    if (const wchar_t* key = names.name(id))
        return escaped(key);
    return L"+" + std::to_wstring(id);
}

bool isIdToken(std::wstring_view token)
{
    if (token.empty() || token[0] == L'#' || token[0] == L'~' || token == L"." || token == L"..")
        return false;
    // A zero or malformed number, such as "-0" or "+5x", is no id.
    if (token[0] == L'-' || token[0] == L'+')
        return decimal(token.substr(1), token[0] == L'-') != 0;
    if (isDigit(token[0]))
        return decimal(token, false) != 0;
    return true;
}

int idOfToken(NameTable& names, std::wstring_view token, bool create)
{
    if (!isIdToken(token))
        return 0;
    if (token[0] == L'-' || token[0] == L'+')
        return decimal(token.substr(1), token[0] == L'-');
    if (isDigit(token[0]))
        return decimal(token, false);
    // The escape is undone only after the number tests, so "%32nd" is the key "2nd".
    std::wstring key = unescaped(token);
    return create ? names.findOrCreate(key) : names.find(key);
}

std::wstring labelToken(int label)
{
    return L"#" + std::to_wstring(label);
}

int labelOfToken(std::wstring_view token)
{
    return token.size() > 1 && token[0] == L'#' ? decimal(token.substr(1), false) : 0;
}

std::wstring ordinalToken(Ordinal ordinal)
{
    return L"~" + std::to_wstring(ordinal.index) + L"." + std::to_wstring(ordinal.classId);
}

std::optional<Ordinal> ordinalOfToken(std::wstring_view token)
{
    std::size_t dot = token.find(L'.');
    if (token.size() < 4 || token[0] != L'~' || dot == std::wstring_view::npos)
        return std::nullopt;
    // "~2.17" gives index "2" and class id "17".
    std::wstring_view index = token.substr(1, dot - 1);
    std::wstring_view classId = token.substr(dot + 1);
    int k = decimal(index, false);
    int c = decimal(classId, false);
    // decimal answers 0 for what is no number; a real 0 is spelt "0".
    if ((k == 0 && index != L"0") || c <= 0)
        return std::nullopt;
    return Ordinal{k, c};
}

std::vector<std::wstring_view> splitAt(std::wstring_view text, bool (*isSeparator)(wchar_t))
{
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    // The pass at the end of text closes the last part; empty parts are dropped, so "a//b" gives
    // two. The parts are views and must not outlive the text.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i]))
            continue;
        if (i > start)
            parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

} // namespace de
