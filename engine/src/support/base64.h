// Base64 with the standard alphabet and "=" padding, read strictly: blanks (space, tab, line
// breaks) may stand anywhere between characters, but any other character, padding that is not at
// the end, a length that is no whole number of quadruples, or bits left over in the last
// quadruple make the text no Base64. The writer writes one line without breaks.
#ifndef KX3DE_BASE64_H
#define KX3DE_BASE64_H

#include <cstddef>
#include <optional>
#include <string>

namespace de {

std::wstring base64Text(const unsigned char* bytes, std::size_t length);

// The number of bytes the whole text decodes to; none when it is no Base64.
std::optional<std::size_t> base64DecodedSize(const wchar_t* text);

struct Base64Read {
    // Bytes written; none when a character met before they were all read makes the text no
    // Base64.
    std::optional<std::size_t> written;
    // The first character not consumed.
    const wchar_t* stop;
};

// Decodes from text into bytes until capacity bytes are written or the data ends. A quadruple is
// consumed whole, even when only part of it fits.
Base64Read readBase64(const wchar_t* text, unsigned char* bytes, std::size_t capacity);

} // namespace de

#endif
