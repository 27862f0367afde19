// The measures of one object's extent: its length, area or volume, computed by the object itself.
// The object names what is measured (a perimeter, a circumference, a surface area ...) with a word
// of its own, which picks the prompt and the description; the area and the volume also keep how
// the object is to compute (geometric, or algebraic when a document says so).
#ifndef KX3DE_GEOMETRY3_EXTENT_H
#define KX3DE_GEOMETRY3_EXTENT_H

#include "measures/measure.h"

namespace g3::extent {

struct Extent {
    measure::Class measure;
    // The keys' prefix ("loo3_") and the word for an object that names nothing ("length").
    const wchar_t* prefix;
    const wchar_t* word;
    int targetQuery;
    int computeMessage;
    // The area and the volume keep a computation method in their rep.
    bool hasMethod;
};

constexpr measure::Class measureClass(int id, const char* source, int lengthPower, const wchar_t* typeText,
                                      const wchar_t* labelKey)
{
    return {measure::relationClass(id, source, 0, {{de::id::in_object, 1, 0}}), 0, 0, {0, lengthPower, 0}, false, false,
            typeText, labelKey};
}

// The rep of the area and the volume.
struct MethodRep {
    // 0 geometric, 1 algebraic.
    int computationMethod;
};

int dispatch(const Extent& e, DEMessageProc baseProc, sDEObject* relation, int messageId, void* data);

template <const Extent& E, DEMessageProc& BaseProc>
int dispatchOf(sDEObject* relation, int messageId, void* data)
{
    return dispatch(E, BaseProc, relation, messageId, data);
}

// Registers an extent measure with its dispatch behind the barrier and the guard of every
// construction, the area and the volume with their rep.
template <const Extent& E>
bool registerClass()
{
    return construction::registerClass<de::messageProc<dispatchOf<E, measure::baseProc>>>(
        E.measure, E.hasMethod ? static_cast<int>(sizeof(MethodRep)) : 0, measure::baseProc);
}

} // namespace g3::extent

#endif
