// Register functions of the classes that classes.def lists as unregistered. Each checks that its
// base class has a proc, as its file would, and reports a missing base against the class's source
// file (Source) and its line in classes.def (Line).
#ifndef KX3DE_GEOMETRY3_UNREGISTERED_H
#define KX3DE_GEOMETRY3_UNREGISTERED_H

#include "de/de.h"

namespace g3::registration {

template <int BaseId, const char* Source, int Line>
struct Unregistered {
    static bool registerClass()
    {
        DEMessageProc baseProc = DEGetClassMessageProc(BaseId);
        return !DEFailsHere(baseProc != nullptr, Source, Line, "baseProc != 0");
    }
};

} // namespace g3::registration

#endif
