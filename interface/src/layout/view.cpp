/*
 * Holds a view's place, size and lock flag, in page centimetres, and turns pointer events on the
 * view into selection, moves, drags out of the page, context menus and drops. A message goes first
 * to valueRecordMessage with the record described by kValues, then to the switch in process, and
 * what is left goes to baseProc, which registration must have set. A drag keeps its starting point
 * in a ViewDrag hung on the manipulator input from press to release. A selected view also makes
 * size handles as its members, and these change the view in turn through set_view_values, which
 * notifies observers when a value really differs.
 */
#include "layout/view.h"

#include "clipboard/clipboard-copies.h"
#include "de/de-message-proc.h"
#include "helpers/document-sets.h"
#include "helpers/failure.h"
#include "helpers/number-text.h"
#include "helpers/tree-elements.h"
#include "helpers/value-record.h"
#include "ids/ids.h"
#include "layout/layout-boxes.h"

#include "de/de-class-registration.h"
#include "de/de-streams.h"

#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// What a view keeps from the press that starts a drag to the release: the pointer (workspace
// pixels), the view's place (cm) and the pointer's place within the view (cm).
struct ViewDrag {
    // The first four values place the view on each step of the drag; the last two are used when
    // the view leaves the page, for the drag text.
    double pointerX, pointerY;
    double viewX, viewY;
    double boxX, boxY;
};

// Reads the state bit on the view itself, not the document's selection set. The answer decides
// whether handles are laid out, which manipulations are offered and whether a context click has to
// select first.
bool isSelected(sDEObject* view)
{
    return DEGetObjectStateBits(view, selectedBit) != 0;
}

// Reads one element into the live record and hands the parse status to notifyAfter. Elements with
// other ids belong to the base class. The ids here have to match those of serializeElements, or a
// saved view would not read back.
int parseElement(sDEObject* view, DEViewValues& rep, const DEElement& element)
{
    switch (element.id) {
    case id::width:
        return notifyAfter(view, DEParseDouble(element.text, nullptr, &rep.width));
    case id::height:
        return notifyAfter(view, DEParseDouble(element.text, nullptr, &rep.height));
    case id::x:
        return notifyAfter(view, DEParseDouble(element.text, nullptr, &rep.x));
    case id::y:
        return notifyAfter(view, DEParseDouble(element.text, nullptr, &rep.y));
    case id::show_locked: {
        // The parser writes an int, so the flag is read aside and taken over only when the parse
        // answers 1; otherwise the old flag stays.
        int showLocked = 0;
        int read = DEParseBool(element.text, nullptr, &showLocked);
        if (read == 1)
            rep.showLocked = showLocked != 0;
        return notifyAfter(view, read);
    }
    default:
        return baseProc(view, de::id::parse_element, const_cast<DEElement*>(&element));
    }
}

// Writes the five elements in a fixed order and stops at the first that can't be appended, which
// makes the whole result false.
bool serializeElements(const DEViewValues& rep, sDETreeRep* parent)
{
    return appendElement(parent, id::width, fixedText(rep.width))
        && appendElement(parent, id::height, fixedText(rep.height))
        && appendElement(parent, id::x, fixedText(rep.x)) && appendElement(parent, id::y, fixedText(rep.y))
        && appendElement(parent, id::show_locked, rep.showLocked ? L"true" : L"false");
}

// A NaN differs from everything, itself included, so it always counts as a change.
bool sameValues(const DEViewValues& a, const DEViewValues& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.showLocked == b.showLocked;
}

