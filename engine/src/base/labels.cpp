#include "de/de.h"

namespace de {

// The label structure comes with the label classes; until then no object has a label.

sDEObject* getNameLabel(sDEObject*)
{
    return nullptr;
}

sDEObject* getFirstContainingLabel(sDEObject*)
{
    return nullptr;
}

sDEObject* getLabelTarget(sDEObject*)
{
    return nullptr;
}

sTKHandle* getTextHandle(sDEObject* object)
{
    sTKHandle* handle = nullptr;
    return DEProcessMessage(object, id::get_text_handle, &handle) > 0 ? handle : nullptr;
}

} // namespace de
