// Wide text (one character per wchar_t, as on every platform the system runs on) to and from
// UTF-8. Characters above U+FFFF are kept in both directions; the decoder accepts only well-formed
// UTF-8, since what it reads comes from files.
#ifndef KX3DE_UTF8_H
#define KX3DE_UTF8_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace de {

// Values that are no character (surrogates, above U+10FFFF) become U+FFFD.
std::string toUtf8(std::wstring_view text);
void appendUtf8(std::string& out, wchar_t c);
// Empty when the bytes are not well-formed UTF-8 (overlong forms, surrogates and values above
// U+10FFFF included).
std::optional<std::wstring> fromUtf8(std::string_view bytes);
// The characters of the bytes written to out, which has room for bytes.size() of them (no
// sequence is shorter than its character); their count, or -1 when the bytes are not
// well-formed UTF-8 as fromUtf8 takes it.
std::ptrdiff_t decodeUtf8(std::string_view bytes, wchar_t* out);

} // namespace de

#endif
