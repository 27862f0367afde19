/*
 * Converts between wide text and UTF-8. Encoding cannot fail, as values that are no character are
 * replaced, while decoding stops at the first malformed sequence. fromUtf8 is a wrapper that gives
 * decodeUtf8 a large enough buffer and trims it afterwards.
 */
#include "support/utf8.h"

#include <cstdint>
#include <cstring>

namespace de {

namespace {

// Bytes of the sequence a lead byte opens; 0 for a byte that opens none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only open overlong two-byte forms, and F5 upwards only values above
    // U+10FFFF. 80 to BF are continuation bytes and open nothing.
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    return 0;
}

} // namespace

void appendUtf8(std::string& out, wchar_t w)
{
    // Where wchar_t is signed, a negative value turns into a huge one and ends in the last branch.
    auto c = static_cast<char32_t>(w);
    if (c >= 0xD800 && c < 0xE000)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for instance, splits into 2, 02 and 2C and becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += "\xEF\xBF\xBD";
    }
}

std::string toUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text)
        appendUtf8(out, w);
    return out;
}

std::ptrdiff_t decodeUtf8(std::string_view bytes, wchar_t* out)
{
    wchar_t* const start = out;
    for (std::size_t i = 0; i < bytes.size();) {
        // Documents are mostly ASCII: eight bytes of it are widened at once.
        if (i + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            // Only the top bit of each byte is tested, so the byte order of the word does not
            // matter.
            if ((word & 0x8080808080808080u) == 0) {
                for (std::size_t k = 0; k < 8; ++k)
                    out[k] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i + k]));
                out += 8;
                i += 8;
                continue;
            }
        }
        auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            *out++ = static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        int length = sequenceLength(lead);
        if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size())
            return -1;
        // Keeps the payload bits of the lead: the mask is 1F, 0F or 07 for lengths 2, 3 and 4.
        char32_t c = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return -1;
            c = (c << 6) | (next & 0x3F);
        }
        // The shortest form only, and characters only.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // E0 80 80 has a valid lead and valid continuations but decodes to 0, below the 0x800 that
        // three bytes must reach, and is refused.
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return -1;
        *out++ = static_cast<wchar_t>(c);
        i += static_cast<std::size_t>(length);
    }
    return out - start;
}

std::optional<std::wstring> fromUtf8(std::string_view bytes)
{
    // One character per byte is the upper bound; three bytes that form one character leave a
    // length of 1 after the resize.
    std::wstring out(bytes.size(), L'\0');
    const std::ptrdiff_t length = decodeUtf8(bytes, out.data());
    if (length < 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace de
