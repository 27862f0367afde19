/* The interface library, loaded by the engine as "interface": the toolkit-neutral side of the user
   interface. Its one entry point binds the library's keys to their ids and registers its classes;
   everything else reaches the library through engine messages. */
#ifndef KX3DE_INTERFACE_INTERFACE_H
#define KX3DE_INTERFACE_INTERFACE_H

#include "de/de.h"

/* 0 when every key was bound and every class registered, -1 otherwise. */
DE_EXPORT int InitModule(void);

/* Places the document's views that no page lists, each at the left edge of the record's box and
   below its top by the view's own y, widening the box to the widest; views left out of the
   document file (state bit 512) are not placed. True when at least one view was placed. */
DE_EXPORT bool layoutOrphelinViews(sDEObject* document, DEElementsLayout* layout);

#include <string>

namespace ui {

/* The live-value field of a picked text: the object whose value it shows, the id of the key of
   its "insert this" prompt and the live-value tag as the text holds it. */
struct PickedField {
    sDEObject* object = nullptr;
    int prompt = 0;
    std::wstring tag;
};

/* The field of the first text among the picks that shows a live value; false when the first
   usable pick is no text or no text shows one. */
DE_VISIBLE bool pickField(const DEPickVector* pv, PickedField* out);

} // namespace ui

#endif
