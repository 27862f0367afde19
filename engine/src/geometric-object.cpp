#include "engine-classes.h"

#include "engine-keys.h"

namespace de {

namespace {

struct GeometricObjectRep {
    // The drawn kind's creation word: its low 16 bits are the graphic attributes it supports.
    int creationWord;
};

int geometricObjectMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<GeometricObjectRep*>(DEGetRep(object, ids::geometricObject));
    switch (messageId) {
    case ids::createRep:
        if (DEFailsHere(rep != nullptr, __FILE__, __LINE__, "rep != 0"))
            return -1;
        if (data)
            rep->creationWord = *static_cast<const int*>(data);
        break;
    case ids::getGraphicAttributes: {
        // No attribute of its own: the device uses its defaults. Only the layer is known here.
        auto* attributes = static_cast<DEGraphicAttributes*>(data);
        if (DEFailsHere(attributes != nullptr, __FILE__, __LINE__, "ga != 0"))
            return -1;
        int layer = 0;
        if (sDEObject* layerObject = DEGetAttributeElement(object, ids::engineAttribute2064, 0))
            if (DEProcessMessage(layerObject, ids::getIntValue, &layer) <= 0)
                layer = 0;
        attributes->layer = layer;
        return 1;
    }
    case ids::engineMessage2111:
        return 1;
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour geometricObjectClass{geometricObjectMessageProc, sizeof(GeometricObjectRep)};

} // namespace de
