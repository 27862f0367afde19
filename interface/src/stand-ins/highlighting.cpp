// Tooltips and the creation and free-point highlights stand in until they are built: no tooltip is
// shown, and the objects just created stop being highlighted at once.
#include "document/document.h"

namespace ui {

void Document::hiliteCreated()
{
    clearDocumentSet(createdSet);
    mHiliteStartTime = -1.0;
}

void Document::clearTooltip() {}

void Document::setTooltip(int, int, int, sDEObject**, int, int, bool, bool, bool, int, bool, bool) {}

// hilite_free_points, set_free_points_hilite_mode.
int Document::highlightMessage(int, void*)
{
    return 0;
}

} // namespace ui
