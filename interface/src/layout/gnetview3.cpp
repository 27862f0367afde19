// The net view: a view that shows the unfolded net of one polyhedral net flat in its box, turned
// and centred to fit, and picks the net as a whole.
#include "de/de-message-proc.h"
#include "de/de-class-registration.h"
#include "de/de-geometry-records.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "rendering/net-view-rendering.h"

#include <string>
#include <string_view>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

int getTypeLabel(sDEObject* view, DEGetTextField& field)
{
    sDEObject* lens = DELookupAttributeElement(view, id::optics, 0, 1, geometry::lens);
    if (!lens || DEGetID(lens) < 1)
        return 0;
    std::wstring text;
    if (!de::appendStringValue(view, L"this_gnetview3_string", text))
        return 0;
    field.out->putString(field.out->data, text.data(), static_cast<int>(text.size()));
    return 1;
}

// A view without a net, or whose net is undefined, has nothing to show: that is no failure, so
// that a print job or a picture goes on with the other views.
int renderView(sDEObject* view, DEGLRenderView* request)
{
    if (UI_FAILS(request != nullptr, "rv != 0"))
        return -1;
    sDEObject* net = DELookupAttributeElement(view, id::target_polynet, 0, 1, geometry::polynet3);
    DEPolynet3Info info{};
    if (!net || DECheckObjectStateBits(net, DE_STATE_DEFINED, DE_STATE_DEFINED) < 1
        || DEProcessMessage(net, geometry::get_polynet3_info, &info) < 1)
        return 0;
    return de::renderGNetView3(view, net, request) ? 1 : -1;
}

int process(sDEObject* view, int messageId, void* data)
{
    switch (messageId) {
    case de::id::link_attributes:
        DELinkInputAttribute(view, id::target_polynet);
        break;
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        if (query->attribute == id::target_polynet && query->count == 1)
            return 1;
        break;
    }
    case de::id::get_text_field: {
        auto* field = static_cast<DEGetTextField*>(data);
        if (UI_FAILS(field != nullptr && field->out != nullptr && field->out->putString != nullptr, "gtf != 0"))
            return -1;
        if (field->name && std::wstring_view(field->name) == L"the_type_label")
            return getTypeLabel(view, *field);
        break;
    }
    case id::glrender_view:
        return renderView(view, static_cast<DEGLRenderView*>(data));
    default:
        break;
    }
    return baseProc(view, messageId, data);
}

} // namespace

bool registerGnetview3Class()
{
    return de::registerClassOnBase(id::gnetview3, id::view, 0, de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
