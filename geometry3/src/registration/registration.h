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

enum class Registration { built, unregistered };

struct ClassEntry {
    int id;
    Registration registration;
    // The source file's name without folder and extension.
    const char* file;
    // The base of an unregistered class; the base of a built class is its own file's business.
    int base;
    bool (*registerClass)();
};

std::span<const ClassEntry> classEntries();

} // namespace g3

#endif
