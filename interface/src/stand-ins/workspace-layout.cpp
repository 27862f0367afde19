// The workspace layout stands in until it is built (issue 20): no layout is made.
#include "document/document.h"

namespace ui {

bool Document::getWorkspaceLayout(DEDocumentWorkspaceLayout*)
{
    return false;
}

} // namespace ui