// Builds the answer to get_view_info from the record and the view's attributes. The object
// pointers handed out are borrowed from the view; the receiver must not destroy them.
void fillInfo(sDEObject* view, const DEViewValues& rep, DEViewInfo& info)
{
    info = DEViewInfo{};
    info.values = rep;
    const int count = DEGetAttributeSize(view, id::layers);
    for (int i = 0; i < count; ++i) {
        // Empty slots are skipped, so the lists in the answer are packed and a position there need
        // not be the attribute's index.
        sDEObject* layer = DELookupAttributeElement(view, id::layers, i, 1, de::id::layer);
        if (!layer)
            continue;
        if (UI_FAILS(info.attrValues.nLayers < DE_NB_MAX_VIEW_LAYERS,
                     "result->attrValues.nLayers<DE_NB_MAX_VIEW_LAYERS")
            || UI_FAILS(info.attributes.nLayers < DE_NB_MAX_VIEW_LAYERS,
                        "result->attributes.nLayers<DE_NB_MAX_VIEW_LAYERS"))
            break;
        // A layer that gives no int value is still listed as an object. If the second of three
        // layers gives none, attributes holds three layers and attrValues two, so the two lists
        // can't be paired by index.
        int value = 0;
        if (DEProcessMessage(layer, de::id::get_int_value, &value) == 1)
            info.attrValues.layers[info.attrValues.nLayers++] = value;
        info.attributes.layers[info.attributes.nLayers++] = layer;
    }
    // Without an attribute of its own the view reports a named member instead, here and for the
    // background colour below; if that is missing too, the pointer stays null.
    info.attributes.autoRotation = DELookupAttributeElement(view, id::auto_rotate, 0, 1, de::id::real);
    if (!info.attributes.autoRotation)
        info.attributes.autoRotation = memberNamed(view, L"no_auto_rotate");
    info.attributes.backgroundColor = DELookupAttributeElement(view, id::background_color, 0, 1, de::id::color);
    if (!info.attributes.backgroundColor)
        info.attributes.backgroundColor = memberNamed(view, L"white");
    // Opaque white is set beforehand, so the colour is defined even when no colour object was
    // found.
    info.attrValues.color = DERGBA{255, 255, 255, 255};
    if (info.attributes.backgroundColor)
        DEProcessMessage(info.attributes.backgroundColor, de::id::get_color_rgb, &info.attrValues.color);
}

// A null pointer or a layer count of zero means leave that attribute alone, so this can't be used
// to clear one. The answer is 1 as soon as one attribute was set.
int setAttributes(sDEObject* view, DEViewAttributes& attributes)
{
    bool set = false;
    // The call stands to the left of the "or", here and below, so that it runs even when an
    // earlier attribute has already been set.
    if (attributes.backgroundColor)
        set = DESetAttribute(view, id::background_color, 1, &attributes.backgroundColor) > 0 || set;
    if (attributes.nLayers > 0)
        set = DESetAttribute(view, id::layers, attributes.nLayers, attributes.layers) > 0 || set;
    if (attributes.autoRotation)
        set = DESetAttribute(view, id::auto_rotate, 1, &attributes.autoRotation) > 0 || set;
    return set ? 1 : 0;
}

// Collects the member handles through a stream that writes into the vector. The caller reads
// status: zero means there are none yet, a negative value is a failure.
std::vector<sDEObject*> sizeHandles(sDEObject* view, int& status)
{
    std::vector<sDEObject*> handles;
    DEObjectStreamToVector toHandles(handles);
    sDEObjectStream stream = toHandles.stream();
    status = DEGetMembersMatchingClass(view, id::size_handle, &stream);
    return handles;
}

