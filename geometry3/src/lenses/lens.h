// What the lens classes share. A lens's rep holds numbers that documents keep: each is written
// with a fixed number of decimals while the lens is defined, read back by parse_element (which
// notifies the lens's observers, so that its views draw again) and copied by copy_from; a lens is
// defined from its creation. A class describes its rep and numbers once and keeps what it
// computes; failed preconditions are reported against the class's source file.
#ifndef KX3DE_GEOMETRY3_LENS_H
#define KX3DE_GEOMETRY3_LENS_H

#include "de/de.h"
#include "helpers/document-numbers.h"
#include "ids/ids.h"

#include <algorithm>
#include <span>

namespace g3::lens {

template <class Rep>
struct Number {
    int element;
    double Rep::*field;
    int decimals;
};

template <class Rep>
class Kind {
public:
    // source: "src/" and the class's file stem. copy_from reports a missing rep of the copy with
    // repFails and one of the source with sourceRepFails.
    constexpr Kind(int id, int baseId, const char* source, Rep initial, std::span<const Number<Rep>> numbers,
                   const char* repFails, const char* sourceRepFails)
        : id(id), baseId(baseId), source(source), initial(initial), numbers(numbers), repFails(repFails),
          sourceRepFails(sourceRepFails)
    {
    }

    bool registerClass(DEMessageProc proc)
    {
        baseProc = DEGetClassMessageProc(baseId);
        if (fails(baseProc != nullptr, __LINE__, "baseProc != 0"))
            return false;
        return DERegisterClass(id, baseId, sizeof(Rep), proc) > 0;
    }

    bool fails(bool condition, int line, const char* text) const
    {
        return DEFailsHere(condition ? 1 : 0, source, line, text) != 0;
    }

    Rep* repOf(sDEObject* object) const { return static_cast<Rep*>(DEGetRep(object, id)); }

    // The messages every lens answers alike; any other goes to the base proc.
    int message(sDEObject* object, int messageId, void* data) const
    {
        switch (messageId) {
        case de::id::copy_from:
            return copyFrom(object, data);
        case de::id::create_rep:
            return createRep(object, data);
        case de::id::parse_element:
            return parseElement(object, data);
        case de::id::query_attribute_arity:
            if (fails(data != nullptr, __LINE__, "qaa != 0"))
                return -1;
            return baseProc(object, messageId, data);
        case de::id::serialize_elements:
            return serializeElements(object, data);
        default:
            return baseProc(object, messageId, data);
        }
    }

    // The answer of get_lens_matrix, column-major as OpenGL takes it (m[4 * column + row]): every
    // entry cleared, then those that fill(rep, zoom factor, m) sets.
    template <class Fill>
    int matrix(sDEObject* object, void* data, Fill&& fill) const
    {
        auto* m = static_cast<double*>(data);
        if (fails(m != nullptr, __LINE__, "result != 0"))
            return -1;
        Rep* rep = repOf(object);
        if (fails(rep != nullptr, __LINE__, "rep != 0"))
            return -1;
        double scale = 0;
        if (baseProc(object, id::get_lens_scale, &scale) < 0)
            return -1;
        std::fill(m, m + 16, 0.0);
        fill(*rep, scale, m);
        return 0;
    }

private:
    int copyFrom(sDEObject* object, void* data) const
    {
        auto* source = static_cast<sDEObject*>(data);
        if (fails(source != nullptr, __LINE__, "xobject != 0"))
            return -1;
        Rep* rep = repOf(object);
        if (fails(rep != nullptr, __LINE__, repFails))
            return -1;
        Rep* from = repOf(source);
        if (fails(from != nullptr, __LINE__, sourceRepFails))
            return -1;
        *rep = *from;
        return baseProc(object, de::id::copy_from, data);
    }

    int createRep(sDEObject* object, void* data) const
    {
        Rep* rep = repOf(object);
        if (fails(rep != nullptr, __LINE__, "rep != 0"))
            return -1;
        *rep = initial;
        DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return baseProc(object, de::id::create_rep, data);
    }

    int parseElement(sDEObject* object, void* data) const
    {
        auto* element = static_cast<DEElement*>(data);
        if (fails(element != nullptr, __LINE__, "element != 0"))
            return -1;
        auto number = std::ranges::find(numbers, element->id, &Number<Rep>::element);
        if (number == numbers.end())
            return baseProc(object, de::id::parse_element, data);
        Rep* rep = repOf(object);
        if (fails(rep != nullptr, __LINE__, "rep != 0"))
            return -1;
        int parsed = element->text ? DEParseDouble(element->text, nullptr, &(rep->*number->field)) : 0;
        DENotifyObservers(object, 1);
        return parsed;
    }

    int serializeElements(sDEObject* object, void* data) const
    {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (fails(parent != nullptr, __LINE__, "value != 0"))
            return -1;
        if (DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0) {
            Rep* rep = repOf(object);
            if (fails(rep != nullptr, __LINE__, "rep != 0"))
                return -1;
            for (const Number<Rep>& number : numbers) {
                Written written = appendFixedElement(parent, number.element, rep->*number.field, number.decimals);
                if (fails(written != Written::notFinite, __LINE__, "value is finite")
                    || fails(written != Written::noElement, __LINE__, "ve != 0"))
                    return -1;
            }
        }
        return baseProc(object, de::id::serialize_elements, data);
    }

    int id;
    int baseId;
    const char* source;
    Rep initial;
    std::span<const Number<Rep>> numbers;
    const char* repFails;
    const char* sourceRepFails;
    DEMessageProc baseProc = nullptr;
};

// The dispatch of a lens that makes its matrix with fill(rep, zoom factor, m): get_lens_matrix,
// then what every lens answers.
template <auto& K, auto Fill>
int matrixLensDispatch(sDEObject* object, int messageId, void* data)
{
    if (messageId == id::get_lens_matrix)
        return K.matrix(object, data, Fill);
    return K.message(object, messageId, data);
}

} // namespace g3::lens

#endif
