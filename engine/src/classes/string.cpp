/*
 * Implements an object holding one wide string that can be set, read out to a stream and carried
 * as a value element in documents. Each message first goes to valueElementMessage, and only what
 * that leaves unanswered reaches the switch. Creation and destruction break out of the switch
 * instead of returning, so objectMessageProc handles them too.
 */
#include "classes/engine-classes.h"

#include <string>

namespace de {

namespace {

struct StringRep {
    std::wstring* text;
};

int stringMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<StringRep*>(DEGetRep(object, id::string));
    // The text follows the id, as readers of string files expect, and is written even when empty
    // so that it always does.
    std::optional<int> answer = valueElementMessage(
        rep != nullptr, messageId, data, [&] { return std::optional(*rep->text); },
        [&](const wchar_t* text) {
            rep->text->assign(text ? text : L"");
            return 1;
        });
    if (answer)
        return *answer;
    switch (messageId) {
    case id::create_rep:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // The rep owns this string through a plain pointer; destroy_rep deletes it.
        rep->text = new std::wstring;
        break;
    case id::destroy_rep:
        if (rep)
            delete rep->text;
        break;
    case id::set_string_value:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // Null data empties the text rather than failing.
        rep->text->assign(data ? static_cast<const wchar_t*>(data) : L"");
        return 1;
    case id::get_string_value: {
        auto* out = static_cast<sDEOutStream*>(data);
        if (DE_FAILS(rep != nullptr && out && out->putString, "rep != 0 && out != 0"))
            return -1;
        out->putString(out->data, rep->text->data(), static_cast<int>(rep->text->size()));
        return 1;
    }
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour stringClass{stringMessageProc, sizeof(StringRep)};

} // namespace de
