// The document's menu commands, contextual menu and menu previews stand in until they are built:
// no item is answered and no command runs.
#include "document/document.h"

namespace ui {

int Document::getMenuValue(DEMenuValue*)
{
    return 0;
}

int Document::menuActivated(DEMenuActivated*)
{
    return 0;
}

int Document::menuHighlighted(DEMenuActivated*, bool)
{
    return 0;
}

void Document::tryLaunchPopupMenu(DEInputEvent*) {}

} // namespace ui
