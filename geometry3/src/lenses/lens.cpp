// lens: the base of the lenses that give a 3D view its projection. It holds the zoom factor that
// a free lens drives; the lenses derived from it make the matrix.
#include "lenses/lens.h"

#include "de/de-barrier.h"
#include "helpers/document-numbers.h"
#include "helpers/failure.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using lens::LensRep;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::lens;

LensRep* repOf(sDEObject* object)
{
    return static_cast<LensRep*>(DEGetRep(object, classId));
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
    LensRep* rep = repOf(object);
    LensRep* from = repOf(source);
    if (G3_FAILS(rep != nullptr && from != nullptr, "rep2 != 0"))
        return -1;
    rep->scale = from->scale;
    return baseProc(object, de::id::copy_from, data);
}

int createRep(sDEObject* object, void* data)
{
    LensRep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    rep->scale = 1.0;
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return baseProc(object, de::id::create_rep, data);
}

int parseElement(sDEObject* object, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id != id::scale)
        return baseProc(object, de::id::parse_element, data);
    LensRep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    int parsed = element->text ? DEParseDouble(element->text, nullptr, &rep->scale) : 0;
    DENotifyObservers(object, 1);
    return parsed;
}

int serializeElements(sDEObject* object, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    if (isDefined(object)) {
        LensRep* rep = repOf(object);
        if (G3_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        Written written = appendFixedElement(parent, id::scale, rep->scale, 3);
        if (G3_FAILS(written != Written::notFinite, "value is finite") || G3_FAILS(written != Written::noElement, "ve != 0"))
            return -1;
    }
    return baseProc(object, de::id::serialize_elements, data);
}

int getLensScale(sDEObject* object, void* data)
{
    auto* result = static_cast<double*>(data);
    if (G3_FAILS(result != nullptr, "result != 0"))
        return -1;
    LensRep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *result = rep->scale;
    return 0;
}

// Only the free lens sets the scale, and it notifies the lens's observers itself.
int setLensScale(sDEObject* object, void* data)
{
    auto* src = static_cast<const double*>(data);
    if (G3_FAILS(src != nullptr, "src != 0"))
        return -1;
    LensRep* dst = repOf(object);
    if (G3_FAILS(dst != nullptr, "dst != 0"))
        return -1;
    dst->scale = *src;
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
    case id::get_lens_scale:
        return getLensScale(object, data);
    case id::set_lens_scale:
        return setLensScale(object, data);
    default:
        return baseProc(object, messageId, data);
    }
}

int lensMessageProc(sDEObject* object, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(object, messageId, data); });
}

} // namespace

bool registerLensClass()
{
    baseProc = DEGetClassMessageProc(de::id::object);
    if (G3_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(classId, de::id::object, sizeof(LensRep), lensMessageProc) > 0;
}

} // namespace g3
