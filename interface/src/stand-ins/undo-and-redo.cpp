// The document's undo and redo stand in until they are built (issue 20): nothing is recorded, so
// recording and recovering answer failure and there is no step to undo or redo.
#include "document/document.h"

namespace ui {

int Document::markRecoveryState(bool)
{
    return -1;
}

int Document::undo(int)
{
    return -1;
}

int Document::redo(int)
{
    return -1;
}

int Document::recoverLastState()
{
    return -1;
}

// clear_document_stack, get_document_stack_size, operate_document_stack.
int Document::undoRedoMessage(int, void*)
{
    return 0;
}

} // namespace ui
