// The messages of a layout class whose rep is one record of values that documents keep (a page's
// info, a view's values): copy_from copies the record, create_rep starts it from its first value
// and makes the object defined, parse_element reads an element into it (the class's reader sends
// what it does not know to the base) and serialize_elements writes it while the object is
// defined. copy_from, create_rep and serialize_elements go on to the base proc. Failed
// preconditions are reported against the class's source file.
#ifndef KX3DE_INTERFACE_VALUE_RECORD_H
#define KX3DE_INTERFACE_VALUE_RECORD_H

#include "de/de.h"

#include <optional>

namespace ui {

template <class Rep>
struct ValueRecord {
    int classId;
    // "src/" and the class's file stem.
    const char* source;
    Rep initial;
    int (*parseElement)(sDEObject* object, Rep& rep, const DEElement& element);
    bool (*serializeElements)(const Rep& rep, sDETreeRep* parent);
};

// The answer to one of the record's messages; nothing for any other message.
template <class Rep>
std::optional<int> valueRecordMessage(const ValueRecord<Rep>& record, DEMessageProc baseProc, sDEObject* object,
                                      int messageId, void* data)
{
    auto fails = [&](bool condition, int line, const char* text) {
        return DEFailsHere(condition ? 1 : 0, record.source, line, text) != 0;
    };
    auto* rep = static_cast<Rep*>(DEGetRep(object, record.classId));
    switch (messageId) {
    case de::id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        if (fails(source != nullptr, __LINE__, "xobject != 0") || fails(rep != nullptr, __LINE__, "rep != 0"))
            return -1;
        auto* sourceRep = static_cast<const Rep*>(DEGetRep(source, record.classId));
        if (fails(sourceRep != nullptr, __LINE__, "rep2 != 0"))
            return -1;
        *rep = *sourceRep;
        break;
    }
    case de::id::create_rep:
        if (fails(rep != nullptr, __LINE__, "rep != 0"))
            return -1;
        *rep = record.initial;
        DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
        break;
    case de::id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (fails(element != nullptr, __LINE__, "element != 0") || fails(rep != nullptr, __LINE__, "rep != 0"))
            return -1;
        return record.parseElement(object, *rep, *element);
    }
    case de::id::serialize_elements: {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (fails(parent != nullptr, __LINE__, "value != 0"))
            return -1;
        if (rep && DEGetObjectStateBits(object, DE_STATE_DEFINED)
            && fails(record.serializeElements(*rep, parent), __LINE__, "ve != 0"))
            return -1;
        break;
    }
    default:
        return std::nullopt;
    }
    return baseProc(object, messageId, data);
}

// A value read from a document changes what the object's observers show.
inline int notifyAfter(sDEObject* object, int read)
{
    DENotifyObservers(object, 1);
    return read;
}

} // namespace ui

#endif
