#include "engine-classes.h"

namespace de {

namespace {

struct GeometricObjectRep {
    // The drawn kind's creation word: its low 16 bits are the graphic attributes it supports.
    int creationWord;
};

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
    case id::get_graphic_attributes: {
        // No attribute of its own: the device uses its defaults. Only the layer is known here.
        auto* attributes = static_cast<DEGraphicAttributes*>(data);
        if (DE_FAILS(attributes != nullptr, "ga != 0"))
            return -1;
        int layer = 0;
        if (sDEObject* layerObject = DEGetAttributeElement(object, id::engine_attribute_2064, 0))
            if (DEProcessMessage(layerObject, id::get_int_value, &layer) <= 0)
                layer = 0;
        attributes->layer = layer;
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
