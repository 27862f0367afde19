/*
 * Formats a double with a fixed count of decimals through std::to_chars, which ignores the locale,
 * and adds it to a parent as a new element.
 */
#include "helpers/document-numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace g3 {

Written appendFixedElement(sDETreeRep* parent, int elementId, double value, int decimals)
{
    if (!std::isfinite(value))
        return Written::notFinite;
    // The largest double has 309 digits before the point, which leaves room for about 89 decimals.
    char digits[400];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return Written::notFinite;
    const std::wstring text(digits, end);
    sDETreeRep* element = DECreateTreeRep(elementId, text.c_str());
    if (!element)
        return Written::noElement;
    DEInsertTreeRepChild(parent, element);
    return Written::yes;
}

} // namespace g3
