#include "text/kernel-text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/real-traits.h"

namespace mk {

namespace {

constexpr std::uint64_t kSeventeenDigits = 100000000000000000ull; // 10^17

// The high 64 bits of m·t, less the low product and the carries out of the dropped halves:
// the truncation is part of the format, as it decides the last digit of some numbers.
std::uint64_t truncatedProduct(std::uint64_t m, std::uint64_t t)
{
    const std::uint64_t mh = m >> 32, ml = m & 0xffffffffu;
    const std::uint64_t th = t >> 32, tl = t & 0xffffffffu;
    return mh * th + ((mh * tl) >> 32) + ((ml * th) >> 32);
}

// The longest number text: a sign, 17 digits, a point and an exponent of three digits.
constexpr int kNumberTextRoom = 32;

// The number's characters into text; their count.
int numberText(double x, wchar_t (&text)[kNumberTextRoom])
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int e = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

    // Subnormals are written as zero, and zero never carries a sign.
    if (e == 0) {
        text[0] = L'0';
        return 1;
    }
    KernelText::requireFinite(1, &x);

    const std::uint64_t significand = ((std::uint64_t{1} << 52) | fraction) << 11;
    std::uint64_t digits = truncatedProduct(significand, Traits::Mantissa10[e]);
    int exponent = Traits::Exponent10[e];
    // One digit at a time, each rounded half up: the double rounding is part of the format.
    while (digits >= kSeventeenDigits) {
        digits = (digits + 5) / 10;
        ++exponent;
    }

    // The digits without their trailing zeros, the leading one first; it has weight 10^lead.
    while (digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    char figures[20];
    const int count = static_cast<int>(std::to_chars(figures, figures + sizeof figures, digits).ptr - figures);
    const int lead = exponent + count - 1;

    int length = 0;
    if (negative)
        text[length++] = L'-';
    if (lead < -3 || lead > 9) {
        text[length++] = static_cast<wchar_t>(figures[0]);
        if (count >= 2) {
            text[length++] = L'.';
            for (int k = 1; k < count; ++k)
                text[length++] = static_cast<wchar_t>(figures[k]);
        }
        if (lead != 0) {
            text[length++] = L'e';
            text[length++] = lead > 0 ? L'+' : L'-';
            char magnitude[8];
            const char* end = std::to_chars(magnitude, magnitude + sizeof magnitude, lead > 0 ? lead : -lead).ptr;
            for (const char* c = magnitude; c != end; ++c)
                text[length++] = static_cast<wchar_t>(*c);
        }
        return length;
    }
    if (lead >= 0) {
        for (int k = 0; k <= lead; ++k)
            text[length++] = k < count ? static_cast<wchar_t>(figures[k]) : L'0';
        if (count - 1 > lead) {
            text[length++] = L'.';
            for (int k = lead + 1; k < count; ++k)
                text[length++] = static_cast<wchar_t>(figures[k]);
        }
    } else {
        text[length++] = L'0';
        text[length++] = L'.';
        for (int k = lead + 1; k < 0; ++k)
            text[length++] = L'0';
        for (int k = 0; k < count; ++k)
            text[length++] = static_cast<wchar_t>(figures[k]);
    }
    return length;
}

} // namespace

void KernelText::serialize(std::wostream& out, double const& x)
{
    wchar_t text[kNumberTextRoom];
    const int length = numberText(x, text);
    out.write(text, length);
}

void KernelText::append(std::wstring& out, double const& x)
{
    wchar_t text[kNumberTextRoom];
    const int length = numberText(x, text);
    out.append(text, static_cast<std::size_t>(length));
}

void KernelText::requireFinite(int n, double const* x)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i]))
            throw std::domain_error("a number that is not finite has no text that reads back");
}

void KernelText::serialize(std::wostream& out, int n, double const* x, int incx)
{
    out << L'(';
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out << L',';
        serialize(out, x[i * incx]);
    }
    out << L')';
}

void KernelText::geserialize(std::wostream& out, int n, int m, double const* a, int lda)
{
    out << L'(';
    for (int i = 0; i < m; ++i) {
        if (i > 0)
            out << L',';
        serialize(out, n, a + i * lda, 1);
    }
    out << L')';
}

} // namespace mk
