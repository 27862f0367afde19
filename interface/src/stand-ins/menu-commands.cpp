// The document's item states, contextual menu and menu previews stand in until they are built: no
// item is answered and no preview runs.
#include "document/document.h"

namespace ui {

int Document::getMenuValue(DEMenuValue*)
{
    return 0;
}

int Document::menuHighlighted(DEMenuActivated*, bool)
{
    return 0;
}

void Document::tryLaunchPopupMenu(DEInputEvent*) {}

} // namespace ui