// The eight size handles of a selected view, made the first time, each placing its square within
// the view's box and getting a box of its own there.
int layOutSizeHandles(sDEObject* view, const DEElementsLayout& layout)
{
    // A view that is no longer selected keeps its handles as members; they just get no boxes.
    if (!isSelected(view))
        return 0;
    int status = 0;
    std::vector<sDEObject*> handles = sizeHandles(view, status);
    if (status == 0) {
        for (int index = 0; index < kSizeHandleCount; ++index) {
            // The handle copies view and index out of this record in its create_rep, so a local
            // that ends with the loop step is enough.
            SizeHandleCreation creation{view, index};
            DECreateObject(id::size_handle, view, &creation);
        }
        // Searched again rather than collected from the creation calls, so the new handles take
        // the same path as those found on a later layout.
        handles = sizeHandles(view, status);
    }
    if (UI_FAILS(status >= 0, "status >= 0"))
        return 0;
    DEBoxHierarchy* last = nullptr;
    for (sDEObject* handle : handles) {
        // The same record carries the box size to the handle and the square back. For a box of 200
        // by 100 and a side of 4, the bottom-right handle receives (0, 0, 200, 100) and returns
        // (196, 96, 4, 4), which becomes its box inside the view's box.
        DEViewValues square{};
        DEProcessMessage(handle, id::get_view_values, &square);
        square.x = 0;
        square.y = 0;
        square.width = layout.box->width;
        square.height = layout.box->height;
        DEProcessMessage(handle, id::set_view_values, &square);
        status = DEProcessMessage(handle, id::get_view_values, &square);
        if (UI_FAILS(status >= 0, "status >= 0"))
            return -1;
        DEBoxHierarchy* box = createBox(square.x, square.y, square.width, square.height, handle, layout.box);
        if (UI_FAILS(box != nullptr, "handleBox != 0"))
            return -1;
        linkChildBox(layout.box, last, box);
    }
    return 1;
}

// As a narrow text stream writes a double by default: at most six significant digits.
std::string streamed(double value)
{
    std::ostringstream text;
    // A new stream takes the global locale; the classic one keeps the decimal point a point and
    // leaves out digit grouping. 12.3456789 comes out as 12.3457.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

// The view leaves its page: it goes out as page layout, picture, document objects and drag text on
// a new clipboard object, which becomes the event's drag data.
int startDragOut(sDEObject* view, DEInputEvent& event, const ViewDrag& drag)
{
    // Answers 1 even when the clipboard can't be made or filled, since the event has been handled
    // by the move. The clipboard object has no owner: it is destroyed here if the layout can't be
    // stored, and otherwise handed on in the event.
    sDEObject* document = DEGetOwner(view);
    sDEObject* clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    // The view has moved all the same; only the drag out does not start.
    if (UI_FAILS(clipboard != nullptr, "dropObject!=0"))
        return 1;
    sDEObjectSet* layout = DECreateObjectSet();
    DEInsertObjectInSet(layout, view);
    DEExtendSetToInputs(layout, 1, document);
    const bool stored = copyLayoutObjectsToClipboard(document, layout, clipboard);
    // The set is only needed for the copy, so it goes before the result is looked at and neither
    // outcome leaks it.
    DEDestroyObjectSet(layout);
    if (!stored) {
        DEDestroyObject(clipboard);
        return 1;
    }
    // The picture is an extra: if the bitmap can't be made or printed, the drag goes on without
    // it. The bitmap is a temporary of this function and is destroyed either way.
    if (sDEObject* bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr)) {
        DEPrintToBitmap picture{document, nullptr, view, 0, 0, 100, 2, bitmap, false};
        if (DEProcessMessage(document, id::print_to_bitmap, &picture) == 1)
            copyBitmapObjectToClipboard(bitmap, clipboard);
        DEDestroyObject(bitmap);
    }
    copyDocumentObjectsToClipboard(document, view, clipboard);
    // Three fields parted by spaces: the view's id and the pointer's place within the view in
    // centimetres, such as "57 1.5 0.25". The string has to live until set_clipboard_data returns,
    // as only its pointer is passed.
    std::string text = std::to_string(DEGetID(view)) + " " + streamed(drag.boxX) + " " + streamed(drag.boxY);
    DEClipboardData dragText{DE_CLIPBOARD_OBJECT_ID, text.data()};
    DEProcessMessage(clipboard, id::set_clipboard_data, &dragText);
    sDEObject* selected[] = {view};
    DEDocumentSetInfo select{layoutSelectionSet, 1, selected, nullptr};
    DEProcessMessage(document, id::insert_in_document_set, &select);
    // Set last, so that the event carries the clipboard only once it is filled.
    event.dragData = clipboard;
    event.dragSource = view;
    event.cursor = DE_CURSOR_WAIT;
    return 1;
}

