// The text of space conics. The end pointer is set back to the text before the handle is cast,
// so it holds even for a bad handle.
#include "conics/conic3.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "text/kernel-text.h"

MK_EXPORT int MKSerializeConic3(const sMKConic3* conic, sMKOutStream* out)
{
    return mk::flat::status([&] {
        const auto& value = mk::in(conic);
        bool written = true;
        const int answer = mk::writeText(out, [&](MKwostream& stream) { written = value.serialize(stream, mk::Epsilon); });
        return written ? answer : -1;
    });
}

MK_EXPORT int MKParseConic3(sMKConic3* conic, const wchar_t* text, const wchar_t** end)
{
    if (end)
        *end = text;
    return mk::flat::status([&] {
        auto& value = mk::out(conic);
        return mk::parseText(text, end, [&](mk::TextReader& reader) { return value.parse(reader, mk::Epsilon); });
    });
}
