/*
 * Converts wide strings to and from UTF-8 and escapes them for URLs and HTML. urlencode builds on
 * utf8encode, since it escapes bytes and not characters. The UTF-8 pair appends to `out`, while
 * the two escaping functions replace its contents.
 */
#include "encoders.h"

#include <cstdint>
#include <string_view>

namespace app {

void utf8encode(std::string& out, const std::wstring& in)
{
    for (wchar_t c : in) {
        auto code = static_cast<std::uint32_t>(c);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // For U+00E9, 0xE9 >> 6 is 3 and the low six bits are 0x29, which gives the bytes C3
            // A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x110000) {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

void utf8decode(std::wstring& out, const std::string& in)
{
    const std::size_t size = in.size();
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])); };
    for (std::size_t i = 0; i < size;) {
        const std::uint32_t lead = byte(i);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            i += 1;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < size) {
            // The reverse: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            out += static_cast<wchar_t>(((lead & 0x1F) << 6) | (byte(i + 1) & 0x3F));
            i += 2;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < size) {
            out += static_cast<wchar_t>(((lead & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F));
            i += 3;
        } else if ((lead & 0xF8) == 0xF0 && i + 3 < size) {
            out += static_cast<wchar_t>(((lead & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12)
                                        | ((byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F));
            i += 4;
        } else {
            // A stray continuation byte, or the lead of a sequence cut off by the end of the
            // input, is dropped without a replacement character, and decoding resumes at the next
            // byte.
            i += 1;
        }
    }
}

void urlencode(std::string& out, const std::wstring& in)
{
    out.clear();
    std::string bytes;
    utf8encode(bytes, in);
    constexpr std::string_view escaped = "+<>#@\"&%$:,;?={}|^~[]'`\\ \n\t\r";
    constexpr char hex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes of a multi-byte character are always escaped, so U+00E9 becomes %C3%A9. The slash
        // is not in the list, which keeps path separators readable.
        if (b >= 0x80 || escaped.find(c) != std::string_view::npos) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += c;
        }
    }
}

void htmlencode(std::wstring& out, const wchar_t* in)
{
    // A null input leaves `out` untouched. Otherwise `in` must not point into `out`, which is
    // cleared before reading starts.
    if (!in)
        return;
    out.clear();
    for (; *in; ++in) {
        switch (*in) {
        case L'"':
            out += L"&quot;";
            break;
        case L'&':
            out += L"&amp;";
            break;
        case L'\'':
            out += L"&apos;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        default:
            // Characters from 128 up become decimal references, 233 for U+00E9, so the result is
            // plain ASCII.
            if (static_cast<std::uint32_t>(*in) < 128)
                out += *in;
            else
                out += L"&#" + std::to_wstring(static_cast<std::uint32_t>(*in)) + L";";
        }
    }
}

} // namespace app