// A drag moves the view within its page; once the pointer leaves the page or the rendering area,
// the view is dragged out.
int dragView(sDEObject* view, DEProcessManipulatorInput& input)
{
    // Without the record made at the press there is no starting point to measure from, so the step
    // fails.
    auto* drag = static_cast<ViewDrag*>(input.state);
    if (!drag)
        return -1;
    DEInputEvent& event = *input.event;
    const DEBoxHierarchy* box = event.viewBox;
    const DEBoxHierarchy* pageBox = box->parent;
    // Stays null when the box around the view isn't a page's; moveViewInPage is called all the
    // same.
    sDEObject* page = pageBox && pageBox->object && DEIsA(pageBox->object, id::page) > 0 ? pageBox->object : nullptr;
    event.cursor = DE_CURSOR_SIZE_ALL;
    // Measured from the press and not from the previous step, so rounding doesn't add up and small
    // movements aren't lost. A view at 2 cm, pressed at pixel 100 and now at 140 with scale 0.05,
    // goes to 4 cm.
    const double x = drag->viewX + (event.x - drag->pointerX) * event.scale;
    const double y = drag->viewY + (event.y - drag->pointerY) * event.scale;
    // The last argument turns false while bit 8 is held, the same bit that switches off the grid
    // for the size handles.
    moveViewInPage(DEGetOwner(view), view, page, x, y, (event.modifiers & 8) == 0);
    if (pageBox && (event.modifiers & 0x10)) {
        // Pointer in the page's box, with the borders counted as inside. A view box at 100 and a
        // local place of -120 give -20, which is off the page and starts the drag out.
        const int px = box->x + event.localX;
        const int py = box->y + event.localY;
        if (px >= 0 && px <= pageBox->width && py >= 0 && py <= pageBox->height)
            return 1;
    }
    return startDragOut(view, event, *drag);
}

// An unselected view is selected just for the time of the menu, so that menu commands find it in
// the layout selection. A view without the menu member leaves the click unhandled.
int contextClick(sDEObject* view, DEProcessManipulatorInput& input)
{
    DEInputEvent& event = *input.event;
    sDEObject* menu = memberNamed(view, L"view_context_menu");
    if (!menu)
        return 0;
    bool selectedForMenu = false;
    if (!isSelected(view)) {
        // A context click on a picked object is the document's.
        if (const DEPickVector* picks = event.pickVector)
            for (int i = 0; i < picks->n; ++i)
                if (picks->entries[i].kind != 0 && picks->entries[i].kind != 30)
                    return DEProcessMessage(input.owner, de::id::process_manipulator_input, &input);
        // A turning view stops first.
        sDEObject* still = memberNamed(view, L"no_auto_rotate");
        sDEObject* rotation = DELookupAttributeElement(view, id::auto_rotate, 0, 1, 0);
        // Both objects must exist and differ; when the rotation is already the still one, the
        // click goes on to the menu. Stopping uses up the click, so no menu opens this time.
        if (still && rotation && still != rotation) {
            DEProcessMessage(DEGetTopOwner(view), de::id::engine_message_2013, still);
            return 1;
        }
        sDEObject* selected[] = {view};
        // Clearing comes first, so the view is alone in the set while the menu is up.
        DEDocumentSetInfo clear{layoutSelectionSet, 0, nullptr, nullptr};
        DEDocumentSetInfo select{layoutSelectionSet, 1, selected, nullptr};
        DEProcessMessage(input.owner, id::clear_document_set, &clear);
        DEProcessMessage(input.owner, id::insert_in_document_set, &select);
        selectedForMenu = true;
    }
    DEContextMenu request{event.x, event.y, menu};
    DEProcessMessage(DEGetOwner(view), id::popup_context_menu, &request);
    // Undoes only the selection made above; a view that was selected before the click stays
    // selected.
    if (selectedForMenu) {
        DEDocumentSetInfo clear{layoutSelectionSet, 0, nullptr, nullptr};
        DEProcessMessage(input.owner, id::clear_document_set, &clear);
    }
    return 1;
}

