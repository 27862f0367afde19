#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-text.h"
#include "text/kernel-text.h"

using mk::KernelText;

MK_EXPORT int MKSerializeReal(const sMKReal* real, sMKOutStream* out)
{
    return mk::writeText(out, [&](MKwostream& stream) { KernelText::serialize(stream, mk::in(real).value); });
}

// A single number, not a tuple: leading blanks are skipped, and nothing after the number is
// examined.
MK_EXPORT int MKParseReal(sMKReal* real, const wchar_t* text, const wchar_t** end)
{
    return mk::parseText(text, end, [&](mk::TextReader& reader) { return reader.number(mk::out(real).value); });
}
