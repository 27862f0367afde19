#include "classes/engine-classes.h"

#include "support/rich-text.h"

namespace de {

namespace {

// The rich text that text views show, and the base of the construction history.
struct RichTextRep {
    RichText rich;
};

int richTextMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<RichTextRep*>(DEGetRep(object, id::engine_class_2161));
    if (rep)
        if (std::optional<int> answer = richTextMessage(object, rep->rich, messageId, data))
            return *answer;
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour engineClass2161{richTextMessageProc, sizeof(RichTextRep)};

} // namespace de
