/* The Qt user-interface library, loaded by the engine as "interface-qt". Its entry point
   registers the library's window, dialog and palette classes; everything else reaches the
   library through engine messages. */
#ifndef KX3DE_INTERFACE_QT_INTERFACE_QT_H
#define KX3DE_INTERFACE_QT_INTERFACE_QT_H

#include "de/de.h"

class QMenuBar;

/* 0 when every class was registered; -1 at the first refusal, the classes before it staying
   registered. */
DE_EXPORT int InitModule(void);
/* Kept for hosts that call them: they do nothing and answer true. */
DE_EXPORT bool registerInterfaceQtStrings(void);
DE_EXPORT bool registerInterfaceQtClasses(void);

/* The application's menu bar, held by the application window; null while there is none. */
extern "C" DE_VISIBLE QMenuBar* globalMenuBar;

#endif
