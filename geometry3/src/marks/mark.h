// The marks that show what a measure measures: drawn kinds of base geometric_object whose rep is
// their info record, written only by their measure (set_..._info) and drawn from it. A mark
// computes nothing else and is not saved: its measure writes it again after a document is read.
#ifndef KX3DE_GEOMETRY3_MARK_H
#define KX3DE_GEOMETRY3_MARK_H

#include "de/de-message-proc.h"
#include "kinds/kinds.h"

#include <type_traits>

namespace g3::mark {

// What a mark kind states about itself: its description, and its get and set messages.
struct Kind {
    kind::Description description;
    int getInfo;
    int setInfo;
};

template <class Rep>
Rep* repOf(const Kind& k, sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, k.description.classId));
}

// The messages both marks answer alike: a zeroed record on create_rep (the base gets the curve
// kinds' creation word), the whole record on copy_from and get_..._info, the label class and pick
// rank, and 0 for engine_message_2111. set_..._info copies the record in and is the caller's
// to finish.
template <class Rep>
kind::Answer protocol(const Kind& k, DEMessageProc baseProc, sDEObject* object, int messageId, void* data)
{
    if (kind::Answer a = kind::described(k.description, messageId, data); a.handled)
        return a;
    Rep* rep = repOf<Rep>(k, object);
    switch (messageId) {
    case de::id::create_rep:
        if (G3_FAILS(rep != nullptr, "rep != 0"))
            return {true, -1};
        *rep = Rep{};
        return {true, kind::answerCreation(kind::toBase, k.description, baseProc, object, data)};
    case de::id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        if (G3_FAILS(source != nullptr, "xobject != 0") || G3_FAILS(rep != nullptr, "rep != 0"))
            return {true, -1};
        Rep* from = repOf<Rep>(k, source);
        if (G3_FAILS(from != nullptr, "xrep != 0"))
            return {true, -1};
        *rep = *from;
        return {true, baseProc(object, messageId, data)};
    }
    case de::id::engine_message_2111:
        return {true, 0};
    default:
        break;
    }
    if (messageId == k.getInfo) {
        auto* result = static_cast<Rep*>(data);
        if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(result != nullptr, "result != 0"))
            return {true, -1};
        *result = *rep;
        return {true, 1};
    }
    if (messageId == k.setInfo) {
        auto* x = static_cast<const Rep*>(data);
        if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(x != nullptr, "x != 0"))
            return {true, -1};
        *rep = *x;
        return kind::notHandled;
    }
    return kind::notHandled;
}

// What a mark's own file supplies: how it draws, and what it derives from a new record once
// set_..._info copied it in (null: nothing).
template <class Rep>
struct Behaviour {
    using Record = Rep;
    int (*render)(sDEObject* object, void* data);
    void (*received)(Rep& rep) = nullptr;
};

template <class Rep>
int dispatch(const Kind& k, const Behaviour<Rep>& b, DEMessageProc baseProc, sDEObject* object, int messageId, void* data)
{
    if (kind::Answer a = protocol<Rep>(k, baseProc, object, messageId, data); a.handled)
        return a.value;
    if (messageId == k.setInfo) {
        if (b.received)
            b.received(*repOf<Rep>(k, object));
        return 1;
    }
    if (messageId == de::id::render)
        return b.render(object, data);
    return baseProc(object, messageId, data);
}

template <const Kind& K, const auto& B, DEMessageProc& BaseProc>
int dispatchOf(sDEObject* object, int messageId, void* data)
{
    return dispatch(K, B, BaseProc, object, messageId, data);
}

// Registers a mark kind on geometric_object with its record as rep and its dispatch behind the
// barrier.
template <const Kind& K, const auto& B, DEMessageProc& BaseProc>
bool registerKind()
{
    using Rep = typename std::remove_cvref_t<decltype(B)>::Record;
    return kind::registerKind(K.description.classId, de::id::geometric_object, sizeof(Rep),
                              de::messageProc<dispatchOf<K, B, BaseProc>>, BaseProc);
}

// Drawing into a device's kernel sink: a begin record of that type, a vertex at an affine point
// with its parameter along its segment and its mark type, an end record.
void begin(const MKGraphicDevice& device, int type);
void vertex(const MKGraphicDevice& device, const double* xyz, double parameter, int type = 0);
void end(const MKGraphicDevice& device);

} // namespace g3::mark

#endif
