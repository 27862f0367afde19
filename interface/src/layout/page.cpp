// A page: a sheet of the workspace (A4 unless its document says otherwise) on which views are
// placed. Page coordinates are centimetres from the sheet's top-left corner, y downwards. The
// page's rep is its page info record; its views are its views attribute, in layout order.
#include "layout/layout-boxes.h"

#include "clipboard/clipboard-copies.h"
#include "de/de-message-proc.h"
#include "helpers/document-sets.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/number-text.h"
#include "helpers/tree-elements.h"
#include "helpers/value-record.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <optional>
#include <string>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

constexpr DEPageInfo kNewPage{21.0, 29.7, -1, nullptr, nullptr};

int parseElement(sDEObject* page, DEPageInfo& rep, const DEElement& element)
{
    switch (element.id) {
    case id::width:
        return notifyAfter(page, DEParseDouble(element.text, nullptr, &rep.width));
    case id::height:
        return notifyAfter(page, DEParseDouble(element.text, nullptr, &rep.height));
    case id::number:
        return notifyAfter(page, DEParseInt(element.text, nullptr, &rep.number));
    default:
        return baseProc(page, de::id::parse_element, const_cast<DEElement*>(&element));
    }
}

// A page without a number writes none.
bool serializeElements(const DEPageInfo& rep, sDETreeRep* parent)
{
    return appendElement(parent, id::width, fixedText(rep.width))
        && appendElement(parent, id::height, fixedText(rep.height))
        && (rep.number < 0 || appendElement(parent, id::number, integerText(rep.number).c_str()));
}

// A box for each view, under the page's box and in the page's order, each view adding its own
// elements; a view that fails is left out and makes the answer -1.
int layOutViews(sDEObject* page, const DEElementsLayout& layout)
{
    const int nViews = DEGetAttributeSize(page, id::views);
    if (UI_FAILS(nViews >= 0, "nViews >= 0"))
        return -1;
    bool failed = false;
    DEBoxHierarchy* last = nullptr;
    for (int i = 0; i < nViews; ++i) {
        sDEObject* view = DELookupAttributeElement(page, id::views, i, 0, id::view);
        if (!view)
            continue;
        DEViewInfo info{};
        int status = DEProcessMessage(view, id::get_view_info, &info);
        if (UI_FAILS(status >= 0, "status >= 0")) {
            failed = true;
            continue;
        }
        const DEViewValues& v = info.values;
        DEBoxHierarchy* viewBox = createBox(layout.xScale * v.x, layout.yScale * v.y, layout.xScale * v.width,
                                            layout.yScale * v.height, view, layout.box);
        if (UI_FAILS(viewBox != nullptr, "viewBox!=0")) {
            failed = true;
            continue;
        }
        DEElementsLayout elements{viewBox, layout.xScale, layout.yScale};
        if (DEProcessMessage(view, id::get_elements_layout, &elements) < 0)
            failed = true;
        linkChildBox(layout.box, last, viewBox);
    }
    return failed ? -1 : 0;
}

// The drag text of a view: its id, then the press position within it (cm).
struct DraggedView {
    int id = 0;
    double dx = 0.0;
    double dy = 0.0;
};

bool readDragText(const char* text, DraggedView& dragged)
{
    std::wstring wide;
    for (const char* c = text; *c; ++c)
        wide += wchar_t(static_cast<unsigned char>(*c));
    const wchar_t* cursor = wide.c_str();
    return DEParseInt(cursor, &cursor, &dragged.id) == 1 && DEParseDouble(cursor, &cursor, &dragged.dx) == 1
        && DEParseDouble(cursor, &cursor, &dragged.dy) == 1;
}

// A view of the document dragged over the page moves onto it; none when the drag is no view of
// the document. The dragged view is the drag's source, which only a drag from the document's own
// window has, and which the drag text names: by its id, or 0 for a view that has none, as a new
// document's first view.
std::optional<int> moveDraggedView(sDEObject* page, DEInputEvent& event)
{
    sDEObject* view = event.dragSource;
    sDEObject* document = DEGetOwner(page);
    if (!view || DEIsA(view, id::view) <= 0 || !document || DEGetOwner(view) != document)
        return std::nullopt;
    DEClipboardData text{DE_CLIPBOARD_OBJECT_ID, nullptr};
    DraggedView dragged;
    if (!event.dragData || DEProcessMessage(event.dragData, id::get_clipboard_data, &text) != 1 || !text.mData
        || !readDragText(text.mData, dragged) || dragged.id != DEGetID(view))
        return std::nullopt;
    event.cursor = DE_CURSOR_SIZE_ALL;
    const double x = event.localX * event.scale - dragged.dx;
    const double y = event.localY * event.scale - dragged.dy;
    const bool snap = (event.modifiers & 8) == 0;
    moveViewInPage(document, view, page, x, y, snap);
    event.dragData = nullptr;
    return 1;
}

