/*
 * Turns bytes into Base64 text and back. Both decoding functions walk the text through
 * nextQuadruple, one counting the bytes and the other storing them, so they judge each quadruple
 * by the same rules. Each quadruple goes through a 24-bit number: four values of 6 bits in, up to
 * three bytes out.
 */
#include "support/base64.h"

namespace de {

namespace {

// The position of a character is its value, and sextet must stay the exact inverse.
constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c - L'A';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 26;
    if (c >= L'0' && c <= L'9')
        return c - L'0' + 52;
    if (c == L'+')
        return 62;
    if (c == L'/')
        return 63;
    return -1;
}

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// Stops at the terminator too, since that is no blank.
const wchar_t* skipBlanks(const wchar_t* p)
{
    while (isBlank(*p))
        ++p;
    return p;
}

// One quadruple from p: its bytes (1 to 3) and where it ends; no bytes for the end of the data,
// -1 for a quadruple that is no Base64.
struct Quadruple {
    int count;
    unsigned char bytes[3];
    const wchar_t* end;
};

Quadruple nextQuadruple(const wchar_t* p)
{
    Quadruple q{0, {0, 0, 0}, p};
    int values[4];
    int padding = 0;
    p = skipBlanks(p);
    // Text may end only here, between quadruples; a terminator further on has no value in sextet
    // and gives -1.
    if (*p == 0)
        return q;
    for (int i = 0; i < 4; ++i) {
        p = skipBlanks(p);
        // Padding can only be the third or fourth character, and after one "=" only another may
        // follow.
        if (*p == L'=' && i >= 2) {
            ++padding;
            values[i] = 0;
        } else if (padding > 0 || (values[i] = sextet(*p)) < 0) {
            return {-1, {}, p};
        }
        ++p;
    }
    // "QUI=" has the values 16, 20, 8 and 0, which make 0x414200: the bytes 0x41 and 0x42. "QR=="
    // gives 0x411000 and is refused below for its leftover bits.
    unsigned bits = (unsigned(values[0]) << 18) | (unsigned(values[1]) << 12) | (unsigned(values[2]) << 6) | unsigned(values[3]);
    // Bits that no byte takes must be zero, so that each byte string has one text.
    if ((padding == 1 && (bits & 0xFF)) || (padding == 2 && (bits & 0xFFFF)))
        return {-1, {}, p};
    q.count = 3 - padding;
    q.bytes[0] = static_cast<unsigned char>(bits >> 16);
    q.bytes[1] = static_cast<unsigned char>(bits >> 8);
    q.bytes[2] = static_cast<unsigned char>(bits);
    // Padding ends the data.
    if (padding > 0 && *skipBlanks(p) != 0)
        return {-1, {}, p};
    q.end = p;
    return q;
}

} // namespace

std::wstring base64Text(const unsigned char* bytes, std::size_t length)
{
    std::wstring text;
    // Rounded up to whole quadruples: 4 bytes take 8 characters.
    text.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        std::size_t n = length - i < 3 ? length - i : 3;
        unsigned bits = unsigned(bytes[i]) << 16;
        if (n > 1)
            bits |= unsigned(bytes[i + 1]) << 8;
        if (n > 2)
            bits |= bytes[i + 2];
        text += kAlphabet[(bits >> 18) & 63];
        text += kAlphabet[(bits >> 12) & 63];
        // The single byte 0x41 becomes "QQ==".
        text += n > 1 ? kAlphabet[(bits >> 6) & 63] : L'=';
        text += n > 2 ? kAlphabet[bits & 63] : L'=';
    }
    return text;
}

std::optional<std::size_t> base64DecodedSize(const wchar_t* text)
{
    std::size_t size = 0;
    for (const wchar_t* p = text;;) {
        Quadruple q = nextQuadruple(p);
        if (q.count < 0)
            return std::nullopt;
        if (q.count == 0)
            return size;
        size += static_cast<std::size_t>(q.count);
        p = q.end;
    }
}

Base64Read readBase64(const wchar_t* text, unsigned char* bytes, std::size_t capacity)
{
    std::size_t written = 0;
    const wchar_t* p = text;
    // Text after the point where capacity is reached is not checked, and a capacity of 0 reads
    // nothing.
    while (written < capacity) {
        Quadruple q = nextQuadruple(p);
        if (q.count < 0)
            return {std::nullopt, p};
        if (q.count == 0)
            break;
        for (int i = 0; i < q.count && written < capacity; ++i)
            bytes[written++] = q.bytes[i];
        p = q.end;
    }
    return {written, p};
}

} // namespace de
