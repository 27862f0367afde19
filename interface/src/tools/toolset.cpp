/*
 * Answers the engine's messages for toolset objects, which keep no state of their own here. It
 * accepts the attributes a toolset may carry, hands out its title and picture on request, and
 * marks a new toolset as defined. Whatever it does not answer itself goes on to baseProc, which
 * registration must have supplied.
 */
#include "tools/toolbar.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

int process(sDEObject* toolset, int messageId, void* data)
{
    switch (messageId) {
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        if (query->attribute == id::tools)
            return 1;
        // Title and picture are accepted with exactly one value, while tools may have any count;
        // other cases are left to the base.
        if ((query->attribute == id::toolset_bitmap || query->attribute == id::toolset_string) && query->count == 1)
            return 1;
        break;
    }
    case id::get_toolset_info: {
        auto* info = static_cast<DEToolsetInfo*>(data);
        if (UI_FAILS(info != nullptr, "result != 0"))
            return -1;
        // Either lookup may find nothing without failing the request, so the answer is 0
        // regardless.
        info->text = DELookupAttributeElement(toolset, id::toolset_string, 0, 0, de::id::string);
        info->picture = DELookupAttributeElement(toolset, id::toolset_bitmap, 0, 0, de::id::bitmap);
        return 0;
    }
    case de::id::create_rep:
        if (toolset)
            DESetObjectStateBits(toolset, DE_STATE_DEFINED, DE_STATE_DEFINED);
        break;
    default:
        break;
    }
    return baseProc(toolset, messageId, data);
}

} // namespace

bool registerToolsetClass()
{
    return de::registerClassOnBase(id::toolset, de::id::object, 0, de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