// A plain click goes to the application's arrow tool as a Shift click without picks, so that it
// toggles the view alone in the layout selection.
int click(sDEObject* view, DEProcessManipulatorInput& input)
{
    sDEObject* arrowTool = DEGetMemberByID(DEGetTopOwner(view), id::arrow_tool);
    if (UI_FAILS(arrowTool != nullptr, "0"))
        return 0;
    // The event belongs to the caller, so its picks are taken away only for the length of the call
    // and put back whatever the tool answers.
    DEInputEvent& event = *input.event;
    DEPickVector* picks = event.pickVector;
    event.pickVector = nullptr;
    event.modifiers |= 4;
    int answer = DEProcessMessage(arrowTool, de::id::process_manipulator_input, &input);
    event.pickVector = picks;
    return answer;
}

// Drag over and drop go to the page under the view.
int passToPage(DEProcessManipulatorInput& input)
{
    DEInputEvent& event = *input.event;
    DEBoxHierarchy* box = event.viewBox;
    DEBoxHierarchy* parent = box->parent;
    if (!parent || !parent->object || DEIsA(parent->object, id::page) <= 0)
        return 0;
    // The page reads the event in its own box, so the local place is shifted by the view's offset:
    // 20 within a view at 100 becomes 120 on the page. Box and local place are restored
    // afterwards, because the caller still holds this event as one on the view.
    const int localX = event.localX;
    const int localY = event.localY;
    event.localX += box->x;
    event.localY += box->y;
    event.viewBox = parent;
    int answer = DEProcessMessage(parent->object, de::id::process_manipulator_input, &input);
    event.localX = localX;
    event.localY = localY;
    event.viewBox = box;
    return answer;
}

// Chooses by event kind: 1 is a click, 4 the press that starts a drag, 5 a step of it, 6 the
// release, 10 and 11 are drag over and drop. An answer of 0 leaves the event unhandled, and the
// release answers 2.
int processManipulatorInput(sDEObject* view, const DEViewValues& rep, DEProcessManipulatorInput& input)
{
    DEInputEvent* event = input.event;
    if (!event || !event->viewBox || event->kind > 11)
        return 0;
    switch (event->kind) {
    case 1:
        return (event->modifiers & 2) ? contextClick(view, input) : click(view, input);
    case 3:
        event->cursor = DE_CURSOR_SIZE_ALL;
        return 1;
    case 4:
        // Allocated here and freed at the release; in between, the input state is the only pointer
        // to it. The local place is multiplied by the scale to give centimetres, while the pointer
        // stays in pixels.
        input.state = new ViewDrag{double(event->x), double(event->y), rep.x, rep.y, event->localX * event->scale,
                                   event->localY * event->scale};
        event->cursor = DE_CURSOR_SIZE_ALL;
        return 1;
    case 5:
        return dragView(view, input);
    case 6:
        if (!input.state)
            return -1;
        event->cursor = DE_CURSOR_SIZE_ALL;
        delete static_cast<ViewDrag*>(input.state);
        // Cleared after the delete, so a second release finds no record and answers -1 instead of
        // freeing it again.
        input.state = nullptr;
        return 2;
    case 10:
    case 11:
        return passToPage(input);
    default:
        return 0;
    }
}

// The text is the string of the object's actual class, so a view of a derived class gives its own
// and not that of the base view. The length passed excludes the terminating zero.
int getTypeField(sDEObject* view, DEGetTextField& field)
{
    const wchar_t* key = DEGetString(DEGetClass(view));
    if (UI_FAILS(key != nullptr, "key != 0"))
        return -1;
    field.out->putString(field.out->data, key, int(std::wstring_view(key).size()));
    return 1;
}

// Ties the record to the class id, its default values and the two functions that read and write
// it, for valueRecordMessage to use.
constexpr ValueRecord<DEViewValues> kValues{id::view, UI_SOURCE, DEViewValues{}, parseElement, serializeElements};

