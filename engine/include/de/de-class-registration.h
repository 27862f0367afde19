/* How a module registers a class: the class keeps its base class's proc, to which every message it
   does not handle goes, and registers only when that base has a proc. A class that a module
   declares but has not built yet registers the same way with a proc that passes every message on,
   so that documents naming it still load and its id is taken. The code is inline: each module
   keeps its own hidden copy. */
#ifndef KX3DE_DE_CLASS_REGISTRATION_H
#define KX3DE_DE_CLASS_REGISTRATION_H

#include "de/de.h"

namespace de {

/* Fetches the base's proc into baseProc and registers the class; a base without a proc is
   reported against source and line ("baseProc != 0") and nothing is registered. */
inline bool registerClassOnBase(int classId, int baseId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc,
                                const char* source, int line)
{
    baseProc = DEGetClassMessageProc(baseId);
    if (DEFailsHere(baseProc != nullptr, source, line, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, baseId, repBytes, proc) > 0;
}

/* The rep of a class not built yet: as large as its record was on 32-bit machines with every word
   widened to a pointer, so never smaller than the record will be here. A one-byte record is a
   flag. */
constexpr int passThroughRepBytes(int bytes32)
{
    struct Flag {
        bool value;
    };
    return bytes32 == 0 ? 0 : bytes32 == 1 ? int(sizeof(Flag)) : int(sizeof(void*)) * ((bytes32 + 3) / 4);
}

/* A class not built yet: every message goes to the base's proc with the same object, id and data.
   A missing base is reported against the class's source file (Source) and a line of the module's
   class list (Line). */
template <int ClassId, int BaseId, int Bytes32, const char* Source, int Line>
struct PassThrough {
    static constexpr int baseId = BaseId;
    static constexpr int repBytes = passThroughRepBytes(Bytes32);
    static inline DEMessageProc baseProc = nullptr;

    static int proc(sDEObject* object, int messageId, void* data) { return baseProc(object, messageId, data); }

    static bool registerClass() { return registerClassOnBase(ClassId, BaseId, repBytes, proc, baseProc, Source, Line); }
};

} // namespace de

#endif
