// Typing on labels stands in until it is built: no key is taken.
#include "document/document.h"

namespace ui {

bool Document::processLabelInputEvent(sDEObject*, DEKeyEvent*, bool)
{
    return false;
}

} // namespace ui
