/*
 * Registers label classes on the engine's label class and answers messages for those whose anchor
 * is computed afresh at each request. registerOnLabel fetches the base proc to which dispatch
 * later hands create_rep and the messages it does not answer itself, so registration has to come
 * first. Anchor functions can find the labelled object with objectOf and turn its kernel point
 * into affine doubles with anchorAt, which relies on makeAffine.
 */
#include "labels/label.h"

#include "ids/ids.h"

#include <cmath>
#include <cstdint>

namespace g3::label {

bool registerOnLabel(int classId, int repBytes, DEMessageProc proc, DEMessageProc& baseProc, const char* source,
                     int line)
{
    baseProc = DEGetClassMessageProc(de::id::label);
    if (DEFailsHere(baseProc != nullptr, source, line, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, de::id::label, repBytes, proc) > 0;
}

sDEObject* objectOf(sDEObject* label, int classId)
{
    return DELookupAttributeElement(label, id::in_object, 0, 1, classId);
}

bool isDefined(sDEObject* label)
{
    return DECheckObjectStateBits(label, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

const DEMathKernel* kernel(const char* source, int line)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    return DEFailsHere(mk != nullptr, source, line, "mk != 0") ? nullptr : mk;
}

bool makeAffine(double* xyzw)
{
    // A refused point is left as it was; an accepted (4, 6, 2, 2) becomes (2, 3, 1, 1).
    if (xyzw[3] == 0 || std::fabs(xyzw[3]) < std::ldexp(1.0, -40))
        return false;
    for (int i = 0; i < 3; ++i)
        xyzw[i] /= xyzw[3];
    xyzw[3] = 1;
    return true;
}

int anchorAt(const DEMathKernel& mk, const sMKPoint3* point, double* anchor)
{
    // Working in a local array keeps the caller's anchor untouched when the read or the division
    // is refused.
    double xyzw[4] = {};
    if (!point || mk.GetPointDoubleCoordinates3(point, xyzw) < 0 || !makeAffine(xyzw))
        return 0;
    for (int i = 0; i < 4; ++i)
        anchor[i] = xyzw[i];
    return 1;
}

int dispatch(const Fixed& f, DEMessageProc baseProc, sDEObject* label, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        if (f.clearsWord) {
            // The rep is looked up through the label's own class, so one dispatch can serve
            // several classes.
            auto* word = static_cast<std::int32_t*>(DEGetRep(label, DEGetClass(label)));
            if (DEFailsHere(word != nullptr, f.source, __LINE__, "rep != 0"))
                return -1;
            *word = 0;
        }
        return baseProc(label, messageId, data);
    case de::id::get_label_anchor:
        if (DEFailsHere(data != nullptr, f.source, __LINE__, "labelAnchor != 0"))
            return -1;
        return f.anchor(label, static_cast<double*>(data));
    case de::id::set_label_anchor_from_pick:
        return 1;
    default:
        return baseProc(label, messageId, data);
    }
}

} // namespace g3::label
