// The arrow tool: selection, drags and the keys of the selection.
#ifndef KX3DE_INTERFACE_ARROW_TOOL_H
#define KX3DE_INTERFACE_ARROW_TOOL_H

#include "tools/selection-moves.h"

#include "de/de.h"

namespace ui {

// The drag record, made with new when a drag begins and deleted, with the objects its probe
// made, when it ends: what is dragged and who takes the drag events.
struct ArrowToolManipulatorData {
    sDEObject* draggedObject;
    sDEObject* handler;
    void* handlerState;
    bool selectionMove;
    sDEObject* singleObject;
    SelectionMoveManipulatorData move;
    DEPickInfo pick;
};

bool registerArrowToolClass();

} // namespace ui

#endif
