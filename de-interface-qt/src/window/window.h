// The generic toolkit window, base of every window, dialog and palette class of the library: one
// protocol for showing and hiding, for reading and applying geometry, and for keeping geometry in
// the settings under "[app_settings/]<name>/x" ... "/dockinfo". Its rep holds the top widget that
// a derived class hands over with create_rep.
#ifndef KX3DE_INTERFACE_QT_WINDOW_H
#define KX3DE_INTERFACE_QT_WINDOW_H

#include "de/de.h"

class QWidget;

namespace deqt {

struct WindowRep {
    QWidget* w;
};

bool registerWindowClass();
int windowMessageProc(sDEObject* object, int messageId, void* data);

// Geometry of the widget's frame; a window never placed (left edge negative) outside a workspace
// gets the default place and size. A docked dock tells its area, and its index among the shown
// docks of the area, line by line, and whether it starts a line. Answers 1.
int WindowGetInfo(const QWidget* widget, DEWindowInfo* info, bool inWorkspace);
// Applies the record, keeping a top-level window on the available area, and putting a dock back
// at its index and line in its area; answers 1.
int WindowSetInfo(QWidget* widget, const DEWindowInfo* info, bool applyHidden);
// 1 when "/x", "/y", "/width", "/height" and "/state" were all stored under the key.
int WindowLoadInfo(DEWindowInfo* info, const wchar_t* key, sDEObject* settings);
int WindowSaveInfo(const DEWindowInfo* info, const wchar_t* key, sDEObject* settings);

// The available area of the default screen, each measure one less than its size; either pointer
// may be null.
void getScreenSize(int* width, int* height);

} // namespace deqt

#endif
