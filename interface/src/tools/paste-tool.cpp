// The paste tool: after construction objects were pasted, the new selection follows the pointer
// until a click, the end of a drag or Return places it; Escape, or leaving the tool while it
// moves, takes the paste back by restoring the document's last recorded state. The moved objects
// follow the pick ray only: the tool hands the move an event whose pick vector has no picks, so
// that nothing snaps onto the objects under the pointer.
#include "document/document.h"
#include "events/event-target.h"
#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "tools/selection-moves.h"

#include "de/de-class-registration.h"
#include "de/de-streams.h"

#include <new>
#include <vector>

namespace ui {

namespace {

DEMessageProc baseProc = nullptr;

// All the flag bits: the tool takes every kind of event.
constexpr int kManipulationFlags = 16383;

// move is owned by the rep and is non-null only while a move is under way. document is kept for
// the deactivation message, which brings no input to take it from.
struct PasteToolRep {
    SelectionMoveManipulatorData* move;
    sDEObject* document;
};

PasteToolRep* repOf(sDEObject* tool)
{
    return static_cast<PasteToolRep*>(DEGetRep(tool, id::paste_tool));
}

// Needs a non-null rep.move. The move is ended before it is deleted, since endMoveSelection still
// works on it.
void endMove(PasteToolRep& rep, DEProcessManipulatorInput* input)
{
    endMoveSelection(rep.move, input);
    delete rep.move;
    rep.move = nullptr;
}

// Gives -1 on failure, 0 for an event it ignores, 1 while the move goes on or after Escape, and 2
// once the paste is placed.
int processManipulatorInput(PasteToolRep& rep, DEProcessManipulatorInput* input)
{
    DEInputEvent* callerEvent = input->event;
    if (!callerEvent)
        return 0;
    bool cancel = false;
    // The kind and pick vector are changed below on this copy, so the caller's event stays as it
    // was.
    DEInputEvent event = *callerEvent;
    if (event.kind == keyEvent) {
        if (event.key.type != returnKey && event.key.type != escapeKey)
            return 0;
        // Return and Escape both end the move as a drag end would; only this flag tells them apart
        // later.
        cancel = event.key.type == escapeKey;
        event.kind = dragEndEvent;
    }
    sDEObject* document = input->owner;
    OwnedObjectSet selection = newObjectSet();
    if (!selection)
        return -1;
    DEObjectStreamToDESet toSelection(*selection);
    sDEObjectStream stream = toSelection.stream();
    DEDocumentSetInfo read{selectionSet, 0, nullptr, &stream};
    DEProcessMessage(document, id::get_document_set, &read);
    DEPickVector rayOnly{};
    if (event.pickVector) {
        // Keeps the ray but drops the entries. As rayOnly and event are locals, input->event must
        // be set back to callerEvent on each way out from here on.
        rayOnly = *event.pickVector;
        rayOnly.n = 0;
        rayOnly.entries = nullptr;
        event.pickVector = &rayOnly;
    }
    input->event = &event;
    DEDocumentSetInfo size{selectionSet, 0, nullptr, nullptr};
    // With nothing selected there is nothing to move, so whatever the event was, it ends the
    // tool's work.
    if (DEProcessMessage(document, id::get_document_set_size, &size) < 1)
        event.kind = dragEndEvent;
    bool goesOn = false;
    bool ended = false;
    if (event.kind == pointerMoveEvent || event.kind == dragBeginEvent || event.kind == dragStepEvent) {
        if (!event.pickVector || !event.pickVector->hasRay) {
            input->event = callerEvent;
            return 0;
        }
        // The first motion starts the move, whatever its kind, and later ones continue it: three
        // pointer moves arrive as begin, step, step.
        if (!rep.move) {
            rep.move = new (std::nothrow) SelectionMoveManipulatorData{};
            if (UI_FAILS(rep.move != nullptr, "md!=0")) {
                input->event = callerEvent;
                return -1;
            }
            event.kind = dragBeginEvent;
            goesOn = beginMoveSelection(selection.get(), nullptr, rep.move, input, false, false);
        } else {
            event.kind = dragStepEvent;
            goesOn = moveSelection(selection.get(), rep.move, input);
        }
    } else if (rep.move) {
        // Clicks and other remaining kinds are handed on as a drag end too.
        event.kind = dragEndEvent;
        endMoveSelection(rep.move, input);
        ended = true;
    } else {
        // No motion came before, for example a click straight after pasting: the objects stay
        // where they were pasted.
        ended = true;
    }
    input->event = callerEvent;
    input->state = nullptr;
    rep.document = document;
    if (!goesOn) {
        // A move that stops without its end event still takes its handle away.
        if (rep.move && !ended)
            endMoveSelection(rep.move, nullptr);
        // The move must be gone before activate_tool: a notify_tool_deactivated that found it
        // still set would restore the last state and so undo the paste.
        delete rep.move;
        rep.move = nullptr;
        DEProcessMessage(document, id::activate_tool, nullptr);
        // The objects come from the set read at the start of this call, so they can be selected
        // again after the tool change.
        std::vector<sDEObject*> objects;
        for (sDEObject* object : objectsIn(selection.get()))
            objects.push_back(object);
        if (!objects.empty()) {
            DEDocumentSetInfo select{selectionSet, int(objects.size()), objects.data(), nullptr};
            DEProcessMessage(document, id::insert_in_document_set, &select);
        }
    }
    // Restoring comes last, after the move is closed and its data freed.
    if (cancel) {
        DEProcessMessage(document, id::recover_last_document_state, nullptr);
        return 1;
    }
    // goesOn is true only after a begin or step that succeeded, so 1 here means that the move is
    // still running.
    return ended || !goesOn ? 2 : 1;
}

int process(sDEObject* tool, int messageId, void* data)
{
    PasteToolRep* rep = repOf(tool);
    switch (messageId) {
    case de::id::create_rep:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        *rep = PasteToolRep{};
        DESetObjectStateBits(tool, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
        return baseProc(tool, messageId, data);
    case de::id::destroy_rep:
        // Only the memory is freed here; the move is not ended and the document is not restored.
        if (rep && rep->move) {
            delete rep->move;
            rep->move = nullptr;
        }
        return baseProc(tool, messageId, data);
    case de::id::process_manipulator_input: {
        auto* input = static_cast<DEProcessManipulatorInput*>(data);
        if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(input != nullptr, "pmi != 0"))
            return -1;
        return processManipulatorInput(*rep, input);
    }
    case de::id::get_manipulation_flags:
        return kManipulationFlags;
    case id::get_tool_help: {
        // Help comes from the arrow tool of the top owner, or from the base class if there is
        // none.
        sDEObject* top = DEGetTopOwner(tool);
        sDEObject* arrow = top ? DEGetMemberByID(top, id::arrow_tool) : nullptr;
        return arrow ? DEProcessMessage(arrow, messageId, data) : baseProc(tool, messageId, data);
    }
    case id::notify_tool_deactivated:
        // A move still open means the paste was never placed, so it is taken back. After a normal
        // placing move is null and only the base class acts.
        if (rep && rep->move) {
            endMove(*rep, nullptr);
            if (rep->document)
                DEProcessMessage(rep->document, id::recover_last_document_state, nullptr);
        }
        return baseProc(tool, messageId, data);
    default:
        return baseProc(tool, messageId, data);
    }
}

} // namespace

bool registerPasteToolClass()
{
    return de::registerClassOnBase(id::paste_tool, id::tool, sizeof(PasteToolRep), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
