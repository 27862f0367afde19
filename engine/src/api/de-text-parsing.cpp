/*
 * Reads integers, doubles, booleans, words and named bits from wide text. The parsers skip leading
 * blanks and leave through finish, which reports the place after what was read on success and the
 * original text on failure, so a caller can pass end back in as the next text. The output value is
 * written only on success, and end may be null.
 */
#include "de/de.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

const wchar_t* skipBlanks(const wchar_t* text)
{
    while (isBlank(*text))
        ++text;
    return text;
}

// Sets end and answers the result, so that every way out reports where reading stopped.
int finish(const wchar_t** end, const wchar_t* at, int result)
{
    if (end)
        *end = at;
    return result;
}

// The digits of a decimal number with its sign, fraction and exponent, or an empty view when the
// text does not start with one. Numbers are read without the locale, as they are written.
std::wstring_view decimalAt(const wchar_t* text)
{
    const wchar_t* c = text;
    if (*c == L'+' || *c == L'-')
        ++c;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." or "-" alone is not.
    int digits = 0;
    for (; isDigit(*c); ++c)
        ++digits;
    if (*c == L'.')
        for (++c; isDigit(*c); ++c)
            ++digits;
    if (digits == 0)
        return {};
    if (*c == L'e' || *c == L'E') {
        // The exponent is taken only when a digit follows its mark and sign. "2em" therefore reads
        // as 2 and stops at the "e" instead of failing.
        const wchar_t* e = c + 1;
        if (*e == L'+' || *e == L'-')
            ++e;
        if (isDigit(*e)) {
            while (isDigit(*e))
                ++e;
            c = e;
        }
    }
    return {text, static_cast<std::size_t>(c - text)};
}

bool startsWith(const wchar_t* text, std::wstring_view word)
{
    // substr stops at the end of a shorter text, which then compares unequal. Only the beginning
    // is compared, so "trueish" starts with "true".
    return std::wstring_view(text).substr(0, word.size()) == word;
}

} // namespace

DE_EXPORT int DESkipSpaces(const wchar_t* text, const wchar_t** end)
{
    if (!text)
        return finish(end, text, -1);
    const wchar_t* after = skipBlanks(text);
    return finish(end, after, static_cast<int>(after - text));
}

DE_EXPORT int DEParseInt(const wchar_t* text, const wchar_t** end, int* value)
{
    if (!text || !value)
        return finish(end, text, -1);
    const wchar_t* c = skipBlanks(text);
    bool negative = *c == L'-';
    if (*c == L'-' || *c == L'+')
        ++c;
    if (!isDigit(*c))
        return finish(end, text, 0);
    // Accumulated as a negative number, whose range holds INT_MIN.
    std::int64_t n = 0;
    for (; isDigit(*c); ++c) {
        n = n * 10 - (*c - L'0');
        // Testing after each digit keeps n within int range before the next multiplication, so the
        // 64-bit sum cannot overflow however long the number is.
        if (n < INT_MIN)
            return finish(end, text, 0);
    }
    // "2147483648" also reaches INT_MIN here, but without a minus sign its value does not fit an
    // int, and negating n would give one too many.
    if (!negative && n == INT_MIN)
        return finish(end, text, 0);
    *value = static_cast<int>(negative ? n : -n);
    return finish(end, c, 1);
}

DE_EXPORT int DEParseDouble(const wchar_t* text, const wchar_t** end, double* value)
{
    if (!text || !value)
        return finish(end, text, -1);
    const wchar_t* start = skipBlanks(text);
    std::wstring_view digits = decimalAt(start);
    if (digits.empty())
        return finish(end, text, 0);
    // Every character of the view is an ASCII digit, sign, point or exponent mark.
    std::string narrow(digits.begin(), digits.end());
    // from_chars accepts a leading minus but no plus, so a plus is stepped over.
    const char* first = narrow.data() + (narrow[0] == '+' ? 1 : 0);
    double read = 0;
    auto [stop, error] = std::from_chars(first, narrow.data() + narrow.size(), read);
    // A number out of range, such as "1e999", fails here and leaves the caller's value untouched.
    if (error != std::errc() || stop != narrow.data() + narrow.size() || !std::isfinite(read))
        return finish(end, text, 0);
    *value = read;
    return finish(end, start + digits.size(), 1);
}

DE_EXPORT int DEParseBool(const wchar_t* text, const wchar_t** end, int* value)
{
    if (!text || !value)
        return finish(end, text, -1);
    const wchar_t* c = skipBlanks(text);
    for (auto [word, meaning] : {std::pair{std::wstring_view(L"true"), 1}, std::pair{std::wstring_view(L"false"), 0}})
        if (startsWith(c, word)) {
            *value = meaning;
            return finish(end, c + word.size(), 1);
        }
    // Text that holds neither word answers -1 here, whereas the number and word parsers answer 0
    // for text that does not match.
    return finish(end, text, -1);
}

DE_EXPORT int DEParseWord(const wchar_t* text, const wchar_t** end, const wchar_t* word)
{
    if (!text || !word || !*word)
        return finish(end, text, -1);
    const wchar_t* c = skipBlanks(text);
    std::wstring_view w(word);
    return startsWith(c, w) ? finish(end, c + w.size(), 1) : finish(end, text, 0);
}

DE_EXPORT int DEParseBitset(const wchar_t* text, const wchar_t** end, int count, const wchar_t* const* names, int* bits)
{
    // Each name owns one bit of the int, so there can be no more names than bits.
    constexpr int maxNames = static_cast<int>(sizeof(int) * CHAR_BIT);
    if (!text || !bits || count < 0 || count > maxNames || (count > 0 && !names))
        return finish(end, text, -1);
    unsigned mask = 0;
    int read = 0;
    const wchar_t* c = skipBlanks(text);
    // The whole text must consist of known names, since a single unknown token fails the call with
    // bits unwritten. With names a, b, c the text "c a c" gives the mask 4 | 1 = 5 and the answer
    // 3, as repeats are counted; blank text gives 0 for both.
    while (*c) {
        const wchar_t* tokenEnd = c;
        while (*tokenEnd && !isBlank(*tokenEnd))
            ++tokenEnd;
        std::wstring_view token(c, static_cast<std::size_t>(tokenEnd - c));
        int bit = 0;
        while (bit < count && !(names[bit] && token == names[bit]))
            ++bit;
        if (bit == count)
            return finish(end, text, -1);
        mask |= 1u << bit;
        ++read;
        c = skipBlanks(tokenEnd);
    }
    *bits = static_cast<int>(mask);
    return finish(end, c, read);
}
