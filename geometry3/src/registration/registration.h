// What the module's entry point registers with the engine: its keys, bound to their ids, and its
// classes, in the order of classes.def.
#ifndef KX3DE_GEOMETRY3_REGISTRATION_H
#define KX3DE_GEOMETRY3_REGISTRATION_H

#include "de/de.h"

#include <span>

namespace g3 {

// Binds the keys in their order; stops at the first key the engine refuses.
bool registerGeometry3Strings();
// Runs every register function whatever the others answer; true when all of them succeeded.
bool registerGeometry3Classes();

enum class Registration { built, passThrough, unregistered };

struct ClassEntry {
    int id;
    Registration registration;
    // The source file's name without folder and extension.
    const char* file;
    // The base of a class registered here; the base of a built class is its own file's business.
    int base;
    // Rep bytes of a class registered here; the rep of a built class is its own file's business.
    int repBytes;
    bool (*registerClass)();
    // The proc that passes every message on, for a class that is not built.
    DEMessageProc passThroughProc;
};

std::span<const ClassEntry> classEntries();

// True when the class is registered with behaviour of its own, not with a proc that passes every
// message on. A relation that is not built computes nothing, so a kind refuses to create one for
// a pick rather than leave a relation behind that never defines its output.
bool isClassBuilt(int classId);

} // namespace g3

#endif
