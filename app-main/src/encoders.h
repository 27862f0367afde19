// Conversions between the system's wide text (one character per 32-bit unit) and bytes: UTF-8
// both ways, percent-encoding of relative URLs and HTML entities. Characters beyond U+FFFF are
// kept in their four-byte UTF-8 form: cutting them would lose text.
#ifndef TIVRA_APP_ENCODERS_H
#define TIVRA_APP_ENCODERS_H

#include <string>

namespace app {

// Appends the UTF-8 form of in; a code that is no character (above U+10FFFF) is dropped.
void utf8encode(std::string& out, const std::wstring& in);
// Appends the characters of the UTF-8 bytes; a byte that starts no whole sequence is skipped on
// its own. Continuation bytes are not validated.
void utf8decode(std::wstring& out, const std::string& in);
// Replaces out with the percent-encoded UTF-8 form of in.
void urlencode(std::string& out, const std::wstring& in);
// Replaces out with in whose markup characters and non-ASCII characters are entities; a null in
// leaves out unchanged.
void htmlencode(std::wstring& out, const wchar_t* in);

} // namespace app

#endif
