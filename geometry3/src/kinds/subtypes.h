// What the kinds with a subtype share: the subtype code that their relation hands them, named by
// "type", and the mask of the codes that a tool's prototype of the kind accepts
// (query_compatible_subtype), read from element 2000 as a set of names.
#ifndef KX3DE_GEOMETRY3_SUBTYPES_H
#define KX3DE_GEOMETRY3_SUBTYPES_H

#include "de/de-geometry-records.h"
#include "helpers/failure.h"

namespace g3::kind {

// Element 2000 into mask: 1; 0 with the mask accepting every code when the text names a subtype
// the table does not hold; -1 for an element that is not 2000 or has no text.
int parseSubtypeMask(const DEElement& element, const wchar_t* const* names, int count, int& mask);

// 1 when the mask accepts the code (its bit, modulo 32, is set), else 0; any int is a code.
int acceptsSubtype(int mask, int code);

// query_compatible_subtype: the other object's code, read by info, when it is of the class.
template <class Info>
int compatibleSubtype(int classId, int infoMessage, int mask, int Info::*code, const void* data)
{
    auto* cs = static_cast<const DEQueryCompatibleSubtype*>(data);
    if (G3_FAILS(cs != nullptr, "cs != 0"))
        return -1;
    if (!cs->other || DEIsA(cs->other, classId) <= 0)
        return 0;
    Info info{};
    if (G3_FAILS(DEProcessMessage(cs->other, infoMessage, &info) == 1, "qrep != 0"))
        return -1;
    return acceptsSubtype(mask, info.*code);
}

// get_text_field "type": the name written to the field's stream; answer 1.
int writeTypeName(const DEGetTextField& field, const wchar_t* name);

} // namespace g3::kind

#endif
