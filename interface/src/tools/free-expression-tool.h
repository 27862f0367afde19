// The free-expression tool's state while an expression is typed: the view clicked in and the
// objects made for it (the text null when idle).
#ifndef KX3DE_INTERFACE_FREE_EXPRESSION_TOOL_H
#define KX3DE_INTERFACE_FREE_EXPRESSION_TOOL_H

#include "de/de.h"

namespace ui {

struct FreeExpressionToolRep {
    sDEObject* view;
    sDEObject* textObject;
    sDEObject* expressionObject;
    sDEObject* realObject;
};

// Ends the typing: accepted, the objects stay with ids and one undo step; otherwise they go.
// False when nothing was being typed.
bool FreeExpressionTool_terminate(FreeExpressionToolRep* rep, bool accept);

bool registerFreeExpressionToolClass();

} // namespace ui

#endif
