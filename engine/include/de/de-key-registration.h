/* How a module binds the keys of its key list to their ids in the engine's name table when it
   starts. The list is an array of bindings that the module builds from its keys file, each
   binding keeping its line there so that a refusal names the line to mend. The code is inline:
   each module keeps its own hidden copy. */
#ifndef KX3DE_DE_KEY_REGISTRATION_H
#define KX3DE_DE_KEY_REGISTRATION_H

#include "de/de.h"

#include <span>

namespace de {

struct KeyBinding {
    const wchar_t* key;
    int id;
    int line;
};

/* Binds every key to its id in order; the first refusal is reported against source and the
   key's line ("status > 0") and ends the registration with false. */
inline bool registerKeys(std::span<const KeyBinding> keys, const char* source)
{
    for (const KeyBinding& k : keys) {
        int status = DESetStringIndex(k.key, k.id);
        if (DEFailsHere(status > 0, source, k.line, "status > 0"))
            return false;
    }
    return true;
}

} // namespace de

#endif
