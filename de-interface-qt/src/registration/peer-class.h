// The class proc of the library's window classes whose rep holds their peer: create_rep makes
// the peer, every message (create_rep included) then goes to the peer's process, which passes on
// what it does not take itself, and once destroy_rep has gone through the peer is deleted.
#ifndef KX3DE_INTERFACE_QT_PEER_CLASS_H
#define KX3DE_INTERFACE_QT_PEER_CLASS_H

#include "utils/failure.h"

class QWidget;

namespace deqt {

// make(creation data, widget out) answers the new peer and the widget the window class is to
// show (null for none), or null after reporting why it could not. A missing peer is reported
// with peerText, against the including class's source file.
template <class Peer, class Make>
int peerClassProc(sDEObject* object, int classId, int messageId, void* data, Make make, const char* peerText)
{
    auto** rep = static_cast<Peer**>(DEGetRep(object, classId));
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (messageId == de::id::create_rep) {
        QWidget* widget = nullptr;
        *rep = make(data, &widget);
        if (!*rep)
            return -1;
        data = widget;
    }
    Peer* peer = *rep;
    if (DEFailsHere(peer != nullptr ? 1 : 0, DQ_SOURCE, __LINE__, peerText) != 0)
        return -1;
    const int status = peer->process(messageId, data);
    if (messageId == de::id::destroy_rep) {
        *rep = nullptr;
        delete peer;
    }
    return status;
}

} // namespace deqt

#endif
