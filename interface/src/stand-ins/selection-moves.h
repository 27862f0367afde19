// Moving a selection as one rigid body through a temporary drag handle, as the arrow tool calls
// it. It stands in until it is built (an issue to come): no move begins, so a single point is
// dragged through its own relation.
#ifndef KX3DE_INTERFACE_SELECTION_MOVES_H
#define KX3DE_INTERFACE_SELECTION_MOVES_H

#include "de/de.h"

namespace ui {

// The state of one selection move, kept by its caller from the begin to the end.
struct SelectionMoveManipulatorData {
    sDEObject* handlePoint;
    sDEObject* handleRelation;
    void* handleState;
    double first[3];
    double second[3];
    int constraintKind;
    sDEObject* constrainingObject;
};

// grabbed may be null; project snaps the anchor onto the pick ray, refuseLocked fails for a set
// holding a locked object.
bool beginMoveSelection(sDEObjectSet* objects, sDEObject* grabbed, SelectionMoveManipulatorData* move,
                        DEProcessManipulatorInput* input, bool project, bool refuseLocked);
bool moveSelection(sDEObjectSet* objects, SelectionMoveManipulatorData* move, DEProcessManipulatorInput* input);
// input may be null to end without an event.
bool endMoveSelection(SelectionMoveManipulatorData* move, DEProcessManipulatorInput* input);

} // namespace ui

#endif
