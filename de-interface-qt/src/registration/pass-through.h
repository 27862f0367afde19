// Register functions of the classes that classes.def does not list as built. Each keeps its base
// class's proc as its own file would, and reports a missing base against the class's source file.
#ifndef KX3DE_INTERFACE_QT_PASS_THROUGH_H
#define KX3DE_INTERFACE_QT_PASS_THROUGH_H

#include "de/de.h"

namespace deqt::registration {

// The reps the classes will hold: a peer, or a peer and the widget that stands for it.
struct NoRep {};
struct PeerRep {
    void* peer;
};
struct PeerAndTopRep {
    void* peer;
    void* top;
};

template <class Rep>
constexpr int repBytes = int(sizeof(Rep));
template <>
constexpr int repBytes<NoRep> = 0;

// Every message goes to the base's proc with the same object, id and data, except that a class on
// window hands it no widget: its creation data is an engine object, which the window class would
// otherwise keep as the widget it shows, moves and hides.
template <int ClassId, int BaseId, class Rep, const char* Source, int Line>
struct PassThrough {
    static inline DEMessageProc baseProc = nullptr;

    static int proc(sDEObject* object, int messageId, void* data)
    {
        if (BaseId != de::id::object && messageId == de::id::create_rep)
            data = nullptr;
        return baseProc(object, messageId, data);
    }

    static bool registerClass()
    {
        baseProc = DEGetClassMessageProc(BaseId);
        if (DEFailsHere(baseProc != nullptr, Source, Line, "baseProc != 0"))
            return false;
        return DERegisterClass(ClassId, BaseId, repBytes<Rep>, proc) > 0;
    }
};

} // namespace deqt::registration

#endif
