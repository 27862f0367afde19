/*
 * The message proc of a class that holds a text. The rep has only a pointer: createRep allocates
 * the string and destroyRep deletes it, so setting and getting need createRep to have run before.
 */
#include "engine-classes.h"

#include "engine-keys.h"

#include <string>

namespace de {

namespace {

struct StringRep {
    std::wstring* text;
};

int stringMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<StringRep*>(DEGetRep(object, ids::string));
    switch (messageId) {
    case ids::createRep:
        if (DEFailsHere(rep != nullptr, __FILE__, __LINE__, "rep != 0"))
            return -1;
        rep->text = new std::wstring;
        // Goes on to the base proc, whose 1 becomes the answer.
        break;
    case ids::destroyRep:
        if (rep)
            delete rep->text;
        break;
    case ids::setStringValue:
        if (DEFailsHere(rep != nullptr, __FILE__, __LINE__, "rep != 0"))
            return -1;
        // Null empties the text; otherwise the characters are copied up to the first null.
        rep->text->assign(data ? static_cast<const wchar_t*>(data) : L"");
        return 1;
    case ids::getStringValue: {
        auto* out = static_cast<sDEOutStream*>(data);
        if (DEFailsHere(rep != nullptr && out && out->putString, __FILE__, __LINE__, "rep != 0 && out != 0"))
            return -1;
        // The length goes along, so the receiver needs no terminator.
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
