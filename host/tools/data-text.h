// The generator's texts: the engine's keys and texts are wide, the data files' markup and the
// reports are narrow. Keys and markup are ASCII; anything else narrows to '?' in a report.
#ifndef TIVRA_TOOLS_DATA_TEXT_H
#define TIVRA_TOOLS_DATA_TEXT_H

#include <string>
#include <string_view>

namespace host::data {

inline std::string narrow(std::wstring_view text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

inline std::wstring widen(std::string_view text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace host::data

#endif
