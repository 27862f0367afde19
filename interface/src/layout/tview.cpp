// The text view: a view that shows one rich text (the construction history) in its box, drawn by
// the text kernel in the view's own font; a click on a live element picks its object.
#include "de/de-message-proc.h"
#include "de/de-class-registration.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "rendering/text-view-rendering.h"

#include <cwchar>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// The rep is the view's font, whose family is the view's own copy.
DEFontInfo* repOf(sDEObject* view)
{
    return static_cast<DEFontInfo*>(DEGetRep(view, id::tview));
}

void freeFamily(DEFontInfo& font)
{
    delete[] font.family;
    font.family = nullptr;
}

sDEObject* textOf(sDEObject* view)
{
    return DELookupAttributeElement(view, id::in_text, 0, 1, de::id::engine_class_2161);
}

int setDefaultFont(sDEObject* view, const DEFontInfo* font)
{
    if (UI_FAILS(font != nullptr, "fontInfo != 0"))
        return -1;
    DEFontInfo* rep = repOf(view);
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (!font->family)
        return 0;
    const size_t length = std::wcslen(font->family);
    auto* family = new wchar_t[length + 1];
    std::wmemcpy(family, font->family, length + 1);
    freeFamily(*rep);
    *rep = {family, font->point, font->style};
    return 1;
}

// A view placed in a document takes the text font of the application's settings.
void takeSettingsFont(sDEObject* view, sDEObject* owner)
{
    sDEObject* top = DEGetTopOwner(owner);
    if (!top)
        return;
    DESettingsIntData point{L"app_settings/text_font/font_point", 0};
    DESettingsStringData family{L"app_settings/text_font/font_family", nullptr};
    if (DEProcessMessage(top, id::get_settings_int_value, &point) == 1
        && DEProcessMessage(top, id::get_settings_string_value, &family) == 1) {
        DEFontInfo font{family.value, point.value, 0};
        DEProcessMessage(view, id::set_default_font, &font);
    }
}

int getTViewInfo(sDEObject* view, DETViewInfo* info)
{
    if (UI_FAILS(info != nullptr, "result != 0"))
        return -1;
    *info = DETViewInfo{};
    if (UI_FAILS(baseProc(view, id::get_view_info, &info->view) >= 0, "s >= 0"))
        return -1;
    info->text = textOf(view);
    if (const DEFontInfo* rep = repOf(view))
        info->font = *rep;
    return info->text ? 1 : 0;
}

// A view without a text has nothing to show: that is no failure, so that a print job or a
// picture goes on with the other views.
int renderView(sDEObject* view, DEGLRenderView* request)
{
    if (UI_FAILS(request != nullptr, "rv != 0"))
        return -1;
    sDEObject* text = textOf(view);
    if (!text)
        return 0;
    if (!request->pickVector)
        DEProcessMessage(text, id::update_history_data, nullptr);
    return de::renderTView(view, request) ? 0 : -1;
}

int process(sDEObject* view, int messageId, void* data)
{
    switch (messageId) {
    case de::id::link_attributes:
        DELinkInputAttribute(view, id::in_text);
        break;
    case de::id::create_rep: {
        DEFontInfo* rep = repOf(view);
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *rep = DEFontInfo{};
        break;
    }
    case de::id::destroy_rep:
        if (DEFontInfo* rep = repOf(view))
            freeFamily(*rep);
        break;
    case de::id::set_owner:
        if (data)
            takeSettingsFont(view, static_cast<sDEObject*>(data));
        break;
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        if (query->attribute == id::in_text && query->count == 1)
            return 1;
        break;
    }
    case id::get_tview_info:
        return getTViewInfo(view, static_cast<DETViewInfo*>(data));
    case id::glrender_view:
        return renderView(view, static_cast<DEGLRenderView*>(data));
    case id::set_default_font:
        return setDefaultFont(view, static_cast<const DEFontInfo*>(data));
    default:
        break;
    }
    return baseProc(view, messageId, data);
}

} // namespace

bool registerTviewClass()
{
    return de::registerClassOnBase(id::tview, id::view, sizeof(DEFontInfo), de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
