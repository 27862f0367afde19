// Constructions through a point (in_point) by one line-like or plane-like object, the two picked
// in either order: the parallels and the perpendiculars. Their picks, prompts, roots, incident
// points and drag constraint are answered here; what they compute and how they answer incidence
// stay in their own files.
#ifndef KX3DE_GEOMETRY3_OBJECT_AND_POINT_H
#define KX3DE_GEOMETRY3_OBJECT_AND_POINT_H

#include "constructions/construction.h"

namespace g3::construction {

struct ObjectAndPoint {
    int objectAttribute;
    bool (*isObject)(sDEObject* pick);
    // The prompts after the object or the point was picked first, and of the step completed by
    // picking the object or the point.
    const wchar_t* objectFirst;
    const wchar_t* pointFirst;
    const wchar_t* completedByObject;
    const wchar_t* completedByPoint;
    // The key of the tool flag that a tool's prototype can set (the class's rep is then a
    // ToolFlag), or 0.
    int flagKey;
    // Whether the point's drag is constrained, and the answer of query_translation_constraint,
    // null when the class leaves that message to its base.
    bool constrained;
    int (*translationConstraint)(sDEObject* relation, void* data);
    // A further test of the two picks, or null: 1 taken, 0 refused, -1 failed.
    int (*accepts)(const Class& c, sDEObject* point, sDEObject* object);
};

// The messages of protocol and those that every such construction answers alike; any other
// message is not handled here.
Answer objectAndPoint(const Class& c, const ObjectAndPoint& o, DEMessageProc baseProc, sDEObject* relation,
                      int messageId, void* data);

// Incidence of the parallels: 1 when the object lies on x by its own construction or by x's, 0
// when not, -1 on failure.
int liesOn(sDEObject* object, sDEObject* x);
// True when x is the object, or one of the two is made a parallel of class c to the other.
bool parallelByConstruction(const Class& c, const ObjectAndPoint& o, sDEObject* x, sDEObject* object);

} // namespace g3::construction

#endif
