/*
 * Keeps a layer's number and answers for it. valueElementMessage is asked first, with one lambda
 * that gives the number as text and one that parses it back; get_int_value hands the number out,
 * and other messages go on to objectMessageProc.
 */
#include "classes/engine-classes.h"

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
    std::optional<int> answer = valueElementMessage(
        rep != nullptr, messageId, data, [&] { return std::optional(std::to_wstring(rep->number)); },
        [&](const wchar_t* text) { return text && DEParseInt(text, nullptr, &rep->number) == 1 ? 1 : -1; });
    if (answer)
        return *answer;
    switch (messageId) {
    // getGraphicAttributes sends this to an object's layer and uses layer 0 when the answer is not
    // positive.
    case id::get_int_value:
        if (DE_FAILS(rep != nullptr && data != nullptr, "rep != 0 && value != 0"))
            return -1;
        *static_cast<int*>(data) = rep->number;
        return 1;
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour layerClass{layerMessageProc, sizeof(LayerRep)};

} // namespace de
