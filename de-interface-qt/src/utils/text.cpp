/*
 * Converts text between the engine's wide strings and QString, and passes it to and from engine
 * calls. The conversions share two steps: appendCharacter writes one code point as UTF-16, and
 * characterAt reads one back together with the number of units it took. The engine's text arrives
 * through DEOutStreamToQString, whose callback appends each piece to the target string.
 */
#include "utils/text.h"

#include "ids/ids.h"

#include <bit>

namespace deqt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

} // namespace

void appendCharacter(QString& out, wchar_t character)
{
    // wchar_t is signed here: a negative value is no code point.
    auto code = static_cast<char32_t>(static_cast<std::uint32_t>(character));
    // The cast to unsigned turns -1 into 0xFFFFFFFF, so one comparison catches negative values as
    // well as those that are too large.
    if (code > kLastCodePoint)
        code = kReplacement;
    if (code <= 0xFFFF) {
        out.append(QChar(static_cast<char16_t>(code)));
        return;
    }
    // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, whose upper ten
    // bits give 0xD83D and lower ten 0xDE00.
    code -= 0x10000;
    out.append(QChar(static_cast<char16_t>(0xD800 + (code >> 10))));
    out.append(QChar(static_cast<char16_t>(0xDC00 + (code & 0x3FF))));
}

wchar_t characterAt(const QString& text, qsizetype index, int* units)
{
    const char16_t unit = text.at(index).unicode();
    // A high surrogate at the end of the text, or one without a low surrogate after it, falls
    // through and is returned as a single unit.
    if (QChar::isHighSurrogate(unit) && index + 1 < text.size()) {
        const char16_t low = text.at(index + 1).unicode();
        if (QChar::isLowSurrogate(low)) {
            *units = 2;
            return static_cast<wchar_t>(QChar::surrogateToUcs4(unit, low));
        }
    }
    *units = 1;
    return static_cast<wchar_t>(unit);
}

int setTo(QString& out, const wchar_t* text, int length)
{
    if (!text || length < 0)
        return 0;
    // Built apart and moved in at the end, so out is replaced in one step. The length decides
    // where the text ends: a zero inside it is copied like any other character.
    QString converted;
    converted.reserve(length);
    for (int i = 0; i < length; ++i)
        appendCharacter(converted, text[i]);
    out = std::move(converted);
    return 1;
}

int setTo(QString& out, const wchar_t* text)
{
    if (!text)
        return 0;
    return setTo(out, text, w_strlen(text));
}

int setTo(QString& out, sDEObject* stringObject)
{
    if (!stringObject)
        return 0;
    DEOutStreamToQString adapter(out);
    sDEOutStream stream = adapter.stream();
    return DEProcessMessage(stringObject, de::id::get_string_value, &stream) >= 0 ? 1 : 0;
}

int setTo(wchar_t* buffer, int size, const wchar_t* text)
{
    if (!buffer)
        return 0;
    // A buffer without room for its terminator is left untouched.
    if (size < 1)
        return 1;
    // Terminated before the text is looked at, so null text leaves an empty string and not the old
    // content.
    buffer[0] = 0;
    if (!text)
        return 1;
    int n = 0;
    while (n < size - 1 && text[n] != 0) {
        buffer[n] = text[n];
        ++n;
    }
    buffer[n] = 0;
    return 1;
}

int setTo(wchar_t* buffer, int size, const QString& text)
{
    if (!buffer || size < 0)
        return 0;
    if (size == 0)
        return 1;
    int n = 0;
    qsizetype at = 0;
    // n counts buffer elements and at counts UTF-16 units, which part ways at a pair: with size 3,
    // "a", U+1F600, "b" gives the first two characters, n being 2 and at 3.
    while (n < size - 1 && at < text.size()) {
        int units = 1;
        buffer[n++] = characterAt(text, at, &units);
        at += units;
    }
    buffer[n] = 0;
    return 1;
}

int setTo(QString& out, const std::wstring& text)
{
    out.clear();
    for (wchar_t c : text)
        appendCharacter(out, c);
    return 1;
}

int setTo(std::wstring& out, const QString& text)
{
    out.clear();
    for (qsizetype at = 0; at < text.size();) {
        int units = 1;
        out.push_back(characterAt(text, at, &units));
        at += units;
    }
    return 1;
}

QString localizedString(sDEObject* object, const wchar_t* key, const QString& otherwise)
{
    std::wstring found;
    sDEObject* top = object ? DEGetTopOwner(object) : nullptr;
    QString result;
    // An empty text counts as not found. The fallback is tested for null, not for empty, so a
    // caller can pass an empty string to get no text instead of the key.
    if (top && key && de::appendStringValue(top, key, found) && !found.empty())
        setTo(result, found);
    else if (!otherwise.isNull())
        result = otherwise;
    else
        setTo(result, key);
    return result;
}

int w_strlen(const wchar_t* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

bool isBigEndian()
{
    return std::endian::native == std::endian::big;
}

void DEOutStreamToQString::putString(void* data, const wchar_t* text, int length)
{
    auto* self = static_cast<DEOutStreamToQString*>(data);
    if (!self || !text)
        return;
    // Appends without clearing, as the engine may hand over one text in several pieces.
    for (int i = 0; i < length; ++i)
        appendCharacter(*self->target_, text[i]);
}

void writeConsoleLine(int marker, std::wstring_view text)
{
    sDEConsole console{};
    DEGetConsole(&console);
    if (!console.mark || !console.write)
        return;
    // The first mark opens the message and the one with DEEnd closes it, so the write has to stand
    // between them. The length is passed along because a view need not end in a zero.
    console.mark(console.user, marker);
    console.write(console.user, text.data(), int(text.size()));
    console.mark(console.user, DEEnd);
}

} // namespace deqt
