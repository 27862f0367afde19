// Moving a selection as one rigid body: the free objects whose translation moves the whole
// selection (its translation roots) follow a temporary drag handle, a free point made at the
// roots' mean, under the strictest constraint their relations allow (free, along a line, within a
// plane). The arrow tool drags selections and single objects with it, the paste tool pasted
// objects. Every set here is ordered by handle value.
#ifndef KX3DE_INTERFACE_SELECTION_MOVES_H
#define KX3DE_INTERFACE_SELECTION_MOVES_H

#include "de/de.h"

#include <set>

namespace ui {

// The state of one selection move, kept by its caller from the begin to the end.
struct SelectionMoveManipulatorData {
    sDEObject* handlePoint;
    sDEObject* handleRelation;
    void* handleState;
    double first[3];
    double second[3];
    // 0 free in space, 1 along first, 2 within the plane of first and second.
    int constraintKind;
    sDEObject* constrainingObject;
};

// Adds to roots the free objects whose translation moves the selection, and to relations the
// relations that constrain such a move themselves.
void getTranslationRoots(sDEObjectSet* selection, std::set<sDEObject*>& roots, std::set<sDEObject*>& relations);
// The object's point under the ray, normalised (w = 1); false for an object no point of which
// lies under it, or at infinity.
bool getPointFromPickingRay(sDEObject* object, sMKPickingRay* ray, double xyzw[4]);
// grabbed may be null; project snaps the anchor onto the pick ray, refuseLocked fails for a set
// holding a locked object.
bool beginMoveSelection(sDEObjectSet* objects, sDEObject* grabbed, SelectionMoveManipulatorData* move,
                        DEProcessManipulatorInput* input, bool project, bool refuseLocked);
bool moveSelection(sDEObjectSet* objects, SelectionMoveManipulatorData* move, DEProcessManipulatorInput* input);
// input may be null to end without an event.
bool endMoveSelection(SelectionMoveManipulatorData* move, DEProcessManipulatorInput* input);
// Hidden unless the object's layer (for a real, the layer of the first label showing it) answers
// a value with bit 0 set.
bool isObjectHidden(sDEObject* object);

} // namespace ui

#endif
