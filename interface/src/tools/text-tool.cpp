// The text tool edits a text in place: a label or measure in a 3D view, or the text of a text
// view. The arrow tool opens the editing; while the tool is active a click inside the text moves
// the caret, and a click elsewhere, Return or Escape end the editing and bring the default tool
// back. A label whose every character was erased goes away with its label relation.
#include "interface/interface.h"

#include "de/de-message-proc.h"
#include "events/event-target.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"

#include <cmath>
#include <string>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// Event classes 0x1 and 0x40; picked objects are used unchanged.
constexpr int kManipulationFlags = 0x441;

// The text being edited, or null while no editing is open. The tool's handlers all share this one
// field.
struct TextToolRep {
    sDEObject* text;
};

TextToolRep* repOf(sDEObject* tool)
{
    return static_cast<TextToolRep*>(DEGetRep(tool, id::text_tool));
}

// Receives the text from an output stream whose data is a std::wstring. The length is passed
// explicitly, so the piece need not end in a null character.
void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, std::size_t(length));
}

sTKHandle* handleOf(sDEObject* text)
{
    sTKHandle* handle = nullptr;
    return DEProcessMessage(text, de::id::get_text_handle, &handle) == 1 ? handle : nullptr;
}

// The default tool comes back; the tool ends its own editing first.
void leave(sDEObject* tool, sDEObject* anyMember)
{
    // The top owner is looked up first because ending the editing may destroy the text, and the
    // text may be the very member passed in.
    if (sDEObject* top = anyMember ? DEGetTopOwner(anyMember) : nullptr)
        DEProcessMessage(top, id::activate_tool, nullptr);
    // Sent even when no top owner was found, so the editing ends in any case. If activating the
    // other tool has already ended it, endEditing finds no text and returns 0.
    DEProcessMessage(tool, id::notify_tool_deactivated, nullptr);
}

// When the requested facet cannot be opened, a second attempt is made with facet -2, the value
// click also uses for a pick without a positive facet.
int editLabel(sTKHandle* handle, sDEObject* view, int facet, int x, int y)
{
    if (TKEditLabel(handle, view, facet, x, y) == 1)
        return 1;
    return TKEditLabel(handle, view, -2, x, y) == 1 ? 1 : 0;
}

int openTextEditor(sDEObject* tool, TextToolRep& rep, const DEOpenTextEditor& request)
{
    if (isA(request.text, de::id::text)) {
        sTKHandle* handle = handleOf(request.text);
        if (!handle || DEProcessMessage(request.text, de::id::engine_message_2039, nullptr) != 1)
            return -1;
        // Stored before the editor opens, so that if opening fails, leave finds the text through
        // rep and clears it again.
        rep.text = request.text;
        if (editLabel(handle, request.view, request.field, request.dx, request.dy) == 1)
            return 1;
        leave(tool, request.text);
        return 0;
    }
    // Without a text object the request must name a text view, whose own text is then edited.
    if (!isA(request.view, id::tview))
        return -1;
    DETViewInfo info{};
    const int status = DEProcessMessage(request.view, id::get_tview_info, &info);
    if (UI_FAILS(status >= 0, "status >= 0"))
        return -1;
    // The view gave no text to edit, so rep stays as it was and the tool is not left.
    if (status == 0 || !info.text)
        return 0;
    sTKHandle* handle = handleOf(info.text);
    if (!handle)
        return 0;
    rep.text = info.text;
    // The editor shows over the view's own background and reads it as red, green and blue.
    const DERGBA& colour = info.view.attrValues.color;
    unsigned char background[3] = {colour.r, colour.g, colour.b};
    if (TKEditText(handle, request.view, request.field, &info.font, background) == 1)
        return 1;
    leave(tool, request.view);
    return 0;
}

