// Register functions of the classes that classes.def does not list as built. Each keeps its base
// class's proc as its file would, and reports a missing base against the class's source file
// (Source) and its line in classes.def (Line).
#ifndef KX3DE_GEOMETRY3_PASS_THROUGH_H
#define KX3DE_GEOMETRY3_PASS_THROUGH_H

#include "de/de-class-registration.h"

namespace g3::registration {

using de::PassThrough;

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
