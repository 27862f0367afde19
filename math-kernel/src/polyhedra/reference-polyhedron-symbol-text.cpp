// The text of a reference solid's symbol: its short name, without delimiters. The id is a plain
// record that may come from a document, so an id outside the table is refused, not read.
#include <cwchar>

#include "core/flat.h"
#include "kx3mk/mk-nets.h"
#include "polyhedra/reference-polyhedra.h"

MK_EXPORT int MKParseReferencePolyhedronSymbol(MKReferencePolyhedronSymbol* symbol, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] {
        if (end)
            *end = text;
        std::size_t length = 0;
        const int id = symbol && text ? mk::ReferencePolyhedra::find(text, length) : 0;
        if (id == 0)
            return -1;
        symbol->id = id;
        if (end)
            *end = text + length;
        return 0;
    });
}

MK_EXPORT int MKSerializeReferencePolyhedronSymbol(const MKReferencePolyhedronSymbol* symbol, sMKOutStream* out)
{
    return mk::flat::status([&] {
        const wchar_t* name = symbol ? mk::ReferencePolyhedra::name(symbol->id) : nullptr;
        if (!name || !out || !out->putString)
            return -1;
        out->putString(out->context, name, static_cast<int>(std::wcslen(name)));
        return 0;
    });
}
