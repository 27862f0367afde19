// The document's input handling stands in until it is built (issue 20): no event finds a receiver
// and no double is looked for.
#include "document/document.h"

namespace ui {

int Document::processInputEvent(DEInputEvent*)
{
    return 0;
}

int Document::findExistingDouble(sDEObject*, sDEObject**)
{
    return -1;
}

} // namespace ui
