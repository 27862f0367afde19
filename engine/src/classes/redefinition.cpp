#include "classes/engine-classes.h"

namespace de {

namespace {

// While a point is under redefinition this relation controls it in place of its own relation,
// which is set aside: the point takes the replacement's value, so that everything built on the
// point follows the replacement before the links are redirected to it.
int attach(sDEObject* redefinition, sDEObject** pair)
{
    if (!pair) {
        DEClearAttribute(redefinition, id::in_object);
        DEClearAttribute(redefinition, id::out_object);
        return 1;
    }
    if (DE_FAILS(pair[0] != nullptr && pair[1] != nullptr, "point != 0 && replacement != 0"))
        return -1;
    DESetAttribute(redefinition, id::in_object, 1, &pair[1]);
    DESetAttribute(redefinition, id::out_object, 1, &pair[0]);
    DELinkInputAttribute(redefinition, id::in_object);
    DELinkOutputAttribute(redefinition, id::out_object);
    return 1;
}

int operate(sDEObject* redefinition)
{
    sDEObject* replacement = DEGetAttributeElement(redefinition, id::in_object, 0);
    sDEObject* point = DEGetAttributeElement(redefinition, id::out_object, 0);
    if (!replacement || !point || replacement == point)
        return 1;
    const bool defined = DEGetObjectStateBits(replacement, DE_STATE_DEFINED) != 0;
    if (defined && DEProcessMessage(point, id::copy_from, replacement) < 0)
        return -1;
    DESetObjectStateBits(point, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    DENotifyObservers(point, 1);
    return 1;
}

int redefinitionMessageProc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::engine_message_2140:
        return attach(object, static_cast<sDEObject**>(data));
    case id::link_attributes:
        DELinkInputAttribute(object, id::in_object);
        DELinkOutputAttribute(object, id::out_object);
        return 1;
    case id::operate:
        return operate(object);
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour redefinitionClass{redefinitionMessageProc, 0};

} // namespace de
