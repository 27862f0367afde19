// The message proc a class registers: its dispatch behind the exception barrier, so that no class
// file spells out a proc of its own. Modules share it as they share the engine's headers.
#ifndef KX3DE_DE_MESSAGE_PROC_H
#define KX3DE_DE_MESSAGE_PROC_H

#include "de/de-barrier.h"
#include "de/de.h"

namespace de {

template <int (*Dispatch)(sDEObject*, int, void*)>
int messageProc(sDEObject* object, int messageId, void* data)
{
    return barrier(-1, [&] { return Dispatch(object, messageId, data); });
}

} // namespace de

#endif
