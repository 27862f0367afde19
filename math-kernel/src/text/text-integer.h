// The ints of the kernel text forms (edges, faces, the numbers of a polygon symbol), read with the
// same reader as the doubles around them.
#pragma once

#include <climits>
#include <cstddef>
#include <string_view>

#include "text/text-reader.h"

namespace mk {

// text is the whole text that the reader reads. The number is read as a double and accepted only
// when its characters hold no point and no exponent and its value fits an int: an int extraction
// would stop at the point or the exponent, and no form lets one follow an integer, so the same
// texts succeed. A value out of the int range fails instead of being narrowed.
inline bool readInteger(TextReader& reader, wchar_t const* text, int& target)
{
    const std::ptrdiff_t start = reader.consumed();
    double value;
    if (!reader.number(value))
        return false;
    const std::wstring_view characters(text + start, static_cast<std::size_t>(reader.consumed() - start));
    if (characters.find_first_of(L".eE") != std::wstring_view::npos || value < INT_MIN || value > INT_MAX)
        return false;
    target = static_cast<int>(value);
    return true;
}

} // namespace mk
