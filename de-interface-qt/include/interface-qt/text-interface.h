/* The text interface: the engine class text_interface (2162), through which the engine's text
   kernel reaches the library's rich text. Programs that carry the library's text code without
   loading the module (the online plug-in edition) register it themselves. */
#ifndef KX3DE_INTERFACE_QT_TEXT_INTERFACE_H
#define KX3DE_INTERFACE_QT_TEXT_INTERFACE_H

#include "de/de.h"

namespace deqt {

/* Registers the class on object (1020); false when the base is missing or the engine refuses. */
bool registerTextInterfaceClass();
/* The class's proc: the text kernel's class messages 2165 to 2187, sent without an object. */
int textInterfaceMessageProc(sDEObject* object, int messageId, void* data);

} // namespace deqt

#endif
