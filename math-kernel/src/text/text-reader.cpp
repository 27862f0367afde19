#include "text/text-reader.h"

#include <string>

namespace mk {

TextReader::TextReader(wchar_t const* text)
    : stream(std::wstring(text))
{
}

bool TextReader::take(wchar_t expected)
{
    const auto c = stream.get();
    return stream && std::wistringstream::traits_type::to_char_type(c) == expected;
}

bool TextReader::number(double& target)
{
    double value;
    if (!(stream >> value))
        return false;
    target = value;
    return true;
}

bool TextReader::tuples(int n, int m, double* a, int lda)
{
    return sequence(m, [&](int i) { return tuple(n, [&](int j, double value) { a[i * lda + j] = value; }); });
}

std::ptrdiff_t TextReader::consumed()
{
    return static_cast<std::ptrdiff_t>(stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
}

} // namespace mk
