// The arrow tool: the document's default manipulation tool. It selects objects and views, drags
// objects (through their relation, or through the relation of what they lie on), selections and
// views, opens editors on a double click, and takes the keys of the selection. It keeps nothing
// between events: a drag's state lives in a record it makes when the drag begins, which the
// document hands back with every drag event, and which it frees when the drag ends.
#include "tools/arrow-tool.h"

#include "document/document.h"
#include "events/event-target.h"
#include "de/de-message-proc.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-class-registration.h"
#include "de/de-streams.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace ui {

namespace {

// Handed to registerClassOnBase at the end of the file. process and processManipulatorInput
// forward to it whatever the tool does not handle itself, so it has to be set before the first
// such message arrives.
DEMessageProc baseProc = nullptr;

constexpr int kManipulationFlags = 1091;
constexpr int lockedBit = 64;
constexpr int probeBit = DE_STATE_LEFT_OUT;
constexpr int kProbePick = vertexPick;
constexpr int kTextPick = 20;
constexpr wchar_t kPluginLimitation[] = L"default_app_settings/plugin_limitation";
// Compared with speedX² + speedY², which spares a square root: a speed of (0.2, 0) gives 0.04 and
// counts as still, (0.3, 0) gives 0.09 and does not.
constexpr double kStillPointerSpeedSquared = 0.05;

// Destroys what the buffer's slots hold and nulls them, so a second call does nothing. The buffer
// must own those objects or hold nulls, hence callers start from a zeroed one.
void clearProbe(DEPickInfo& pick)
{
    for (sDEObject*& slot : pick.implicit) {
        if (slot)
            DEDestroyObject(slot);
        slot = nullptr;
    }
}

// Destroys the probe's objects along with the record and accepts null. input->state is not reset
// here, so the caller has to null it or the document would hand back a dangling pointer.
void freeRecord(ArrowToolManipulatorData* record)
{
    if (!record)
        return;
    clearProbe(record->pick);
    delete record;
}

// Null counts as no class at all, so results of boxObject or of a lookup can be passed without a
// test.
bool isA(sDEObject* object, int classId)
{
    return object && DEIsA(object, classId) > 0;
}

// Without an object the count is 0 and the pointer null, as clearing a set needs. With one, the
// info points at this function's own parameter, which lives just until the message returns.
int toDocumentSet(sDEObject* document, int messageId, int set, sDEObject* object = nullptr)
{
    DEDocumentSetInfo info{set, object ? 1 : 0, object ? &object : nullptr, nullptr};
    return DEProcessMessage(document, messageId, &info);
}

int documentSetSize(sDEObject* document, int set)
{
    DEDocumentSetInfo info{set, 0, nullptr, nullptr};
    return DEProcessMessage(document, id::get_document_set_size, &info);
}

// The target is one of the DE stream adapters; its stream is lent to the message, which writes the
// members of the set straight into the container behind the adapter.
template <class Stream>
void readDocumentSet(sDEObject* document, int set, Stream& to)
{
    sDEObjectStream stream = to.stream();
    DEDocumentSetInfo info{set, 0, nullptr, &stream};
    DEProcessMessage(document, id::get_document_set, &info);
}

std::list<sDEObject*> selectionOf(sDEObject* document)
{
    std::list<sDEObject*> selection;
    DEObjectStreamToList toSelection(selection);
    readDocumentSet(document, selectionSet, toSelection);
    return selection;
}

sDEObject* boxObject(const DEInputEvent& event)
{
    return event.viewBox ? event.viewBox->object : nullptr;
}

// A tool without a top owner counts as not limited. While the setting answers 1, click and
// doubleClick return 1 at once and change nothing.
bool pluginLimitation(sDEObject* tool)
{
    sDEObject* top = DEGetTopOwner(tool);
    return top && DEProcessMessage(top, id::check_settings_bool_value, const_cast<wchar_t*>(kPluginLimitation)) == 1;
}

// The mode belongs to the owner of the view, not to the view itself. If a link on the way there is
// null, nothing is sent. dragBegin may turn it on when no drag starts; dragStep and dragEnd turn
// it off.
void setHiliteFreePointsMode(DEProcessManipulatorInput* input, bool on)
{
    if (!input || !input->event || !input->event->viewBox || !input->event->viewBox->object)
        return;
    sDEObject* owner = DEGetOwner(input->event->viewBox->object);
    if (!owner)
        return;
    int mode = on ? 1 : 0;
    DEProcessMessage(owner, id::set_free_points_hilite_mode, &mode);
}

// A pick on a curve or surface may stand for an object made on the fly (a point on it). The probe
// makes it into buffer; the pick vector itself keeps nothing.
bool probe(DEProcessManipulatorInput* input, int index, DEPickInfo& buffer)
{
    // dragBegin passes the same buffer for one pick after another, so what the previous probe made
    // has to go before the slots are overwritten below.
    clearProbe(buffer);
    DEPickVector* pv = input->event->pickVector;
    DEPickInfo& entry = pv->entries[index];
    DECreateImplicitObjects request{pv, index, input->owner};
    DEProcessMessage(entry.objects[0], de::id::create_implicit_objects, &request);
    // Copying the entry after the message moves the new objects into the buffer. The loop then
    // nulls the entry's own slots, so the buffer is their one owner and clearProbe cannot destroy
    // something the pick vector still names.
    buffer = entry;
    for (sDEObject*& slot : entry.implicit) {
        if (slot) {
            DEScheduleUpdateActivity(slot);
            DESetObjectStateBits(slot, probeBit, probeBit);
        }
        slot = nullptr;
    }
    return buffer.implicit[0] != nullptr;
}

// What a pick stands for: the object the document made for it, or else what a probe makes.
sDEObject* candidateOf(DEProcessManipulatorInput* input, int index, DEPickInfo& buffer)
{
    DEPickInfo& entry = input->event->pickVector->entries[index];
    // An object already standing in the entry wins, and the buffer is left as it was. Callers can
    // thus tell a probed object by comparing it with buffer.implicit[0].
    if (entry.implicit[0])
        return entry.implicit[0];
    // Other kinds of pick give null when the document made nothing for them, and the callers'
    // loops then pass on to the next entry.
    if (entry.kind != kProbePick || !entry.objects[0])
        return nullptr;
    return probe(input, index, buffer) ? buffer.implicit[0] : nullptr;
}

// For a click or a pointer move a successful probe stands for the picked object, and what it made
// goes at once.
sDEObject* passingCandidate(DEProcessManipulatorInput* input, int index)
{
    DEPickInfo buffer{};
    sDEObject* candidate = candidateOf(input, index, buffer);
    // The swap must come before clearProbe, which destroys the probed object; otherwise a dangling
    // pointer would be returned. An object the document made itself does not match the empty
    // buffer and is returned as it is.
    if (candidate && candidate == buffer.implicit[0])
        candidate = input->event->pickVector->entries[index].objects[0];
    clearProbe(buffer);
    return candidate;
}

// n may exceed the room in entries, so the smaller number bounds the loops: n = 12 with nMax = 8
// gives 8. A missing vector or array gives 0, and the loops do not run.
int pickCount(const DEInputEvent& event)
{
    const DEPickVector* pv = event.pickVector;
    return pv && pv->entries ? std::min(pv->n, pv->nMax) : 0;
}

sDEObject* companion(sDEObject* tool, int memberId)
{
    return DEGetMemberByID(tool, memberId);
}

// The request is taken by value so that callers can write it in braces while the message still
// gets an address.
int openTextEditor(sDEObject* textTool, DEOpenTextEditor request)
{
    return DEProcessMessage(textTool, id::open_text_editor, &request);
}

// Sorts the click by where it fell: outside a view box, on a view without picks, in a text view,
// then on objects. Clicking the sole selected object again edits it; other plain clicks replace
// the selection.
int click(sDEObject* tool, DEProcessManipulatorInput* input)
{
    DEInputEvent& event = *input->event;
    if (pluginLimitation(tool))
        return 1;
    sDEObject* document = input->owner;
    if (!event.viewBox) {
        DEProcessMessage(document, id::activate_tool, nullptr);
        return 0;
    }
    sDEObject* box = boxObject(event);
    const bool shift = (event.modifiers & shiftModifier) != 0;
    // Without a pick vector the click means the view itself. Shift toggles it in the layout
    // selection, a plain click makes it the only member.
    if (isA(box, id::view) && !event.pickVector) {
        if (shift) {
            toDocumentSet(document, id::remove_or_insert_in_document_set, layoutSelectionSet, box);
        } else {
            toDocumentSet(document, id::clear_document_set, layoutSelectionSet);
            toDocumentSet(document, id::insert_in_document_set, layoutSelectionSet, box);
        }
        return 1;
    }
    // From here on the click concerns objects, so no view stays selected, even where the method
    // goes on to answer 0.
    toDocumentSet(document, id::clear_document_set, layoutSelectionSet);
    if (!event.pickVector)
        return 0;
    if (isA(box, id::tview)) {
        sDEObject* textTool = companion(tool, id::text_tool);
        if (!textTool)
            return 0;
        // The view's owner hears of the text tool before the editor opens. The same order is kept
        // for a text in the 3D view below.
        DEProcessMessage(DEGetOwner(box), id::notify_tool_activated, textTool);
        return openTextEditor(textTool, {box, -1, nullptr, 0, 0});
    }
    sDEObject* clicked = nullptr;
    // Stops at the first pick that is not a real. If there is none, clicked keeps the result for
    // the last entry, which may be a real or null.
    for (int i = 0; i < pickCount(event); ++i) {
        clicked = passingCandidate(input, i);
        if (clicked && !isA(clicked, de::id::real))
            break;
    }
    // Shift toggles the one object and leaves the rest of the selection alone; with nothing under
    // the pointer the selection stays unchanged.
    if (shift) {
        if (clicked)
            toDocumentSet(document, id::remove_or_insert_in_document_set, selectionSet, clicked);
        return 1;
    }
    const std::list<sDEObject*> selection = selectionOf(document);
    // The object was already the whole selection, so this click asks to edit it: a text in the 3D
    // view through the text editor, anything else through the document's label input.
    if (clicked && selection.size() == 1 && selection.front() == clicked) {
        if (isA(clicked, de::id::text) && isA(box, id::gview3)) {
            sDEObject* textTool = companion(tool, id::text_tool);
            if (!textTool)
                return 0;
            int field = -2;
            DEProcessMessage(clicked, de::id::engine_message_2045, &field);
            DEProcessMessage(DEGetOwner(box), id::notify_tool_activated, textTool);
            DELabelPositionInfo position{box, 0.0, 0.0};
            DEProcessMessage(clicked, de::id::engine_message_2046, &position);
            // Turns the label position into pixels from the view's centre, y upwards, and takes
            // the click's offset from it. With width 800, x = 3 and scale 0.5 the label is at 400
            // + 6 = 406, so localX 410 gives dx = 4. With height 600 and y = 2 it is at 300 - 4 =
            // 296, so localY 290 gives dy = 6.
            const int halfWidth = event.viewBox->width / 2;
            const int halfHeight = event.viewBox->height / 2;
            const auto dx = int(event.localX - std::trunc(halfWidth + position.x / event.scale));
            const auto dy = int(std::trunc(halfHeight - position.y / event.scale) - event.localY);
            return openTextEditor(textTool, {box, field, clicked, dx, dy});
        }
        // No key was pressed, so a made-up one goes along; key sends the real one through the same
        // message.
        DEKeyEvent key{-1, 0, nullptr};
        LabelInputEvent labelInput{clicked, &key};
        DEProcessMessage(document, id::process_label_input_event, &labelInput);
        return 1;
    }
    toDocumentSet(document, id::clear_document_set, selectionSet);
    if (clicked)
        toDocumentSet(document, id::insert_in_document_set, selectionSet, clicked);
    return 1;
}

// Takes the first palette found below the tool's top owner. One that is already shown is left
// alone and still answers 1; 0 means there is no palette.
int openCoordinatesPalette(sDEObject* tool)
{
    std::vector<sDEObject*> palettes;
    DEObjectStreamToVector toPalettes(palettes);
    sDEObjectStream stream = toPalettes.stream();
    if (sDEObject* top = DEGetTopOwner(tool))
        DEGetMembersMatchingClass(top, id::coordinates_palette, &stream);
    if (palettes.empty())
        return 0;
    if (DEProcessMessage(palettes.front(), id::is_window_shown, nullptr) == 0)
        DEProcessMessage(palettes.front(), id::show_window, nullptr);
    return 1;
}

// Asks for the coordinates merely to see whether the object answers 1. The values are dropped, but
// the message needs the room to write them.
bool hasAffineCoordinates(sDEObject* object)
{
    double xyz[3] = {0.0, 0.0, 0.0};
    return object && DEProcessMessage(object, geometry::get_affine_double_coordinates, xyz) == 1;
}

// An unreadable field gives an empty string, which matches neither of the type names doubleClick
// compares with.
std::wstring textTypeOf(sDEObject* text)
{
    std::wstring type;
    DEOutStreamToString toType(type);
    sDEOutStream out = toType.stream();
    DEGetTextField request{};
    request.name = L"type";
    request.out = &out;
    return DEProcessMessage(text, de::id::get_text_field, &request) == 1 ? type : L"";
}

// Tries the picks in order and stops at the first that leads to an editor. If none does and
// nothing but empty space was picked, the document is scaled to fit instead.
int doubleClick(sDEObject* tool, DEProcessManipulatorInput* input)
{
    DEInputEvent& event = *input->event;
    if (pluginLimitation(tool))
        return 1;
    if (!event.viewBox || !isA(boxObject(event), id::view) || !event.pickVector)
        return 0;
    const int count = pickCount(event);
    for (int i = 0; i < count; ++i) {
        const DEPickInfo& entry = event.pickVector->entries[i];
        if (entry.kind != kTextPick) {
            if (entry.objects[0] && hasAffineCoordinates(entry.objects[0]))
                return openCoordinatesPalette(tool);
            continue;
        }
        // Goes from the text to its controlling relation and on to an attribute value of that
        // relation. A gap at either step leaves value null, and the next pick is tried.
        sDEObject* text = entry.objects[0];
        sDEObject* relation = isA(text, de::id::text) ? DEGetControllingRelation(text) : nullptr;
        sDEObject* value =
            relation ? DELookupAttributeElement(relation, de::id::engine_attribute_2078, 0, 1, 0) : nullptr;
        if (!value)
            continue;
        if (isA(value, de::id::real)) {
            // A real is edited as an expression just when an expression evaluation controls it;
            // other reals are passed over.
            if (!isA(DEGetControllingRelation(value), de::id::expression_evaluation))
                continue;
            sDEObject* expressionTool = companion(tool, id::expression_tool);
            if (!expressionTool)
                return 0;
            // The tool is activated first and then given the value to edit.
            DEProcessMessage(DEGetOwner(value), id::activate_tool, expressionTool);
            DEProcessMessage(expressionTool, id::set_edit_expression, value);
            return 1;
        }
        const std::wstring type = textTypeOf(text);
        if (hasAffineCoordinates(value) && (type == L"point3_coords" || type == L"vector3_coords"))
            return openCoordinatesPalette(tool);
    }
    // An object that no editor took must not trigger scaling: one entry of a kind other than 0 or
    // emptySpacePick ends with 0. An empty vector passes this test.
    for (int i = 0; i < count; ++i)
        if (int kind = event.pickVector->entries[i].kind; kind != 0 && kind != emptySpacePick)
            return 0;
    const bool option = (event.modifiers & optionModifier) != 0;
    sDEObject* menu = memberNamed(tool, option ? L"document_scale_fit_page_menu" : L"document_scale_fit_view_menu");
    sDEObject* top = DEGetTopOwner(tool);
    if (!menu || !top)
        return 0;
    // Runs the command by announcing its menu item as activated, so the scaling itself stays with
    // whoever handles the menu.
    DEMenuActivated activated{menu, nullptr};
    DEProcessMessage(top, id::notify_menu_activated, &activated);
    return 1;
}

// Previews what a click or drag would do here, through the cursor, the hovered object and the
// tooltip. It changes no selection, and passingCandidate removes what it probes.
int pointerMove(DEProcessManipulatorInput* input)
{
    DEInputEvent& event = *input->event;
    sDEObject* box = boxObject(event);
    // dragBegin drags a selected view whatever was picked inside it, so the move cursor takes
    // precedence over the picks.
    if (isA(box, id::view) && DEGetObjectStateBits(box, selectedBit)) {
        event.cursor = DE_CURSOR_SIZE_ALL;
        return 1;
    }
    const int hoverKey = DEGetStringIndex(L"arrow_hover_manipulation_string", 0);
    if (!event.pickVector) {
        if (isA(box, id::view)) {
            input->object = box;
            input->tooltipKey = hoverKey;
        }
        return 1;
    }
    for (int i = 0; i < pickCount(event); ++i) {
        sDEObject* candidate = passingCandidate(input, i);
        if (!candidate || isA(candidate, de::id::real))
            continue;
        // Here the entry's second implicit object is reported in place of the candidate, and no
        // tooltip key is set.
        if (isA(candidate, de::id::engine_class_2161)) {
            event.cursor = DE_CURSOR_IBEAM;
            input->object = event.pickVector->entries[i].implicit[1];
            return 1;
        }
        event.cursor = DE_CURSOR_POINTING_HAND;
        // A click on this text would open the editor if it is the whole selection, as click
        // decides, so the text cursor announces that.
        if (isA(candidate, de::id::text) && isA(box, id::gview3) && documentSetSize(input->owner, selectionSet) == 1) {
            std::set<sDEObject*> selection;
            DEObjectStreamToSet toSelection(selection);
            readDocumentSet(input->owner, selectionSet, toSelection);
            if (selection.contains(candidate))
                event.cursor = DE_CURSOR_IBEAM;
        }
        input->object = candidate;
        input->tooltipKey = hoverKey;
        return 1;
    }
    if (isA(box, id::tview)) {
        event.cursor = DE_CURSOR_IBEAM;
        input->object = box;
    }
    return 0;
}

// Owns a DE set for one scope. Copying is barred because two owners would destroy the same set.
// Creation may leave set null, so users test it before use.
struct ObjectSet {
    sDEObjectSet* set = DECreateObjectSet();
    ObjectSet() = default;
    ObjectSet(const ObjectSet&) = delete;
    ObjectSet& operator=(const ObjectSet&) = delete;
    ~ObjectSet()
    {
        if (set)
            DEDestroyObjectSet(set);
    }
};

// One locked member is enough to bar the set from moving as a body.
bool anyLocked(sDEObjectSet* set)
{
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetObjectsInSet(set, &stream);
    return std::ranges::any_of(members, [](sDEObject* o) { return DEGetObjectStateBits(o, lockedBit) != 0; });
}

// A drag of the candidate through its relation, or through the relation of what it lies on when
// its own relation takes no drags. Answers whether the relation took the drag.
bool dragThroughRelation(DEProcessManipulatorInput* input, sDEObject* candidate, ArrowToolManipulatorData* record)
{
    sDEObject* relation = DEGetControllingRelation(candidate);
    if (!relation)
        return false;
    sDEObject* dragged = candidate;
    // Flags of 0 mean the relation takes no drags, so the search steps to the relation of its
    // support, again and again if need be. A point on a curve stays the dragged object while the
    // curve's relation handles it; an object other than a point gives way to its support.
    while (DEProcessMessage(relation, de::id::get_manipulation_flags, nullptr) == 0) {
        DEGetSupport request{input->event, nullptr};
        if (DEProcessMessage(relation, de::id::get_support, &request) == 0 || !request.support)
            return false;
        sDEObject* supportRelation = DEGetControllingRelation(request.support);
        if (!supportRelation)
            return false;
        relation = supportRelation;
        // A point stays the dragged object while the relation of its support takes the drag.
        if (!isA(dragged, geometry::point3))
            dragged = request.support;
    }
    // The relation starts with an empty state so that it can store its own there. If it refuses,
    // the record is put back and the caller can try another way.
    input->state = nullptr;
    if (DEProcessMessage(relation, de::id::process_manipulator_input, input) <= 0) {
        input->state = record;
        return false;
    }
    record->draggedObject = dragged;
    record->handler = relation;
    // The relation's state is kept inside the record, and the record takes its place in
    // input->state, because that is what the document returns with the next drag event.
    record->handlerState = input->state;
    input->state = record;
    input->object = dragged;
    input->event->cursor = DE_CURSOR_DRAG;
    return true;
}

// Answers 1 with the record in input->state once a drag has begun. After the record is made, the
// other exits free it, null the state and answer 0.
int dragBegin(DEProcessManipulatorInput* input)
{
    DEInputEvent& event = *input->event;
    sDEObject* box = boxObject(event);
    if (!box)
        return 0;
    // The braces zero the record, so its pick slots are null and clearProbe can run on it from the
    // start. The nothrow form yields null on failure, which the next test catches.
    auto* record = new (std::nothrow) ArrowToolManipulatorData{};
    if (UI_FAILS(record != nullptr, "md!=0"))
        return 0;
    sDEObject* document = input->owner;
    // The view itself is dragged if nothing was picked or if it is already selected. It becomes
    // the only member of the layout selection and handles its own drag; its answer to the first
    // event is not looked at.
    if (isA(box, id::view) && (!event.pickVector || DEGetObjectStateBits(box, selectedBit))) {
        toDocumentSet(document, id::clear_document_set, layoutSelectionSet);
        toDocumentSet(document, id::insert_in_document_set, layoutSelectionSet, box);
        input->state = nullptr;
        DEProcessMessage(box, de::id::process_manipulator_input, input);
        record->draggedObject = box;
        record->handler = box;
        record->handlerState = input->state;
        input->state = record;
        event.cursor = DE_CURSOR_SIZE_ALL;
        return 1;
    }
    toDocumentSet(document, id::clear_document_set, layoutSelectionSet);
    if (!event.pickVector || isA(box, id::gnetview3)) {
        freeRecord(record);
        input->state = nullptr;
        return 0;
    }
    ObjectSet selection;
    // Filled just for two or more selected objects. With one or none the set stays empty, the
    // membership test below fails, and the object is dragged by itself.
    if (documentSetSize(document, selectionSet) > 1 && selection.set) {
        DEObjectStreamToDESet toSelection(*selection.set);
        readDocumentSet(document, selectionSet, toSelection);
    }
    bool first = true;
    for (int i = 0; i < pickCount(event); ++i) {
        // The probe goes into the record, not into a temporary buffer, because the object it makes
        // may be the one dragged and must last until dragEnd.
        sDEObject* candidate = candidateOf(input, i, record->pick);
        if (!candidate || isA(candidate, de::id::real))
            continue;
        // A locked object ends the attempt; the picks after it are not tried.
        if (DEGetObjectStateBits(candidate, lockedBit)) {
            freeRecord(record);
            input->state = nullptr;
            return 0;
        }
        // Three ways are tried in turn: the whole selection as one body, the candidate through its
        // relation, and last the candidate alone as a body.
        if (selection.set && DEIsObjectInSet(selection.set, candidate) > 0 && !anyLocked(selection.set)
            && beginMoveSelection(selection.set, candidate, &record->move, input, true, true)) {
            record->selectionMove = true;
            input->state = record;
            event.cursor = DE_CURSOR_DRAG;
            return 1;
        }
        if (dragThroughRelation(input, candidate, record))
            return 1;
        // Moving a single object as a body is offered to the first usable candidate alone. Reals
        // and empty picks are skipped earlier and do not use up that turn.
        if (!first)
            continue;
        ObjectSet single;
        if (single.set)
            DEInsertObjectInSet(single.set, candidate);
        if (single.set && beginMoveSelection(single.set, candidate, &record->move, input, true, true)) {
            record->singleObject = candidate;
            input->state = record;
            input->object = candidate;
            event.cursor = DE_CURSOR_DRAG;
            return 1;
        }
        first = false;
    }
    freeRecord(record);
    input->state = nullptr;
    const double speed = event.speedX * event.speedX + event.speedY * event.speedY;
    // No drag began. The free points light up when the press was in a 3D view, hit at most one
    // pick and the pointer was nearly still; otherwise the mode is turned off.
    setHiliteFreePointsMode(input, isA(box, id::gview3) && pickCount(event) <= 1 && speed < kStillPointerSpeedSquared);
    return 0;
}

// A text dragged out of the 3D view leaves as its id on a clipboard object, which the toolkit
// drags away and destroys.
bool dragTextAway(DEProcessManipulatorInput* input, ArrowToolManipulatorData* record)
{
    DEInputEvent& event = *input->event;
    sDEObject* box = boxObject(event);
    // While the event still carries a pick ray the text has not left, and dragStep goes on with
    // the ordinary drag.
    if (!isA(box, id::gview3) || !isA(record->draggedObject, de::id::text)
        || (event.pickVector && event.pickVector->hasRay))
        return false;
    sDEObject* clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    if (!clipboard)
        return false;
    // The id travels as decimal text, 37 as "37". The data points into this local string, so the
    // pointer holds only until the function returns.
    std::string digits = std::to_string(DEGetID(record->draggedObject));
    DEClipboardData data{DE_CLIPBOARD_OBJECT_ID, digits.data()};
    DEProcessMessage(clipboard, id::set_clipboard_data, &data);
    event.dragData = clipboard;
    event.dragSource = box;
    return true;
}

int dragStep(DEProcessManipulatorInput* input)
{
    setHiliteFreePointsMode(input, false);
    auto* record = static_cast<ArrowToolManipulatorData*>(input->state);
    if (!record)
        return 0;
    DEInputEvent& event = *input->event;
    // Moves as a body have no handler. Their set is rebuilt at every step, from the single object
    // or from the document's selection, since the record keeps no set.
    if (record->selectionMove || record->singleObject) {
        ObjectSet moved;
        if (moved.set) {
            if (record->singleObject) {
                DEInsertObjectInSet(moved.set, record->singleObject);
            } else {
                DEObjectStreamToDESet toMoved(*moved.set);
                readDocumentSet(input->owner, selectionSet, toMoved);
            }
            // The answer is not used: a step that moves nothing still answers 1 and leaves the
            // drag running.
            moveSelection(moved.set, &record->move, input);
        }
        if (record->singleObject)
            input->object = record->singleObject;
        event.cursor = DE_CURSOR_DRAG;
        input->state = record;
        return 1;
    }
    if (!record->handler)
        return -1;
    if (dragTextAway(input, record))
        return 1;
    // The handler sees just its own state, and the record is put back afterwards for the next
    // event. A different pointer stored by the handler during a step is not kept; the one from the
    // begin is sent each time.
    input->state = record->handlerState;
    const int answer = DEProcessMessage(record->handler, de::id::process_manipulator_input, input);
    input->state = record;
    input->object = record->draggedObject;
    event.cursor = isA(record->draggedObject, id::view) ? DE_CURSOR_SIZE_ALL : DE_CURSOR_DRAG;
    return answer;
}

int dragEnd(DEProcessManipulatorInput* input)
{
    setHiliteFreePointsMode(input, false);
    auto* record = static_cast<ArrowToolManipulatorData*>(input->state);
    if (!record)
        return 0;
    if (record->selectionMove || record->singleObject) {
        // The move's state lies inside the record, so the move must be ended before the record is
        // freed.
        endMoveSelection(&record->move, input);
        freeRecord(record);
        input->state = nullptr;
        input->event->cursor = DE_CURSOR_ARROW;
        return 4;
    }
    if (!record->handler)
        return -1;
    // The handler gets its last event with its own state while the probed objects still exist;
    // freeing the record first would destroy an object it may be dragging.
    input->state = record->handlerState;
    DEProcessMessage(record->handler, de::id::process_manipulator_input, input);
    freeRecord(record);
    input->event->cursor = DE_CURSOR_POINTING_HAND;
    input->state = nullptr;
    return 4;
}

// A single selected object gets the key first, as a precision change or as label input. Keys it
// does not take, and those pressed with several or no objects selected, go on to the switch.
int key(DEProcessManipulatorInput* input)
{
    DEInputEvent& event = *input->event;
    sDEObject* document = input->owner;
    const std::list<sDEObject*> selection = selectionOf(document);
    if (selection.size() == 1) {
        if (event.key.type == textKey && (event.key.unicode == L'+' || event.key.unicode == L'-')) {
            int precision = -1;
            // If the document cannot tell the precision, the + or - is not lost but goes on to the
            // label input below.
            if (DEProcessMessage(document, id::get_selection_numerical_precision, &precision) == 1) {
                const bool up = event.key.unicode == L'+';
                // Keeps the precision within 0 to 10: + works from 0 to 9 and - from 1 to 10. At 9
                // a + gives 10; another + answers 1 and changes nothing, while a successful change
                // answers 2.
                if (up ? precision < 0 || precision > 9 : precision < 1 || precision > 10)
                    return 1;
                precision += up ? 1 : -1;
                return DEProcessMessage(document, id::set_selection_numerical_precision, &precision) == 1 ? 2 : 1;
            }
        }
        LabelInputEvent labelInput{selection.front(), &event.key};
        if (DEProcessMessage(document, id::process_label_input_event, &labelInput) == 1)
            return 2;
    }
    switch (event.key.type) {
    case backspaceKey:
    case deleteKey:
        // Deletion goes through the document's own menu item, the same way as choosing it; without
        // that item the key does nothing.
        if (sDEObject* menu = memberNamed(document, L"edit_delete_menu")) {
            DEMenuActivated activated{menu, nullptr};
            DEProcessMessage(document, id::notify_menu_activated, &activated);
        }
        return 0;
    case escapeKey:
        // Escape empties both selections, objects and views.
        toDocumentSet(document, id::clear_document_set, selectionSet);
        toDocumentSet(document, id::clear_document_set, layoutSelectionSet);
        return 0;
    default:
        return 0;
    }
}

int processManipulatorInput(sDEObject* tool, void* data)
{
    auto* input = static_cast<DEProcessManipulatorInput*>(data);
    if (UI_FAILS(input != nullptr, "pmi != 0"))
        return -1;
    // Without an event there is no kind to switch on, so the base class gets the message, as it
    // does for kinds not listed below.
    if (!input->event)
        return baseProc(tool, de::id::process_manipulator_input, data);
    switch (input->event->kind) {
    case clickEvent:
        return click(tool, input);
    case doubleClickEvent:
        return doubleClick(tool, input);
    case pointerMoveEvent:
        return pointerMove(input);
    case dragBeginEvent:
        return dragBegin(input);
    case dragStepEvent:
        return dragStep(input);
    case dragEndEvent:
        return dragEnd(input);
    case keyEvent:
        return key(input);
    default:
        return baseProc(tool, de::id::process_manipulator_input, data);
    }
}

// Answers two messages itself, the flags and the manipulator input, and leaves the others to the
// base class.
int process(sDEObject* tool, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_manipulation_flags:
        return kManipulationFlags;
    case de::id::process_manipulator_input:
        return processManipulatorInput(tool, data);
    default:
        return baseProc(tool, messageId, data);
    }
}

} // namespace

// Passes process as a template argument, so the registered procedure is bound to it at compile
// time, and returns the registration's own answer.
bool registerArrowToolClass()
{
    return de::registerClassOnBase(id::arrow_tool, id::tool, 0, de::messageProc<process>, baseProc, UI_SOURCE, __LINE__);
}

} // namespace ui