// Ends the editing; destroyed tells whether the text was emptied and went away.
int endEditing(TextToolRep& rep, bool* destroyed = nullptr)
{
    sDEObject* text = rep.text;
    if (!text)
        return 0;
    // Cleared before anything else, so a second call during or after the ending finds nothing to
    // do.
    rep.text = nullptr;
    sTKHandle* handle = handleOf(text);
    if (!handle)
        return 0;
    // A result below 1 is passed on as it is: the text is kept even if empty, and no recovery
    // state is marked.
    const int ended = TKEndEdit(handle, true);
    if (ended < 1)
        return ended;
    std::wstring content;
    sDEOutStream out{appendTo, &content};
    TKGetLabelText(handle, &out);
    // The owner is read first: the undo step goes to the document the text belonged to.
    sDEObject* owner = DEGetOwner(text);
    if (content.empty()) {
        // The relation has to be read while the text still exists; it is then destroyed after the
        // text it controls.
        sDEObject* relation = DEGetControllingRelation(text);
        DEDestroyObject(text);
        if (relation)
            DEDestroyObject(relation);
        if (destroyed)
            *destroyed = true;
    }
    // The message goes to the owner because the text may be gone by now; an emptied text is
    // recorded like a changed one.
    if (owner)
        DEProcessMessage(owner, id::mark_document_recovery_state, nullptr);
    return ended;
}

bool showsView(const DEInputEvent& event)
{
    return event.viewBox && isA(event.viewBox->object, id::view);
}

int click(sDEObject* tool, TextToolRep& rep, DEProcessManipulatorInput& input)
{
    DEInputEvent& event = *input.event;
    const DEPickVector* pv = event.pickVector;
    sDEObject* text = rep.text;
    // A click that hits nothing, or not in a view, closes the editing just like one beside the
    // text.
    if (!pv || !pv->entries || pv->n <= 0 || !isA(text, de::id::text) || !showsView(event)) {
        leave(tool, input.owner);
        return 0;
    }
    sDEObject* view = event.viewBox->object;
    for (int i = 0; i < pv->n; ++i) {
        const DEPickInfo& pick = pv->entries[i];
        // Picks of other objects are passed over, so the edited text is found even when it is not
        // the first entry.
        if (pick.implicit[0] != text)
            continue;
        DELabelPositionInfo position{view, 0.0, 0.0};
        DEProcessMessage(text, de::id::engine_message_2046, &position);
        const int halfWidth = event.viewBox->width / 2;
        const int halfHeight = event.viewBox->height / 2;
        // Gives the click relative to the label's position, in pixels from the view's centre. With
        // width 800, position.x 10 and scale 0.5 the label sits at 400 + 20 = 420, so a click at
        // localX 450 gives 30. Vertically the signs are reversed, so that y grows upwards: with
        // height 600 and position.y 10 the label is at 280, and localY 270 gives 10.
        const int x = event.localX - int(std::trunc(halfWidth + position.x / event.scale));
        const int y = int(std::trunc(halfHeight - position.y / event.scale)) - event.localY;
        // The old edit ends before the caret moves; a text emptied by it is gone.
        bool destroyed = false;
        endEditing(rep, &destroyed);
        // The text no longer exists, so neither it nor the remaining picks may be used; the tool
        // is left.
        if (destroyed)
            break;
        sTKHandle* handle = handleOf(text);
        const int facet = pick.textPickResult > 0 ? pick.textPickResult : -2;
        if (handle && TKEditLabel(handle, view, facet, x, y) == 1) {
            // endEditing cleared the field, so it is set again only once the editor has reopened.
            // If reopening fails, the loop tries the next pick of the same text, and its
            // endEditing call then returns 0 at once.
            rep.text = text;
            return 1;
        }
    }
    leave(tool, input.owner);
    return 0;
}

int processManipulatorInput(sDEObject* tool, TextToolRep& rep, DEProcessManipulatorInput& input)
{
    DEInputEvent* event = input.event;
    if (!event)
        return 0;
    switch (event->kind) {
    case pointerMoveEvent: {
        const DEPickVector* pv = event->pickVector;
        if (!pv || !pv->entries || !isA(rep.text, de::id::text) || !showsView(*event))
            return 0;
        // The I-beam appears over the edited text only; elsewhere the answer is 0 and the event's
        // cursor is left alone.
        for (int i = 0; i < pv->n; ++i)
            if (pv->entries[i].implicit[0] == rep.text) {
                event->cursor = DE_CURSOR_IBEAM;
                return 1;
            }
        return 0;
    }
    // Every key event is answered with 1, including keys that do nothing here; Return and Escape
    // leave the tool first.
    case keyEvent:
        if (event->key.type == returnKey || event->key.type == escapeKey)
            leave(tool, input.owner);
        return 1;
    case clickEvent:
        return click(tool, rep, input);
    default:
        return 1;
    }
}

