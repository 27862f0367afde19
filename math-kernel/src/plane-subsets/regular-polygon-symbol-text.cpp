// The text of a regular polygon symbol: {p} or {p/q}. It is a plain record, not a handle, and its
// text is not a tuple. The reader folds q into 1 … ⌊p/2⌋, as {p/q} and {p/(p − q)} draw the same
// polygon, but does not reduce the fraction: {6/2} stays a pair of triangles.
#include <algorithm>
#include <cwchar>

#include "core/flat.h"
#include "kx3mk/mk-text-forms.h"
#include "text/kernel-text.h"
#include "text/text-integer.h"

namespace {

// The longest text the sink may be handed; longer ones are cut.
constexpr int kLongestText = 23;

} // namespace

MK_EXPORT int MKSerializeRegularPolygonSymbol(const MKRegularPolygonSymbol* symbol, sMKOutStream* out)
{
    return mk::flat::status([&] {
        if (!symbol || !out || !out->putString)
            return -1;
        // Room for two ints of any value, so that the cut below, not the formatting, decides.
        wchar_t text[32];
        const int length = symbol->q == 1 ? std::swprintf(text, 32, L"{%d}", symbol->p)
                                          : std::swprintf(text, 32, L"{%d/%d}", symbol->p, symbol->q);
        const int kept = std::clamp(length, 0, kLongestText);
        text[kept] = L'\0';
        out->putString(out->context, text, kept);
        return 0;
    });
}

MK_EXPORT int MKParseRegularPolygonSymbol(MKRegularPolygonSymbol* symbol, const wchar_t* text, const wchar_t** end)
{
    return mk::parseText(text, end, [&](mk::TextReader& reader) {
        int p = 0;
        int q = 1;
        if (!symbol || !reader.take(L'{') || !mk::readInteger(reader, text, p) || p < 3)
            return false;
        if (text[reader.consumed()] == L'/') {
            reader.take(L'/');
            if (!mk::readInteger(reader, text, q) || q < 1)
                return false;
            q %= p;
            if (q == 0)
                return false;
            if (q > p / 2)
                q = p - q;
        }
        if (!reader.take(L'}'))
            return false;
        *symbol = {p, q};
        return true;
    });
}
