// parallel_lens: an oblique parallel projection. Depth is drawn along the direction at the
// vanishing angle, shortened by the vanishing scale; the lens's zoom factor scales the picture.
#include "lenses/lens.h"

#include "de/de-barrier.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace g3 {

namespace {

struct Rep {
    double vanishingAngle;
    double vanishingScale;
};

DEMessageProc baseProc = nullptr;
constexpr int classId = id::parallel_lens;
constexpr double degreesToRadians = std::numbers::pi / 180.0;
constexpr double depthFactor = -1.0 / 30.0;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

bool isDefined(sDEObject* object)
{
    return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

int copyFrom(sDEObject* object, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* dst = repOf(object);
    if (G3_FAILS(dst != nullptr, "dst != 0"))
        return -1;
    Rep* src = repOf(source);
    if (G3_FAILS(src != nullptr, "src != 0"))
        return -1;
    *dst = *src;
    return baseProc(object, de::id::copy_from, data);
}

int createRep(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = Rep{45.0, 1.0};
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return baseProc(object, de::id::create_rep, data);
}

int parseElement(sDEObject* object, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    double* field = element->id == id::vanishing_angle ? &rep->vanishingAngle
        : element->id == id::vanishing_scale           ? &rep->vanishingScale
                                                       : nullptr;
    if (!field)
        return baseProc(object, de::id::parse_element, data);
    int parsed = element->text ? DEParseDouble(element->text, nullptr, field) : 0;
    if (parsed == 1)
        DENotifyObservers(object, 1);
    return parsed;
}

int serializeElements(sDEObject* object, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    if (isDefined(object)) {
        Rep* rep = repOf(object);
        if (G3_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        for (Written written : {appendFixedElement(parent, id::vanishing_angle, rep->vanishingAngle, 3),
                                appendFixedElement(parent, id::vanishing_scale, rep->vanishingScale, 6)})
            if (G3_FAILS(written != Written::notFinite, "value is finite") || G3_FAILS(written != Written::noElement, "ve != 0"))
                return -1;
    }
    return baseProc(object, de::id::serialize_elements, data);
}

int getLensMatrix(sDEObject* object, void* data)
{
    auto* m = static_cast<double*>(data);
    if (G3_FAILS(m != nullptr, "result != 0"))
        return -1;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    double s = 0;
    if (baseProc(object, id::get_lens_scale, &s) < 0)
        return -1;
    const double a = rep->vanishingAngle * degreesToRadians;
    const double v = rep->vanishingScale;
    std::fill(m, m + 16, 0.0);
    m[0] = s;
    m[5] = s;
    m[8] = -s * v * std::cos(a);
    m[9] = -s * v * std::sin(a);
    m[10] = depthFactor;
    m[15] = 1;
    return 0;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(object, data);
    case de::id::create_rep:
        return createRep(object, data);
    case de::id::parse_element:
        return parseElement(object, data);
    case de::id::query_attribute_arity:
        if (G3_FAILS(data != nullptr, "qaa != 0"))
            return -1;
        return baseProc(object, messageId, data);
    case de::id::serialize_elements:
        return serializeElements(object, data);
    case id::get_lens_matrix:
        return getLensMatrix(object, data);
    default:
        return baseProc(object, messageId, data);
    }
}

int parallelLensMessageProc(sDEObject* object, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(object, messageId, data); });
}

} // namespace

bool registerParallelLensClass()
{
    baseProc = DEGetClassMessageProc(id::lens);
    if (G3_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, id::lens, sizeof(Rep), parallelLensMessageProc) > 0;
}

} // namespace g3