int process(sDEObject* tool, int messageId, void* data)
{
    // Fetched for every message, but checked only in the cases that use it, so the others also
    // work without a rep.
    TextToolRep* rep = repOf(tool);
    switch (messageId) {
    case de::id::create_rep:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        rep->text = nullptr;
        DESetObjectStateBits(tool, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
        return baseProc(tool, messageId, data);
    case de::id::get_manipulation_flags:
        return kManipulationFlags;
    case de::id::process_manipulator_input: {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(input != nullptr, "pmi != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return processManipulatorInput(tool, *rep, *input);
    }
    case id::get_text_editor_target:
        if (UI_FAILS(data != nullptr, "obj != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *static_cast<sDEObject**>(data) = rep->text;
        return 1;
    // The arrow tool beside this one answers for the help, with the same message and data; the
    // base class answers if there is none.
    case id::get_tool_help: {
        sDEObject* top = DEGetTopOwner(tool);
        sDEObject* arrow = top ? DEGetMemberByID(top, id::arrow_tool) : nullptr;
        return arrow ? DEProcessMessage(arrow, messageId, data) : baseProc(tool, messageId, data);
    }
    case id::notify_tool_deactivated:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return endEditing(*rep);
    case id::open_text_editor: {
        auto* request = static_cast<DEOpenTextEditor*>(data);
        if (UI_FAILS(request != nullptr, "ote != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return openTextEditor(tool, *rep, *request);
    }
    default:
        return baseProc(tool, messageId, data);
    }
}

// The key of the "insert this" prompt of a label's field, from the tag's facet; empty when the
// tag names none.
std::wstring fieldKey(sDEObject* object, const std::wstring& tag)
{
    const std::size_t facet = tag.find(L"facet=");
    if (facet == std::wstring::npos)
        return {};
    // The value starts after the six characters of "facet=" and runs to the next space. With
    // facet=2 followed by a space and an object of type "line", the key is
    // tt_insert_this_line_2_facet_string.
    const std::size_t start = facet + 6;
    const std::size_t end = tag.find(L' ', start);
    std::wstring type;
    if (!de::appendTextFacet(object, L"type", type))
        return {};
    return L"tt_insert_this_" + type + L"_" + tag.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start)
        + L"_facet_string";
}

} // namespace

bool pickField(const DEPickVector* pv, PickedField* out)
{
    if (!pv || !out)
        return false;
    *out = PickedField{};
    if (pv->n <= 0 || !pv->entries)
        return false;
    // The first pick that yields a field wins. A pick without an object in this slot is skipped,
    // but one holding something other than a text ends the search, so a text behind it is not
    // found.
    for (int i = 0; i < pv->n; ++i) {
        sDEObject* text = pv->entries[i].implicit[0];
        if (!text)
            continue;
        if (!isA(text, de::id::text))
            return false;
        sTKHandle* handle = handleOf(text);
        if (!handle)
            continue;
        std::wstring content;
        sDEOutStream stream{appendTo, &content};
        TKGetLabelText(handle, &stream);
        // Only the first embedded object of the label's text is considered; a label without a
        // complete one is passed over.
        const std::size_t open = content.find(L"<t3object");
        const std::size_t close = open == std::wstring::npos ? open : content.find(L"</t3object>", open);
        sDEObject* relation = DEGetControllingRelation(text);
        if (close == std::wstring::npos || !relation)
            continue;
        // The closing tag is 11 characters long and is included: with open at 4 and close at 30,
        // 37 characters are taken.
        const std::wstring tag = content.substr(open, close + 11 - open);
        // An object under this attribute takes precedence, and its prompt is chosen by the type of
        // the text alone. Otherwise the labelled object is used, and its prompt also depends on
        // the facet in the tag.
        if (sDEObject* shown = DEGetAttributeElement(relation, de::id::engine_attribute_2078, 0)) {
            std::wstring type;
            if (!de::appendTextFacet(text, L"type", type))
                continue;
            *out = PickedField{shown, DEGetStringIndex((L"tt_insert_this_" + type + L"_string").c_str(), 1), tag};
            return true;
        }
        sDEObject* labelled = DEGetAttributeElement(relation, de::id::in_object, 0);
        if (!labelled)
            continue;
        const std::wstring key = fieldKey(labelled, tag);
        if (key.empty())
            continue;
        *out = PickedField{labelled, DEGetStringIndex(key.c_str(), 1), tag};
        return true;
    }
    return false;
}

bool registerTextToolClass()
{
    // The size given here must be that of the struct repOf casts to.
    return de::registerClassOnBase(id::text_tool, id::tool, sizeof(TextToolRep), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
