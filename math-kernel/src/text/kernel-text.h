// The text of kernel values: the number writer, the tuple writers, and the two procedures that
// every writer and reader of a kind follows.
#pragma once

#include <ostream>
#include <string>

#include "kx3mk/mk-text.h"
#include "text/mkwostream.h"
#include "text/text-reader.h"

namespace mk {

struct KernelText {
    // The number text of x: the same characters for the same double wherever the kernel writes
    // one. Integer arithmetic on the decimal tables only, so the text does not depend on the C
    // library's formatting. Texts are read back, and no reader takes an infinity or a NaN: a
    // non-finite x throws std::domain_error, and the value's writer refuses.
    static void serialize(std::wostream& out, double const& x);
    // The same characters appended to a string, for a writer that builds many numbers' text
    // without a stream each.
    static void append(std::wstring& out, double const& x);
    // Throws as serialize does when one of the n numbers is not finite: for a writer that checks
    // the stored numbers before it writes others computed from them.
    static void requireFinite(int n, double const* x);
    // "(" x[0] "," x[incx] "," … ")".
    static void serialize(std::wostream& out, int n, double const* x, int incx);
    // A tuple of m inner tuples; inner tuple i holds the n elements from a[i·lda].
    static void geserialize(std::wostream& out, int n, int m, double const* a, int lda);
};

// Runs write(stream) on a stream created on the sink before anything else, so that every path,
// a bad handle included, makes exactly one call to the sink. 0, or -1 when anything throws; a
// write that fails hands over an empty text, as part of a value's text is no value at all.
template <class Write>
int writeText(sMKOutStream* sink, Write&& write) noexcept
{
    try {
        MKwostream out(sink);
        try {
            write(out);
        } catch (...) {
            out.str(std::wstring());
            throw;
        }
        out.handOver();
        return 0;
    } catch (...) {
        return -1;
    }
}

// Runs read(reader) over the text; on success reports the position after what was read.
// 0, or -1 with *end left at the text when read fails or anything throws.
template <class Read>
int parseText(wchar_t const* text, wchar_t const** end, Read&& read) noexcept
{
    if (end)
        *end = text;
    if (!text)
        return -1;
    try {
        TextReader reader(text);
        if (!read(reader))
            return -1;
        if (end)
            *end = text + reader.consumed();
        return 0;
    } catch (...) {
        return -1;
    }
}

} // namespace mk