int dropLayout(sDEObject* page, DEInputEvent& event)
{
    DEPageInfo info{};
    DEProcessMessage(page, id::get_page_info, &info);
    const DEBoxHierarchy& box = *event.viewBox;
    const double x = info.width / box.width * event.localX;
    const double y = info.height / box.height * event.localY;
    if (!pasteLayoutFromClipboard(DEGetOwner(page), page, event.dragData, x, y))
        return 0;
    event.dragData = nullptr;
    return 2;
}

// A page does not take its own view as layout.
int dragLayoutOver(sDEObject* page, DEInputEvent& event)
{
    DEClipboardData layout{DE_CLIPBOARD_LAYOUT, nullptr};
    if (!event.dragData || DEProcessMessage(event.dragData, id::has_clipboard_data, &layout) != 1)
        return 0;
    if (event.dragSource && listsView(page, event.dragSource))
        return 0;
    event.dragData = nullptr;
    return 1;
}

int processManipulatorInput(sDEObject* page, DEProcessManipulatorInput& input)
{
    DEInputEvent* event = input.event;
    if (!event || !event->viewBox)
        return 0;
    switch (event->kind) {
    case 1: {
        // A click on the sheet deselects every view.
        DEDocumentSetInfo clear{layoutSelectionSet, 0, nullptr, nullptr};
        if (input.owner)
            DEProcessMessage(input.owner, id::clear_document_set, &clear);
        if ((event->modifiers & 2) == 0)
            return baseProc(page, de::id::process_manipulator_input, &input);
        sDEObject* menu = memberNamed(page, L"page_context_menu");
        if (!menu)
            return 0;
        DEContextMenu request{event->x, event->y, menu};
        DEProcessMessage(DEGetOwner(page), id::popup_context_menu, &request);
        return 1;
    }
    case 10:
    case 11:
        if (std::optional<int> moved = moveDraggedView(page, *event))
            return *moved;
        return event->kind == 11 ? dropLayout(page, *event) : dragLayoutOver(page, *event);
    default:
        return baseProc(page, de::id::process_manipulator_input, &input);
    }
}

constexpr ValueRecord<DEPageInfo> kValues{id::page, UI_SOURCE, kNewPage, parseElement, serializeElements};

int process(sDEObject* page, int messageId, void* data)
{
    if (std::optional<int> answer = valueRecordMessage(kValues, baseProc, page, messageId, data))
        return *answer;
    auto* rep = static_cast<DEPageInfo*>(DEGetRep(page, id::page));
    switch (messageId) {
    case de::id::link_attributes:
        DELinkInputAttribute(page, id::views);
        break;
    case de::id::operate:
        // The document lays its workspace out again.
        if (sDEObject* owner = DEGetOwner(page)) {
            sendWorkspaceUpdate(owner, false);
        }
        break;
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        if (query->attribute == id::views)
            return 1;
        break;
    }
    case de::id::process_manipulator_input: {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(input != nullptr, "pmi != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return processManipulatorInput(page, *input);
    }
    case de::id::get_manipulation_flags:
        // Context clicks, drag over and drop.
        return 0x1008;
    case id::get_elements_layout: {
        auto* layout = static_cast<const DEElementsLayout*>(data);
        if (UI_FAILS(layout != nullptr && layout->box != nullptr, "el != 0"))
            return -1;
        return layOutViews(page, *layout);
    }
    case id::get_page_info: {
        auto* info = static_cast<DEPageInfo*>(data);
        if (UI_FAILS(info != nullptr, "result != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // The layers are always the page's own members, whatever set_page_info stored.
        *info = *rep;
        info->defaultLayer = memberNamed(page, L"default_layer");
        info->hiddenLayer = memberNamed(page, L"hidden_layer");
        return 1;
    }
    case id::set_page_info: {
        auto* info = static_cast<const DEPageInfo*>(data);
        if (UI_FAILS(info != nullptr, "x != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *rep = *info;
        return 1;
    }
    default:
        break;
    }
    return baseProc(page, messageId, data);
}

} // namespace

bool registerPageClass()
{
    return de::registerClassOnBase(id::page, de::id::object, sizeof(DEPageInfo), de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
