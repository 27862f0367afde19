// Register functions of the classes that classes.def does not list as built. Each keeps its base
// class's proc as its file would, and reports a missing base against the class's source file
// (Source) and its line in classes.def (Line).
#ifndef KX3DE_GEOMETRY3_PASS_THROUGH_H
#define KX3DE_GEOMETRY3_PASS_THROUGH_H

#include "de/de.h"

namespace g3::registration {

// A rep as large as the class's record was on 32-bit machines with every word widened to a
// pointer: never smaller than the record will be here. A one-byte record is a flag.
consteval int passThroughRepBytes(int bytes32)
{
    struct Flag {
        bool value;
    };
    return bytes32 == 0 ? 0 : bytes32 == 1 ? int(sizeof(Flag)) : int(sizeof(void*)) * ((bytes32 + 3) / 4);
}

inline bool registerForwardingClass(int classId, int baseId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc,
                                    const char* source, int line)
{
    baseProc = DEGetClassMessageProc(baseId);
    if (DEFailsHere(baseProc != nullptr, source, line, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, baseId, repBytes, proc) > 0;
}

// Every message goes to the base's proc with the same object, id and data.
template <int ClassId, int BaseId, int Bytes32, const char* Source, int Line>
struct PassThrough {
    static constexpr int baseId = BaseId;
    static constexpr int repBytes = passThroughRepBytes(Bytes32);
    static inline DEMessageProc baseProc = nullptr;

    static int proc(sDEObject* object, int messageId, void* data) { return baseProc(object, messageId, data); }

    static bool registerClass() { return registerForwardingClass(ClassId, BaseId, repBytes, proc, baseProc, Source, Line); }
};

// A sub-label: another class with the proc and rep of its twin, registered from the twin's file.
template <int ClassId, class Twin, const char* Source, int Line>
struct TwinOf {
    static constexpr int repBytes = Twin::repBytes;

    static bool registerClass()
    {
        return registerForwardingClass(ClassId, Twin::baseId, repBytes, Twin::proc, Twin::baseProc, Source, Line);
    }
};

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
