#include "text/text-reader.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace mk {

namespace {

// The blanks of the classic locale, the only ones an extraction skips.
bool isBlank(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The value of a number's characters as the classic locale's extraction converts them: a value
// out of the finite range fails, a value too small for a normal double is kept as it rounds.
// Almost every number is converted directly; what the direct conversion leaves in doubt is read
// by the stream itself.
bool converted(std::string_view characters, double& value)
{
    std::string_view digits = characters;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (failure == std::errc() && end == digits.data() + digits.size() && std::isfinite(value))
        return true;
    if (failure != std::errc::result_out_of_range)
        return false;
    std::istringstream stream{std::string(characters)};
    stream.imbue(std::locale::classic());
    return static_cast<bool>(stream >> value) && stream.peek() == std::istringstream::traits_type::eof();
}

} // namespace

bool TextReader::number(double& target)
{
    if (stopped)
        return false;
    while (isBlank(*at))
        ++at;
    // What the extraction takes: a sign, digits with at most one point among them, then, once a
    // digit was seen, an exponent mark with its own sign and digits.
    wchar_t const* const start = at;
    if (*at == L'+' || *at == L'-')
        ++at;
    bool mantissa = false;
    for (bool point = false;; ++at) {
        if (isDigit(*at))
            mantissa = true;
        else if (*at == L'.' && !point)
            point = true;
        else
            break;
    }
    if (mantissa && (*at == L'e' || *at == L'E')) {
        ++at;
        if (*at == L'+' || *at == L'-')
            ++at;
        while (isDigit(*at))
            ++at;
    }
    // Every character taken is ASCII.
    constexpr std::size_t kShort = 64;
    const auto length = static_cast<std::size_t>(at - start);
    char shortCopy[kShort];
    std::string longCopy;
    char* narrow = shortCopy;
    if (length > kShort) {
        longCopy.resize(length);
        narrow = longCopy.data();
    }
    for (std::size_t i = 0; i < length; ++i)
        narrow[i] = static_cast<char>(start[i]);
    double value;
    if (!mantissa || !converted({narrow, length}, value)) {
        stopped = true;
        return false;
    }
    target = value;
    return true;
}

bool TextReader::tuples(int n, int m, double* a, int lda)
{
    return sequence(m, [&](int i) { return tuple(n, [&](int j, double value) { a[i * lda + j] = value; }); });
}

} // namespace mk
