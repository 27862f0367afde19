#include "text/kernel-text.h"

#include <bit>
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

    wchar_t figures[17];
    int count = 0;
    for (; digits != 0; digits /= 10) {
        const auto digit = static_cast<wchar_t>(digits % 10);
        if (count == 0 && digit == 0) {
            ++exponent;
            continue;
        }
        figures[count++] = static_cast<wchar_t>(L'0' + digit);
    }
    // figures holds the digits least significant first; the leading one has weight 10^lead.
    const int lead = exponent + count - 1;

    int length = 0;
    if (negative)
        text[length++] = L'-';
    if (lead < -3 || lead > 9) {
        text[length++] = figures[count - 1];
        if (count >= 2) {
            text[length++] = L'.';
            for (int k = count - 2; k >= 0; --k)
                text[length++] = figures[k];
        }
        if (lead != 0) {
            text[length++] = L'e';
            text[length++] = lead > 0 ? L'+' : L'-';
            int magnitude = lead > 0 ? lead : -lead;
            wchar_t reversed[4];
            int places = 0;
            for (; magnitude != 0; magnitude /= 10)
                reversed[places++] = static_cast<wchar_t>(L'0' + magnitude % 10);
            while (places > 0)
                text[length++] = reversed[--places];
        }
        return length;
    }
    const int top = lead > 0 ? lead : 0;
    const int low = exponent < 0 ? exponent : 0;
    for (int position = top; position >= low; --position) {
        const int k = position - exponent; // index in figures of the digit of weight 10^position
        text[length++] = k >= 0 && k < count ? figures[k] : L'0';
        if (position == 0 && low < 0)
            text[length++] = L'.';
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
