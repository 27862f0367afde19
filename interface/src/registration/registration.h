// What the library's entry point registers with the engine: its keys, bound to their ids, and its
// classes, in the order of classes.def.
#ifndef KX3DE_INTERFACE_REGISTRATION_H
#define KX3DE_INTERFACE_REGISTRATION_H

#include "de/de.h"

#include <span>

namespace ui {

// Binds the keys in their order; stops at the first key the engine refuses.
bool registerInterfaceStrings();
// Runs every register function whatever the others answer; true when all of them succeeded.
bool registerInterfaceClasses();

struct ClassEntry {
    int id;
    // The source file's name without folder and extension.
    const char* file;
    // The base of a class registered here; 0 for a built class, whose base is its own file's.
    int base;
    bool (*registerClass)();
    // The proc that passes every message on, for a class that is not built.
    DEMessageProc passThroughProc;
};

std::span<const ClassEntry> classEntries();

} // namespace ui

#endif
