#include "kinds/subtypes.h"

#include "ids/ids.h"
#include "kinds/kind-protocol.h"

namespace g3::kind {

int parseSubtypeMask(const DEElement& element, const wchar_t* const* names, int count, int& mask)
{
    if (element.id != de::id::engine_element_2000 || !element.text)
        return -1;
    int bits = 0;
    if (DEParseBitset(element.text, nullptr, count, names, &bits) <= -1) {
        mask = -1;
        return 0;
    }
    mask = bits;
    return 1;
}

int acceptsSubtype(int mask, int code)
{
    // The code's bit as an unsigned shift: a negative code must not shift a signed value.
    const unsigned bit = static_cast<unsigned>(code) % 32u;
    return (static_cast<unsigned>(mask) >> bit) & 1u;
}

int writeTypeName(const DEGetTextField& field, const wchar_t* name)
{
    write(field.out, name);
    return 1;
}

} // namespace g3::kind
