// Copies of document material onto clipboard objects and pastes back: texts, pictures, whole
// documents, construction objects cut loose at their boundary points, pages and views; with them
// the deletion of objects with all that depends on them, the numeric equality that merges pasted
// base objects into existing ones, and the move of a view between pages. Clipboard text is
// outside input: a paste refuses what the bounded reader refuses and takes back what it made when
// it fails after reading.
#ifndef KX3DE_INTERFACE_CLIPBOARD_COPIES_H
#define KX3DE_INTERFACE_CLIPBOARD_COPIES_H

#include "de/de.h"

namespace ui {

// A tree rooted at the owner's class holding, in handle order, the serialised members of the set
// that the owner owns and that are not transient; the caller destroys it.
sDETreeRep* DESerializeObjectMembers(sDEObject* owner, sDEObjectSet* set);

// The tree's text as the kind, written once into the buffer the clipboard keeps it in; the tree is
// destroyed. True when the clipboard took it.
bool setTreeAsKind(sDETreeRep* tree, sDEObject* clipboard, DEClipboardDataType kind);

// The text's wide text as UTF-8 (clipboard data 0).
bool copyTextObjectToClipboard(sDEObject* text, sDEObject* clipboard);
// The bitmap's picture, its Base64 PNG text (clipboard data 1).
bool copyBitmapObjectToClipboard(sDEObject* bitmap, sDEObject* clipboard);
// The document's members, for a page or a view without the other pages and views (clipboard
// data 5); object null copies the whole document.
bool copyDocumentObjectsToClipboard(sDEObject* document, sDEObject* object, sDEObject* clipboard);
// The selection and the constructions that lead to it, cut at the nearest points, which become
// free points in space (clipboard data 4). keepRootPoints leaves free points without substitute.
bool copyDynamicObjects(sDEObject* document, sDEObjectSet* selection, sDEObject* clipboard, bool keepRootPoints);
// The clipboard's construction objects as new members of the document on the page's layers, the
// new selection; base objects equal to existing ones merge into them.
bool pasteDynamicObjects(sDEObject* document, sDEObject* page, sDEObject* view, sDEObject* clipboard);
// Destroys the set's objects with their controlling relations and all that depends on them, and a
// label's measured real and angle or distance mark; pages and views survive. The set is extended
// in place. Answers 1, 0 for a null argument.
int deleteObjects(sDEObject* owner, sDEObjectSet* set);
// Two points, planes or vectors that the kernel finds equal.
bool areObjectsNumericallyEqual(sDEObject* a, sDEObject* b);

// The set's members within the document as page layout (clipboard data 3).
bool copyLayoutObjectsToClipboard(sDEObject* document, sDEObjectSet* objects, sDEObject* clipboard);
// The clipboard's page layout: new views that no page lists go onto page at x, y (cm; below 0
// centres), new pages come right after it (after the last page for a null page).
bool pasteLayoutFromClipboard(sDEObject* document, sDEObject* page, sDEObject* clipboard, double x, double y);
// Whether the view shows a layer that exists: a view without one draws nothing.
bool showsLayer(sDEObject* view);
// The layers a view shows belong to a page, which a copy of the view alone does not hold: a view
// that shows none shows the page's default layer, when the page has one.
void showPageLayerWhereNoneIsShown(sDEObject* view, const DEPageInfo& page);
// Makes page the only page that lists the view (none for a null page) and places the view at x, y
// (cm) within it, on the layout grid with snap.
bool moveViewInPage(sDEObject* document, sDEObject* view, sDEObject* page, double x, double y, bool snap);

} // namespace ui

#endif
