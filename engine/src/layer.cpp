/*
 * The message proc of a class whose rep holds one number. It answers reads of that number itself,
 * writes it out as a child of a tree rep and parses it back from an element, and passes what it
 * does not finish to objectMessageProc, whose answer then counts.
 */
#include "engine-classes.h"

#include <string>

namespace de {

namespace {

// A layer is its number; views show the layers whose number has bit 0 set.
struct LayerRep {
    int number;
};

int layerMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<LayerRep*>(DEGetRep(object, id::layer));
    switch (messageId) {
    case id::get_int_value:
        if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && value != 0"))
            return -1;
        *static_cast<int*>(data) = rep->number;
        return 1;
    case id::serialize_elements:
        if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && value != 0"))
            return -1;
        // The break leads on to the base proc, so its answer is returned after the child is added.
        DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(id::value, std::to_wstring(rep->number).c_str()));
        break;
    case id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (DE_FAILS(rep != nullptr && element != nullptr, "rep != 0 && element != 0"))
            return -1;
        if (element->id != id::value)
            break;
        // An element without text, or whose text DEParseInt does not answer with 1, gives -1.
        return element->text && DEParseInt(element->text, nullptr, &rep->number) == 1 ? 1 : -1;
    }
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour layerClass{layerMessageProc, sizeof(LayerRep)};

} // namespace de
