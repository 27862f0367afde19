// The receiver of one input event: an object under the pointer, the active tool, the view or the
// arrow tool, with the flags it answered and whether it takes the event as a manipulation or as a
// construction step.
#ifndef KX3DE_INTERFACE_EVENT_TARGET_H
#define KX3DE_INTERFACE_EVENT_TARGET_H

#include "de/de.h"

namespace ui {

// Kinds of input events, their modifiers and the keys they carry.
enum InputKind {
    noEvent = 0,
    clickEvent = 1,
    doubleClickEvent = 2,
    pointerMoveEvent = 3,
    dragBeginEvent = 4,
    dragStepEvent = 5,
    dragEndEvent = 6,
    keyEvent = 9,
    dragOverEvent = 10,
    dropEvent = 11,
    finishEvent = 12,
};
enum Modifier { secondaryModifier = 0x2, shiftModifier = 0x4, optionModifier = 0x8 };
enum KeyType { textKey = 0, returnKey = 1, escapeKey = 2, backspaceKey = 3, deleteKey = 7 };

// Pick kinds the document tells apart: direct picks of existing objects, sub-objects, empty space,
// and a pick whose implicit object was replaced by an equal existing one.
enum PickKind { vertexPick = 5, edgePick = 13, facePick = 22, doublePick = 29, emptySpacePick = 30 };

enum EventTargetKind { noTarget = 0, manipulationTarget = 1, constructionTarget = 2 };

struct EventTarget {
    sDEObject* object;
    int flags;
    int kind;
};

// Event classes, which constructor and manipulation flags share.
enum EventClass {
    clickClass = 0x1,
    dragClass = 0x2,
    otherPointerClass = 0x4,
    secondaryClickClass = 0x8,
    secondaryDragClass = 0x10,
    secondaryOtherClass = 0x20,
    keyClass = 0x40,
    dropClass = 0x1000,
    returnClass = 0x2000,
};

// What else constructor flags allow: free points in space, sub-objects, other implicit objects,
// picked objects unchanged, a step without a usable pick.
enum ConstructorFlag {
    pointsInSpaceFlag = 0x80,
    subObjectsFlag = 0x100,
    otherImplicitsFlag = 0x200,
    pickedObjectsFlag = 0x400,
    withoutPickFlag = 0x800,
};

// The classes of an event; 0 for an event no one receives.
int eventClassBits(const DEInputEvent& event);

} // namespace ui

#endif
