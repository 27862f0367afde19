/*
 * Keeps a Toolbar object behind each engine toolbar and routes the engine's messages to it. The
 * free process function creates that object on create_rep, forwards each message to
 * Toolbar::process and deletes the object after destroy_rep. The get and set requests share the
 * active toolset index and the table of active tools, and both resize the table before checking an
 * index against it. Other messages end at baseProc.
 */
#include "tools/toolbar.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <memory>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// The engine's storage for the class holds just this pointer; the Toolbar itself lives on the
// heap, owned through it.
struct ToolbarRep {
    Toolbar* toolbar;
};

int process(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<ToolbarRep*>(DEGetRep(object, id::toolbar));
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Creation comes before the null check and the forwarding, so create_rep itself also reaches
    // the base through the new object.
    if (messageId == de::id::create_rep)
        rep->toolbar = new Toolbar(object);
    if (UI_FAILS(rep->toolbar != nullptr, "toolbar != 0"))
        return -1;
    if (messageId != de::id::destroy_rep)
        return rep->toolbar->process(messageId, data);
    std::unique_ptr<Toolbar> dying(rep->toolbar);
    // Cleared before the last message is handled, so a message arriving meanwhile fails the null
    // check above; the object is deleted once the result is known.
    rep->toolbar = nullptr;
    return dying->process(messageId, data);
}

} // namespace

Toolbar::Toolbar(sDEObject* toolbar)
    : mToolbar(toolbar)
{
}

int Toolbar::process(int messageId, void* data)
{
    switch (messageId) {
    case id::get_toolbar_info:
        return getToolbarInfo(static_cast<DEToolbarInfo*>(data));
    case id::set_toolbar_info:
        return setToolbarInfo(static_cast<const DEToolbarInfo*>(data));
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        if (query->attribute == id::toolsets)
            return 1;
        break;
    }
    default:
        break;
    }
    return baseProc(mToolbar, messageId, data);
}

void Toolbar::resizeActiveTools()
{
    const int toolsets = DEGetAttributeSize(mToolbar, id::toolsets);
    // With two toolsets grown to three, {2, 1} becomes {2, 1, 0}; a negative size counts as none.
    mActiveTool.resize(std::size_t(toolsets > 0 ? toolsets : 0), 0);
}

int Toolbar::getToolbarInfo(DEToolbarInfo* info)
{
    if (UI_FAILS(info != nullptr, "result != 0"))
        return -1;
    resizeActiveTools();
    // Flag 2 asks about the caller's toolset, otherwise the active one is meant. Without toolsets
    // the table is empty and even index 0 fails.
    const int x = (info->flags & 2) ? info->activeToolsetIndex : mActiveToolset;
    if (UI_FAILS(x >= 0 && x < int(mActiveTool.size()), "x >= 0 && x < (int)mActiveTool.size()"))
        return -1;
    info->activeToolsetIndex = x;
    info->activeToolIndex = mActiveTool[std::size_t(x)];
    info->activeToolset = nullptr;
    info->activeTool = nullptr;
    // The objects are looked up for flag 1 alone; otherwise the indices suffice and both pointers
    // stay null.
    if (!(info->flags & 1))
        return 0;
    info->activeToolset = DELookupAttributeElement(mToolbar, id::toolsets, x, 0, id::toolset);
    if (UI_FAILS(info->activeToolset != nullptr, "result->activeToolset != 0"))
        return -1;
    info->activeTool = DELookupAttributeElement(info->activeToolset, id::tools, info->activeToolIndex, 0, id::tool);
    if (UI_FAILS(info->activeTool != nullptr, "result->activeTool != 0"))
        return -1;
    return 0;
}

int Toolbar::setToolbarInfo(const DEToolbarInfo* info)
{
    if (UI_FAILS(info != nullptr, "tbi != 0"))
        return -1;
    resizeActiveTools();
    if (UI_FAILS(info->activeToolsetIndex >= 0 && info->activeToolsetIndex < int(mActiveTool.size()),
                 "tbi->activeToolsetIndex >= 0 && tbi->activeToolsetIndex < (int)mActiveTool.size()"))
        return -1;
    mActiveToolset = info->activeToolsetIndex;
    // A negative tool index switches the toolset but keeps its remembered tool: with {0, 3},
    // toolset 1 and tool -1, the next query reports tool 3.
    if (info->activeToolIndex >= 0)
        mActiveTool[std::size_t(mActiveToolset)] = info->activeToolIndex;
    return 0;
}

bool registerToolbarClass()
{
    return de::registerClassOnBase(id::toolbar, de::id::object, sizeof(ToolbarRep), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
