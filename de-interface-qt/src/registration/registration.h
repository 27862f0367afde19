// What the module's entry point registers with the engine: its classes, in the order of
// classes.def. The library binds no keys; every id it uses is the engine's or the interface
// module's.
#ifndef KX3DE_INTERFACE_QT_REGISTRATION_H
#define KX3DE_INTERFACE_QT_REGISTRATION_H

#include "de/de.h"
#include "interface-qt/text-interface.h"

#include <span>

namespace deqt {

bool registerWindowClass();
bool registerApplicationWindowClass();
bool registerDocumentWindowClass();
bool registerFileDialogClass();
bool registerMessageBoxDialogClass();
bool registerStyleBoxClass();
bool registerFontDialogClass();
bool registerConsoleWindowClass();
bool registerTemplateSelectionDialogClass();
bool registerHelpWindowClass();
bool registerToolbarConfigurationDialogClass();
bool registerSystemClipboardClass();
bool registerPrinterInterfaceClass();
bool registerCoordinatesPaletteClass();
bool registerViewPaletteClass();
bool registerAnimationPaletteClass();
bool registerReplayConstructionPaletteClass();
bool registerExpressionPaletteClass();
bool registerViewSelectionDialogClass();

struct ClassEntry {
    int id;
    // The source file's name without folder and extension.
    const char* file;
    bool (*registerClass)();
    // The proc that passes every message on, for a class that is not built; null for a built one.
    DEMessageProc passThroughProc;
};

std::span<const ClassEntry> classEntries();

} // namespace deqt

#endif
