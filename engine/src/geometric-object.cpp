#include "engine-classes.h"

namespace de {

namespace {

struct GeometricObjectRep {
    // The drawn kind's creation word: its low 16 bits are the graphic attributes it supports.
    int creationWord;
};

// Until styles apply, a kind that supports a surface style draws its surfaces plain: a device
// draws no surface without a style.
constexpr int plainSurfaceStyle = 1;

sDEObject* layerOf(sDEObject* object)
{
    return DEGetAttributeElement(object, id::engine_attribute_2064, 0);
}

int getGraphicAttributes(sDEObject* object, const GeometricObjectRep& rep, DEGraphicAttributes* attributes)
{
    if (DE_FAILS(attributes != nullptr, "ga != 0"))
        return -1;
    int layer = 0;
    if (sDEObject* layerObject = layerOf(object))
        if (DEProcessMessage(layerObject, id::get_int_value, &layer) <= 0)
            layer = 0;
    attributes->layer = layer;
    if (rep.creationWord & DE_GA_SURFACE_STYLE) {
        attributes->mask |= 128;
        attributes->surfaceStyle = plainSurfaceStyle;
    }
    return 1;
}

int geometricObjectMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<GeometricObjectRep*>(DEGetRep(object, id::geometric_object));
    switch (messageId) {
    case id::create_rep:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        if (data)
            rep->creationWord = *static_cast<const int*>(data);
        break;
    case id::get_graphic_attributes:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return getGraphicAttributes(object, *rep, static_cast<DEGraphicAttributes*>(data));
    case id::engine_message_2038: {
        // Of the style only the layer is the object's own so far.
        auto* info = static_cast<DEGraphicAttributesInfo*>(data);
        if (DE_FAILS(info != nullptr, "gai != 0"))
            return -1;
        info->layer = layerOf(object);
        return 1;
    }
    case id::engine_message_2136: {
        auto* info = static_cast<DEGraphicAttributesInfo*>(data);
        if (DE_FAILS(info != nullptr, "gai != 0"))
            return -1;
        if (info->layer)
            DESetAttribute(object, id::engine_attribute_2064, 1, &info->layer);
        return 1;
    }
    case id::engine_message_2111:
        return 1;
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour geometricObjectClass{geometricObjectMessageProc, sizeof(GeometricObjectRep)};

} // namespace de
