// Constructions through a point (in_point) by one line-like or plane-like object, the two picked
// in either order: the parallels and the perpendiculars. Their picks, prompts, roots, incident
// points, drag constraint and tool flag are answered here; what they compute and how they answer
// incidence stay in their own files.
#ifndef KX3DE_GEOMETRY3_OBJECT_AND_POINT_H
#define KX3DE_GEOMETRY3_OBJECT_AND_POINT_H

#include "constructions/construction.h"
#include "constructions/tool-flag.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <climits>

namespace g3::construction {

struct ObjectAndPoint {
    // The object's role, then the point's (in_point); a test of the two picks may refuse them.
    Picks picks;
    // The key of the tool flag that a tool's prototype can set (the class's rep is then a
    // ToolFlag), or 0.
    int flagKey;
    // Whether the point's drag is constrained, and the answer of query_translation_constraint,
    // null when the class leaves that message to its base.
    bool constrained;
    int (*translationConstraint)(sDEObject* relation, void* data);
};

constexpr Element thePoint[] = {{id::in_point, 0, id::point3}};

// operate of a line through the point made from the input line (in_line): compute(mk, line,
// point, out) answers 1 defined or 0 undefined; undefined without either input or the output line.
template <class Compute>
int lineByLineAndPoint(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data, Compute&& compute)
{
    return operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKLine3* line = outputLine(out, 1);
        return line && l && p ? compute(mk, l, p, line) : 0;
    });
}

int objectAndPointStep(const Class& c, const ObjectAndPoint& o, sDEObject* prototype, void* data);

template <const Class& C, const ObjectAndPoint& O>
Answer objectAndPointFlag(sDEObject* relation, int messageId, void* data)
{
    return toolFlagMessages(C, O.flagKey, objectProc, relation, messageId, data);
}

// The behaviour of such a construction, from its own operate and incidence (null: the base's).
template <const Class& C, const ObjectAndPoint& O>
constexpr Behaviour objectAndPoint(int (*operate)(sDEObject*, void*), int (*isIncidentTo)(sDEObject*, void*) = nullptr)
{
    return {.operate = operate,
            .isIncidentTo = isIncidentTo,
            .onOutput = thePoint,
            .roots = thePoint,
            .constrained = O.constrained,
            .processConstructorInput = bound<objectAndPointStep, C, O>,
            .translationConstraint = O.translationConstraint,
            .own = O.flagKey ? objectAndPointFlag<C, O> : nullptr};
}

// Incidence of the parallels: 1 when the object lies on x by its own construction or by x's, 0
// when not, -1 on failure.
int liesOn(sDEObject* object, sDEObject* x);
// True when x is the object, or one of the two is made a parallel of class c to the other.
bool parallelByConstruction(const Class& c, const ObjectAndPoint& o, sDEObject* x, sDEObject* object);
// Incidence of a parallel with x of its own kind: where x is parallel to the object by
// construction, whether the point lies on x (liesOn); 0 for any other x or without an input.
int throughPointParallelTo(const Class& c, const ObjectAndPoint& o, int kindId, sDEObject* relation, sDEObject* x);
template <const Class& C, const ObjectAndPoint& O, int KindId>
int throughPointParallel(sDEObject* relation, void* data)
{
    return throughPointParallelTo(C, O, KindId, relation, static_cast<sDEObject*>(data));
}

} // namespace g3::construction

#endif
