// photo_lens: a perspective projection whose strength is pcoef: a point at depth z is divided by
// 1 - pcoef·z. A pcoef of 0 gives a parallel projection straight along the depth.
#include "lenses/lens.h"

#include "de/de-barrier.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include <algorithm>

namespace g3 {

namespace {

struct Rep {
    double pcoef;
};

DEMessageProc baseProc = nullptr;
constexpr int classId = id::photo_lens;
// The depth range: half its length, and the product that puts the eye at distance 0.9 / pcoef.
constexpr double halfDepth = 60.0;
constexpr double eyeFactor = 0.9;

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
    Rep* rep = repOf(object);
    Rep* from = repOf(source);
    if (G3_FAILS(rep != nullptr && from != nullptr, "rep2 != 0"))
        return -1;
    rep->pcoef = from->pcoef;
    return baseProc(object, de::id::copy_from, data);
}

int createRep(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    rep->pcoef = 0.0;
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return baseProc(object, de::id::create_rep, data);
}

int parseElement(sDEObject* object, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::pcoef)
        return baseProc(object, de::id::parse_element, data);
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    int parsed = element->text ? DEParseDouble(element->text, nullptr, &rep->pcoef) : 0;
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
        Written written = appendFixedElement(parent, id::pcoef, rep->pcoef, 3);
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
    const double p = rep->pcoef;
    // A strong perspective brings the eye within the depth range; the range then starts behind it.
    double d = halfDepth, n = 0, f = 2 * halfDepth;
    if (p > 0 && eyeFactor / p < halfDepth) {
        d = eyeFactor / p;
        n = d - halfDepth;
        f = d + halfDepth;
    }
    std::fill(m, m + 16, 0.0);
    m[0] = s;
    m[5] = s;
    m[10] = (p * n - 2) / f;
    m[11] = -p;
    m[14] = (2 * p * d * halfDepth + n) / f;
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

int photoLensMessageProc(sDEObject* object, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(object, messageId, data); });
}

} // namespace

bool registerPhotoLensClass()
{
    baseProc = DEGetClassMessageProc(id::lens);
    if (G3_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, id::lens, sizeof(Rep), photoLensMessageProc) > 0;
}

} // namespace g3
