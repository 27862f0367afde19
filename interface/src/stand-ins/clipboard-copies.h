// Copies of document objects, layouts and pictures onto clipboard objects, the paste of a layout
// into a page, and the move of a view within the pages, as the document, pages and views call
// them. They stand in until copying and pasting are built (issues to come): each answers false
// and changes nothing.
#ifndef KX3DE_INTERFACE_CLIPBOARD_COPIES_H
#define KX3DE_INTERFACE_CLIPBOARD_COPIES_H

#include "de/de.h"

namespace ui {

// Makes page the only page that lists the view (none for a null page) and places the view at x, y
// (cm) within it, on the layout grid with snap.
bool moveViewInPage(sDEObject* document, sDEObject* view, sDEObject* page, double x, double y, bool snap);
// The set's members within the document as page layout (clipboard data 3).
bool copyLayoutObjectsToClipboard(sDEObject* document, sDEObjectSet* objects, sDEObject* clipboard);
// The bitmap's picture (clipboard data 1).
bool copyBitmapObjectToClipboard(sDEObject* bitmap, sDEObject* clipboard);
// The object's document text (clipboard data 5).
bool copyDocumentObjectsToClipboard(sDEObject* document, sDEObject* object, sDEObject* clipboard);
// The clipboard's page layout inserted into the page at x, y (cm).
bool pasteLayoutFromClipboard(sDEObject* document, sDEObject* page, sDEObject* clipboard, double x, double y);

} // namespace ui

#endif
