/*
 * Builds the text of numbers and of polynomial terms, such as "+2.5x^2", and finds the separator
 * characters to use in them. The caller fetches a separator through one of the two getters and
 * passes the decimal one to appendRealMonomial, which adds sign, digits and variable in that
 * order.
 */
#include "de/de.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace de {

namespace {

constexpr int maxDecimals = 15;

wchar_t firstCharacterOf(sDEObject* object, const wchar_t* key, wchar_t fallback)
{
    std::wstring value;
    // The search starts at the top owner, so a string stored on the object itself or on an owner
    // in between is not seen.
    if (!appendStringValue(DEGetTopOwner(object), key, value) || value.empty())
        return fallback;
    return value[0];
}

} // namespace

void appendVariable(std::wstring& text, wchar_t letter)
{
    text += letter;
}

void appendVariablePower(std::wstring& text, wchar_t letter, int power)
{
    // Power 0 or less adds nothing, 1 gives "x" and 2 gives "x^2".
    if (power > 0)
        appendVariable(text, letter);
    if (power > 1)
        text += L"^" + std::to_wstring(power);
}

bool appendRealMonomial(std::wstring& text, double value, int decimals, wchar_t letter, int power, bool plusSign,
                        bool force, wchar_t decimalSeparator)
{
    // A precision below 0 would make no valid number format.
    decimals = std::clamp(decimals, 0, maxDecimals);
    auto format = std::chars_format::fixed;
    if (std::isfinite(value)) {
        const double magnitude = std::fabs(value);
        // Zero meets the first test, so log10 never sees it. 1e-51 counts as too small, 1e-50 does
        // not.
        const bool tooSmall = magnitude <= 1e-100 || std::ceil(std::log10(magnitude)) < -50;
        if (tooSmall && !force)
            return false;
        // 1e14 still prints in fixed form, 2e14 in scientific.
        if (!tooSmall && std::ceil(std::log10(magnitude)) > 14)
            format = std::chars_format::scientific;
    }
    if (value < 0) {
        text += L'-';
        value = -value;
    } else if (value >= 0 && plusSign) {
        text += L'+';
    }
    // In the C locale's form whatever locale the program runs in: the separator is the caller's.
    char digits[128];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, format, decimals);
    if (error != std::errc())
        end = digits;
    std::wstring number(digits, end);
    if (auto point = number.find(L'.'); point != std::wstring::npos)
        number[point] = decimalSeparator;
    text += number;
    appendVariablePower(text, letter, power);
    return true;
}

wchar_t getDecimalSeparator(sDEObject* object)
{
    return firstCharacterOf(object, L"real_decimal_separator_string", L'.');
}

wchar_t getCoordinateSeparator(sDEObject* object)
{
    return firstCharacterOf(object, L"real_coordinates_separator_string", L',');
}

} // namespace de
