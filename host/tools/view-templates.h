// The views a document can insert. Each TIVRA_VIEW entry gives a view template of the application,
// its kind's lens with the free lens that zooms it, the crystal ball that turns it, and its
// pictures for the view selection dialog; TIVRA_VIEW_ITEMS gives a document the menu items that
// insert them.
#ifndef TIVRA_TOOLS_VIEW_TEMPLATES_H
#define TIVRA_TOOLS_VIEW_TEMPLATES_H

#include "data-entries.h"
#include "de/de.h"

namespace host::data {

// The views among the entries of one file, in one holder under root, their pictures and the
// backgrounds of the buttons that choose them and of the document toolbar's.
bool addViews(sDETreeRep* root, const Entry* first, const Entry* end);

} // namespace host::data

#endif
