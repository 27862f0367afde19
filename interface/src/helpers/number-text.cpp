#include "helpers/number-text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ui {

namespace {

// Room for any int, and for a double in either form: "%.3f" of the largest double has 313
// characters.
constexpr int kRoom = 320;

std::wstring widened(const char* begin, const char* end)
{
    return std::wstring(begin, end);
}

std::optional<std::wstring> formatted(double value, std::chars_format format)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char text[kRoom];
    auto [end, error] = std::to_chars(text, text + kRoom, value, format, 3);
    if (error != std::errc())
        return std::nullopt;
    return widened(text, end);
}

} // namespace

std::wstring integerText(int value)
{
    std::wstring text;
    appendIntegerText(text, value);
    return text;
}

void appendIntegerText(std::wstring& out, int value)
{
    char text[kRoom];
    auto [end, error] = std::to_chars(text, text + kRoom, value);
    if (error != std::errc())
        return;
    // Widened into one piece: appending character by character grows the text again and again.
    wchar_t wide[kRoom];
    std::copy(static_cast<const char*>(text), static_cast<const char*>(end), wide);
    out.append(wide, std::size_t(end - text));
}

std::optional<std::wstring> fixedText(double value)
{
    return formatted(value, std::chars_format::fixed);
}

std::optional<std::wstring> scientificText(double value)
{
    return formatted(value, std::chars_format::scientific);
}

} // namespace ui
