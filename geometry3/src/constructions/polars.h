// What the pole and polar constructions share: a flat input (a point, a line or a plane) and a
// curved one (a conic or a quadric), each looked up by its own class, one kernel call, and a
// tool that takes one pick of each kind in either order.
#ifndef KX3DE_GEOMETRY3_POLARS_H
#define KX3DE_GEOMETRY3_POLARS_H

#include "constructions/construction.h"
#include "ids/ids.h"

namespace g3::construction {

struct Polar {
    int flatAttribute;
    int flatKind;
    int curvedAttribute;
    int curvedKind;
    // The kernel call: the flat input's and the curved one's handles, then the output's.
    int (*place)(const DEMathKernel& mk, void* flat, void* curved, void* out);
    // The prompts after one pick (the flat one, the curved one) and after the second (it was
    // the flat one, it was the curved one).
    const wchar_t* prompts[4];
};

// A kernel call of three handles as Polar::place: placeBy<&DEMathKernel::GetPolarLineByPointAndConic3>.
template <class Flat, class Curved, class Out>
int callWithHandles(int (*call)(Flat*, Curved*, Out*), void* flat, void* curved, void* out)
{
    return call(static_cast<Flat*>(flat), static_cast<Curved*>(curved), static_cast<Out*>(out));
}
template <auto Call>
int placeBy(const DEMathKernel& mk, void* flat, void* curved, void* out)
{
    return callWithHandles(mk.*Call, flat, curved, out);
}

// The kernel handle of the flat input and of the curved one (the first word of its conic or
// quadric record); false when either is missing or does not answer.
bool polarInputs(sDEObject* relation, const Polar& p, void** flat, void** curved);
// The tool step: 0 refused, 1 more picks needed, 2 made, -1 failed.
int polarStep(const Class& c, const Polar& p, sDEObject* prototype, void* data);
// A point on the curve by construction lies on its own polar: it is handed to the stream.
int streamPointOnCurve(const Class& c, const Polar& p, sDEObject* relation, void* data);
int polarOperate(const Class& c, const Polar& p, DEMessageProc baseProc, sDEObject* relation, void* data);

// The text fields of a class that does not describe itself are the base's.
Answer textFieldsOfBase(sDEObject* relation, int messageId, void* data);

// The behaviour of a pole or polar class; own answers first where the class answers its own way.
// A point is the flat input of a polar, and a point of the curve lies on its own polar.
template <const Class& C, const Polar& P>
constexpr Behaviour polarBehaviour(Answer (*own)(sDEObject*, int, void*) = nullptr)
{
    return {.operate = bound<polarOperate, C, P, objectProc>,
            .streamIncidentObjects = P.flatKind == id::point3 ? bound<streamPointOnCurve, C, P> : nullptr,
            .processConstructorInput = bound<polarStep, C, P>,
            .own = own};
}

} // namespace g3::construction

#endif