int process(sDEObject* view, int messageId, void* data)
{
    if (std::optional<int> answer = valueRecordMessage(kValues, baseProc, view, messageId, data))
        return *answer;
    // Asks for the part of the object that belongs to the view class, which is also what a derived
    // view such as the text view has underneath its own.
    auto* rep = static_cast<DEViewValues*>(DEGetRep(view, id::view));
    switch (messageId) {
    case de::id::link_attributes:
        DELinkInputAttribute(view, id::layers);
        break;
    case de::id::query_attribute_arity: {
        auto* query = static_cast<const DEQueryAttributeArity*>(data);
        if (UI_FAILS(query != nullptr, "qaa != 0"))
            return -1;
        // The count isn't looked at: these two attributes are accepted with whatever number of
        // elements. Others are left to the base class.
        if (query->attribute == id::layers || query->attribute == id::background_color)
            return 1;
        break;
    }
    case de::id::query_accept_member: {
        auto* query = static_cast<const DEQueryAcceptMember*>(data);
        if (UI_FAILS(query != nullptr, "qam != 0"))
            return -1;
        // Needed for layOutSizeHandles, which creates the handles with the view as their owner;
        // derived handle classes pass as well.
        if (DEIsClassA(query->classId, id::size_handle) > 0)
            return 1;
        break;
    }
    case de::id::get_text_field: {
        auto* field = static_cast<DEGetTextField*>(data);
        if (UI_FAILS(field != nullptr && field->out != nullptr && field->out->putString != nullptr, "gtf != 0"))
            return -1;
        // Only the field "type" is answered here; an unnamed field or another name goes on to the
        // base class.
        if (field->name && std::wstring_view(field->name) == L"type")
            return getTypeField(view, *field);
        break;
    }
    case de::id::process_manipulator_input: {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(input != nullptr, "pmi != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return processManipulatorInput(view, *rep, *input);
    }
    case de::id::get_manipulation_flags:
        // Selected: clicks, drags, context clicks, drag over and drop; otherwise context clicks.
        return isSelected(view) ? 0x100B : 0x8;
    case id::get_elements_layout: {
        auto* layout = static_cast<const DEElementsLayout*>(data);
        if (UI_FAILS(layout != nullptr && layout->box != nullptr, "el != 0"))
            return -1;
        return layOutSizeHandles(view, *layout);
    }
    case id::get_view_info: {
        auto* info = static_cast<DEViewInfo*>(data);
        if (UI_FAILS(info != nullptr, "result != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        fillInfo(view, *rep, *info);
        return 1;
    }
    case id::get_view_values: {
        auto* values = static_cast<DEViewValues*>(data);
        if (UI_FAILS(values != nullptr, "value != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *values = *rep;
        return 1;
    }
    case id::set_view_attributes: {
        auto* attributes = static_cast<DEViewAttributes*>(data);
        if (UI_FAILS(attributes != nullptr, "attributes != 0"))
            return -1;
        // The record holds no more layers than this.
        if (UI_FAILS(attributes->nLayers <= DE_NB_MAX_VIEW_LAYERS, "attributes->nLayers<=DE_NB_MAX_VIEW_LAYERS"))
            return -1;
        return setAttributes(view, *attributes);
    }
    case id::set_view_values: {
        auto* values = static_cast<const DEViewValues*>(data);
        if (UI_FAILS(values != nullptr, "value != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // Unchanged values answer 0 and notify nobody. A handle dragged about within one grid step
        // sends the same values again and again, and these end here.
        if (sameValues(*values, *rep))
            return 0;
        *rep = *values;
        // Comes after the assignment, so an observer that asks for the values gets the new ones.
        DENotifyObservers(view, 1);
        return 1;
    }
    default:
        break;
    }
    return baseProc(view, messageId, data);
}

} // namespace

// The storage of the class is the value record itself. The text view registers on top of this
// class, so what it doesn't answer arrives in process here.
bool registerViewClass()
{
    return de::registerClassOnBase(id::view, de::id::object, sizeof(DEViewValues), de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
