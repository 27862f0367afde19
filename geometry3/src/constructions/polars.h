// What the pole and polar constructions share: a flat input (a point, a line or a plane) and a
// curved one (a conic or a quadric), each looked up by its own class, one kernel call, and a
// tool that takes one pick of each kind in either order.
#ifndef KX3DE_GEOMETRY3_POLARS_H
#define KX3DE_GEOMETRY3_POLARS_H

#include "constructions/construction.h"

namespace g3::construction {

struct Polar {
    int flatAttribute;
    int flatKind;
    int curvedAttribute;
    int curvedKind;
    // The prompts after one pick (the flat one, the curved one) and after the second (it was
    // the flat one, it was the curved one).
    const wchar_t* prompts[4];
    // The kernel call: the flat input's and the curved one's handles, then the output's.
    int (*place)(const DEMathKernel& mk, void* flat, void* curved, void* out);
    // Whether the output is a polar, on which a point of the curve lies.
    bool polarOfPoint;
    // Whether the class names itself in a description; otherwise the base does.
    bool described;
};


// The kernel handle of the flat input and of the curved one (the first word of its conic or
// quadric record); false when either is missing or does not answer.
bool polarInputs(sDEObject* relation, const Polar& p, void** flat, void** curved);
// The tool step: 0 refused, 1 more picks needed, 2 made, -1 failed.
int polarStep(const Class& c, const Polar& p, sDEObject* prototype, void* data);
// A point on the curve by construction lies on its own polar: it is handed to the stream.
int streamPointOnCurve(const Class& c, const Polar& p, sDEObject* relation, void* data);
int polarOperate(const Class& c, const Polar& p, DEMessageProc baseProc, sDEObject* relation, void* data);

// The text fields of a class that does not describe itself are the base's.
template <DEMessageProc& BaseProc>
Answer textFieldsOfBase(sDEObject* relation, int messageId, void* data)
{
    if (messageId != de::id::get_text_field)
        return {false, 0};
    return {true, BaseProc(relation, messageId, data)};
}

// The behaviour of a pole or polar class.
template <const Class& C, const Polar& P, DEMessageProc& BaseProc>
constexpr Behaviour polarBehaviour()
{
    return {.operate = bound<polarOperate, C, P, BaseProc>,
            .streamIncidentObjects = P.polarOfPoint ? bound<streamPointOnCurve, C, P> : nullptr,
            .processConstructorInput = bound<polarStep, C, P>,
            .own = P.described ? nullptr : textFieldsOfBase<BaseProc>};
}

} // namespace g3::construction

#endif
