/*
 * Answers the messages sent to a document object. documentMessageProc receives them, dispatch
 * finds the Document held in the object's rep, and Document::process looks the message id up in a
 * sorted table of handlers; an id without a route goes to the base class. Handlers read or change
 * the fields of the Document, pass the message on to the window, the active tool or the owner, or
 * unpack its data for another method. The Document lives from create_rep to destroy_rep, and the
 * class has to be registered first, because registration supplies the base procedure.
 */
#include "document/document.h"

#include "clipboard/clipboard-copies.h"
#include "de/de-message-proc.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/number-text.h"
#include "helpers/tree-elements.h"
#include "helpers/version.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "rendering/gl-context-data.h"
#include "rendering/gl-render-node.h"

#include "de/de-class-registration.h"
#include "de/de-sorted-table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ui {

namespace {

// Null until registerDocumentClass hands it to the registration; toBase calls through it.
DEMessageProc baseProc = nullptr;

// What the engine stores for a document object. It holds just a pointer, so the Document itself is
// an ordinary C++ object with its own constructor and destructor, made and deleted by dispatch.
struct DocumentRep {
    Document* document;
};

// The animation states as the document file names them; any other state is written as stopped.
constexpr const wchar_t* kAnimationStateNames[] = {L"stopped", L"starting", L"running"};

const wchar_t* animationStateName(int state)
{
    // States 0 to 2 index the names; -1 or 3 fails the test and gives "stopped".
    return state >= 0 && state < int(std::size(kAnimationStateNames)) ? kAnimationStateNames[state]
                                                                     : kAnimationStateNames[0];
}

// Starting and running both load as starting: a loaded animation starts afresh.
int animationStateOfText(const wchar_t* text)
{
    // The index of the matching name decides: "running" matches at 2 and gives 1, so a state saved
    // as 2 comes back as 1.
    for (int state = 0; state < int(std::size(kAnimationStateNames)); ++state)
        if (DEParseWord(text, nullptr, kAnimationStateNames[state]) > 0)
            return state == 0 ? 0 : 1;
    // Text that matches no name loads as stopped.
    return 0;
}

// Brings a message to the Document behind the object, and ties the Document's lifetime to the
// messages that create and destroy the rep.
int dispatch(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<DocumentRep*>(DEGetRep(object, id::document));
    if (UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // The Document is made before the lookup below, so create_rep itself also runs through
    // process. It has no route there and so reaches the base class.
    if (messageId == de::id::create_rep)
        rep->document = new Document(object);
    Document* document = rep->document;
    if (UI_FAILS(document != nullptr, "doc != 0"))
        return -1;
    if (messageId != de::id::destroy_rep)
        return document->process(messageId, data);
    // Takes ownership for the last message. The pointer in the rep still stands while process
    // runs, so messages that arrive during the teardown are still answered by this Document.
    std::unique_ptr<Document> dying(document);
    // Locals are destroyed in reverse order: this one clears the pointer first, then the
    // unique_ptr deletes the Document. A message sent to the object from the destructor therefore
    // finds null and gets -1 instead of reaching a half-destroyed Document. The result of process
    // is computed before either step.
    struct ClearRep {
        DocumentRep* rep;
        ~ClearRep() { rep->document = nullptr; }
    } clearRep{rep};
    return dying->process(messageId, data);
}

// A message without an object is addressed to the class (the release of the contexts' data) and
// is answered before the barrier.
int documentMessageProc(sDEObject* object, int messageId, void* data)
{
    // With no object there is no rep to look in, so such a message must not get as far as
    // dispatch. Those other than the release of context data are answered 0.
    if (!object) {
        if (messageId != id::glrelease_context_data)
            return 0;
        de::releaseGLContextData();
        return 1;
    }
    return de::messageProc<dispatch>(object, messageId, data);
}

} // namespace

// The messages the document answers itself, ordered by id.
struct Document::Routes {
    // One handler may serve several ids and tells them apart by the id it is given. The number in
    // the toWindow entries is the answer when the document has no window.
    static constexpr Route table[] = {
        {de::id::member_added, &Document::memberAdded},
        {de::id::member_removed, &Document::memberRemoved},
        {de::id::set_owner, &Document::setOwner},
        {de::id::parse_element, &Document::parseElement},
        {de::id::query_attribute_arity, &Document::queryAttributeArity},
        {de::id::query_accept_member, &Document::queryAcceptMember},
        {de::id::serialize_elements, &Document::serializeElements},
        {de::id::get_variable_name, &Document::getVariableName},
        {de::id::engine_message_2038, &Document::selectionAttributesMessage},
        {de::id::animation_step, &Document::animationMessage},
        {de::id::auto_rotation_step, &Document::animationMessage},
        {de::id::process_manipulator_input, &Document::processManipulatorInput},
        {de::id::get_manipulation_flags, &Document::getManipulationFlags},
        {de::id::engine_message_2136, &Document::selectionAttributesMessage},
        {de::id::query_can_animate, &Document::animationMessage},
        {geometry::query_set_affine_double_coordinates_values, &Document::editionCoordinatesMessage},
        {id::activate_document, &Document::toWindowWithoutData<0>},
        {id::activate_tool, &Document::toolsAndWindowMessage},
        {id::clear_document_set, &Document::clearDocumentSetMessage},
        {id::clear_document_stack, &Document::undoRedoMessage},
        {id::copy_to_clipboard, &Document::copyToClipboard},
        {id::detect_existing_double, &Document::detectExistingDouble},
        {id::get_active_tool, &Document::getActiveTool},
        {id::get_active_view, &Document::getActiveViewMessage},
        {id::get_child_window_creation_data, &Document::toWindow<0>},
        {id::get_document_animation_data, &Document::animationMessage},
        {id::get_document_replay_construction_info, &Document::replayMessage},
        {id::get_document_set, &Document::getDocumentSet},
        {id::get_document_set_size, &Document::getDocumentSetSize},
        {id::get_document_stack_size, &Document::undoRedoMessage},
        {id::get_document_values, &Document::getDocumentValues},
        {id::get_document_workspace_layout, &Document::getDocumentWorkspaceLayout},
        {id::get_edition_coordinates, &Document::editionCoordinatesMessage},
        {id::get_expression_window, &Document::getExpressionWindow},
        {id::get_free_points_hilite_mode, &Document::getFreePointsHiliteMode},
        {id::get_menu_value, &Document::getMenuValueMessage},
        {id::get_object_layout_in_window, &Document::toWindow<-1>},
        {id::get_screen_coordinates, &Document::toWindow<0>},
        {id::get_screen_window, &Document::toWindow<-1>},
        {id::get_selection_animation_data, &Document::animationMessage},
        {id::get_selection_numerical_precision, &Document::selectionAttributesMessage},
        {id::get_target_net, &Document::getTargetNetMessage},
        {id::get_tool_help, &Document::getToolHelp},
        {id::get_toolbars_info, &Document::toolsAndWindowMessage},
        {id::get_window_info, &Document::toWindow<0>},
        {id::glrender_document_workspace, &Document::glrenderDocumentWorkspace},
        {id::hilite_free_points, &Document::highlightMessage},
        {id::insert_in_document_set, &Document::insertInDocumentSetMessage},
        {id::is_document_dirty, &Document::isDocumentDirty},
        {id::link_coordinates_window, &Document::editionCoordinatesMessage},
        {id::load_window_info, &Document::toolsAndWindowMessage},
        {id::map_picked_coord_in_window, &Document::toWindow<-1>},
        {id::mark_document_recovery_state, &Document::markDocumentRecoveryState},
        {id::notify_document_activated, &Document::toolsAndWindowMessage},
        {id::notify_document_deactivated, &Document::toolsAndWindowMessage},
        {id::notify_language_changed, &Document::toolsAndWindowMessage},
        {id::notify_menu_activated, &Document::notifyMenu},
        {id::notify_menu_dehighlighted, &Document::notifyMenu},
        {id::notify_menu_highlighted, &Document::notifyMenu},
        {id::notify_selection_changed, &Document::notifySelectionChanged},
        {id::notify_tool_activated, &Document::toolsAndWindowMessage},
        {id::notify_tool_highlighted, &Document::toolsAndWindowMessage},
        {id::operate_document_stack, &Document::undoRedoMessage},
        {id::popup_context_menu, &Document::popupContextMenu},
        // The window sends it only while it exists; without one there is nothing to draw into.
        {id::print_to_bitmap, &Document::toWindow<0>},
        {id::process_input_event, &Document::processInputEventMessage},
        {id::process_label_input_event, &Document::processLabelInputEventMessage},
        {id::queue_document_tasks, &Document::queueDocumentTasks},
        {id::recover_last_document_state, &Document::recoverLastDocumentState},
        {id::refresh_window, &Document::toWindowWithoutData<0>},
        {id::reload_document_toolbar, &Document::toolsAndWindowMessage},
        {id::remove_or_insert_in_document_set, &Document::removeOrInsertInDocumentSet},
        {id::replay_construction_enter, &Document::replayMessage},
        {id::replay_construction_process_action, &Document::replayMessage},
        {id::replay_construction_quit, &Document::replayMessage},
        {id::replay_construction_rendering_object_filter, &Document::replayMessage},
        {id::replay_construction_truncate_from_index, &Document::replayMessage},
        {id::request_mouse_move_event, &Document::requestMouseMoveEvent},
        {id::reset_document_state, &Document::toolsAndWindowMessage},
        {id::save_window_info, &Document::toolsAndWindowMessage},
        {id::scroll_to_layout_object, &Document::toWindow<0>},
        {id::set_document_animation_data, &Document::animationMessage},
        {id::set_document_dirty, &Document::setDocumentDirty},
        {id::set_document_toolbar, &Document::toolsAndWindowMessage},
        {id::set_document_values, &Document::setDocumentValues},
        {id::set_edition_coordinates, &Document::editionCoordinatesMessage},
        {id::set_free_points_hilite_mode, &Document::highlightMessage},
        {id::set_selection_animation_data, &Document::animationMessage},
        {id::set_selection_numerical_precision, &Document::selectionAttributesMessage},
        {id::set_view_attributes, &Document::setViewAttributes},
        {id::set_window_info, &Document::toWindow<0>},
        {id::set_window_title, &Document::toolsAndWindowMessage},
        {id::set_window_toolbar, &Document::setWindowToolbar},
        {id::show_window, &Document::toWindow<0>},
        {id::update_workspace_layout, &Document::toolsAndWindowMessage},
    };

    // The lookup relies on this order. It is the order of the id values, not of the names, and
    // being strict it also rules out two routes for one id. A new route in the wrong place stops
    // the build here.
    static_assert(de::isStrictlyAscending(table, &Route::messageId), "the document's routes are out of order");
};

Document::Document(sDEObject* document)
    : mDocument(document)
{
}

// Runs when dispatch lets go of the Document, after destroy_rep has been processed. The body still
// has the fields intact; their own destructors follow it.
Document::~Document()
{
    replayConstruction_reset();
    clearUndoRedoData();
}

// Handlers that send a message to mDocument come back through here, so calls can nest: setDirty,
// for example, sends set_window_title while set_document_dirty is still being handled.
int Document::process(int messageId, void* data)
{
    const Route* route = de::findInSortedTable(Routes::table, messageId, &Route::messageId);
    return route ? (this->*route->handler)(messageId, data) : toBase(messageId, data);
}

// Calls the base procedure directly. Sending the message to the object again would lead back to
// the handler that is asking, without end.
int Document::toBase(int messageId, void* data)
{
    return baseProc(mDocument, messageId, data);
}

// Passes the message to the window unchanged. Missing lets each route choose its answer for a
// document without one: get_window_info gives 0, get_screen_window gives -1.
template <int Missing>
int Document::toWindow(int messageId, void* data)
{
    return mDocumentWindow ? DEProcessMessage(mDocumentWindow, messageId, data) : Missing;
}

// For messages that carry nothing: whatever pointer the sender gave is dropped and the window
// receives null.
template <int Missing>
int Document::toWindowWithoutData(int messageId, void*)
{
    return toWindow<Missing>(messageId, nullptr);
}

// Until an input event is over, the implicit objects it made for its picks are in the figure and
// drawn: a pointer move delivered meanwhile could take one as the input of a construction step
// that outlives the event, which then destroys it. The move comes once the event is over.
int Document::requestMouseMoveEvent(int messageId, void* data)
{
    if (mEventsInProcess == 0)
        return toWindowWithoutData<0>(messageId, data);
    // A flag and not a count, so several requests during one event lead to a single move, which
    // processInputEventMessage sends. The answer below is already 1 if there is a window to send
    // it to.
    mPointerMoveRequested = true;
    return mDocumentWindow ? 1 : 0;
}

int Document::memberAdded(int messageId, void* data)
{
    auto* member = static_cast<sDEObject*>(data);
    if (UI_FAILS(member != nullptr, "member != 0"))
        return -1;
    // The window and toolbar are kept as plain pointers, which memberRemoved resets when they
    // leave. A toolset is only marked with the bit, not remembered.
    if (DEIsA(member, id::document_window) > 0) {
        mDocumentWindow = member;
    } else if (DEIsA(member, id::toolbar) > 0) {
        mToolbar = member;
        DESetObjectStateBits(member, toolbarMemberBit, toolbarMemberBit);
    } else if (DEIsA(member, id::toolset) > 0) {
        DESetObjectStateBits(member, toolbarMemberBit, toolbarMemberBit);
    }
    return toBase(messageId, data);
}

int Document::memberRemoved(int messageId, void* data)
{
    auto* member = static_cast<sDEObject*>(data);
    if (UI_FAILS(member != nullptr, "member != 0"))
        return -1;
    // The pointers to the leaving member are reset before any message is sent below, since the
    // handlers of those messages use the same fields.
    if (mManipulationTarget == member)
        mManipulationTarget = nullptr;
    if (mLabelTarget == member)
        mLabelTarget = nullptr;
    dropFromEventPicks(member);
    // The window kept is the document window that arrived; whatever its base, it must not dangle.
    if (member == mDocumentWindow || DEIsA(member, id::window) > 0)
        mDocumentWindow = nullptr;
    else if (DEIsA(member, id::toolbar) > 0)
        mToolbar = nullptr;
    else if (DEIsA(member, id::arrow_tool) > 0)
        mArrowTool = nullptr;
    // Losing an object of the construction being replayed ends the replay. The size and the replay
    // id are tested first, so a member without a replay id is spared the linear search of the
    // table.
    const auto* table = mReplayConstructionData.objTable.get();
    if (mReplayConstructionData.size > 0 && DEGetReplayID(member) != 0 && table
        && std::ranges::find(*table, member) != table->end())
        DEProcessMessage(mDocument, id::replay_construction_quit, nullptr);
    // The member keeps its state bits: it is leaving.
    for (int set = 0; set < kDocumentSetCount; ++set) {
        // The erase comes first in the condition, so the member leaves each set that holds it,
        // while only the selection goes on to notify. A member of sets 1 and 3, say, leaves both.
        if (mDocumentSets[set].erase(member) == 0 || set != selectionSet)
            continue;
        if (mOwner) {
            DEProcessMessage(mOwner, id::notify_selection_changed, nullptr);
        } else {
            sendWorkspaceUpdate(mDocument, false);
        }
    }
    // Views and pages are what the layout is made of, so losing one calls for an update whether or
    // not it was selected.
    if (DEIsA(member, id::view) > 0 || DEIsA(member, id::page) > 0) {
        sendWorkspaceUpdate(mDocument, false);
    }
    return toBase(messageId, data);
}

int Document::setOwner(int messageId, void* data)
{
    // The owner may be null, when the document is detached. The arrow tool is looked up among the
    // owner's members, so it has to be found again for each owner; both fields are up to date by
    // the time the base class sees the message.
    mOwner = static_cast<sDEObject*>(data);
    mArrowTool = mOwner ? DEGetMemberByID(mOwner, id::arrow_tool) : nullptr;
    return toBase(messageId, data);
}

int Document::parseElement(int messageId, void* data)
{
    auto* element = static_cast<const DEElement*>(data);
    if (UI_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id == id::display_scale) {
        // Recorded states leave the scale out: only a file gives it, and that file is the saved one.
        const int status = DEParseDouble(element->text, nullptr, &mDocumentValues.displayScale);
        // Keeps the loaded scale from counting as a change: the saved one is set to the same
        // value.
        mSavedDisplayScale = mDocumentValues.displayScale;
        return status;
    }
    // The cases below read the text, so an element without any is left to the base class.
    if (!element->text)
        return toBase(messageId, data);
    switch (element->id) {
    case id::replay_construction_cycling_mode:
        // Any word other than "on" switches cycling off.
        mReplayConstructionData.cycling = DEParseWord(element->text, nullptr, L"on") > 0;
        return 1;
    case id::animation_state:
        mAnimationState = animationStateOfText(element->text);
        return 1;
    case id::tivraml_version:
        // The text is copied first because versionText points into mVersion's own buffer. Whatever
        // assigns mVersion again has to renew that pointer, as the next line does.
        mVersion = element->text;
        mDocumentValues.versionText = mVersion.c_str();
        return 1;
    default:
        return toBase(messageId, data);
    }
}

int Document::queryAttributeArity(int messageId, void* data)
{
    auto* query = static_cast<const DEQueryAttributeArity*>(data);
    if (UI_FAILS(query != nullptr, "qaa != 0"))
        return -1;
    // A document has at most one active page and one active view, so these two attributes hold a
    // single value.
    if (query->attribute == id::active_page || query->attribute == id::active_view)
        return 1;
    return toBase(messageId, data);
}

int Document::queryAcceptMember(int, void* data)
{
    auto* query = static_cast<const DEQueryAcceptMember*>(data);
    if (UI_FAILS(query != nullptr, "qam != 0"))
        return -1;
    // The answer depends on the class of the candidate: bitmaps are refused outright, a window or
    // a toolbar only while the document already has one. memberRemoved resets those pointers,
    // after which a replacement is accepted. The base class is not asked.
    if (DEIsClassA(query->classId, de::id::bitmap) > 0)
        return 0;
    if (DEIsClassA(query->classId, id::document_window) > 0 && mDocumentWindow)
        return 0;
    if (DEIsClassA(query->classId, id::toolbar) > 0 && mToolbar)
        return 0;
    return 1;
}

int Document::serializeElements(int, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (UI_FAILS(parent != nullptr, "value != 0"))
        return -1;
    // A scale that is not finite could not be read back.
    if (UI_FAILS(std::isfinite(mDocumentValues.displayScale), "isfinite(displayScale)"))
        return -1;
    // The chain stops at the first element that cannot be added, and those before it stay in the
    // tree. The version written is the program's own, not the one read into mVersion.
    if (UI_FAILS(appendElement(parent, id::display_scale, fixedText(mDocumentValues.displayScale)), "ve != 0")
        || UI_FAILS(appendElement(parent, id::replay_construction_cycling_mode,
                                  mReplayConstructionData.cycling ? L"on" : L"off"),
                    "ve != 0")
        || UI_FAILS(appendElement(parent, id::animation_state, animationStateName(mAnimationState)), "ve != 0")
        || UI_FAILS(appendElement(parent, id::tivraml_version, app::TivraMLVersionString), "ve != 0"))
        return -1;
    return 0;
}

int Document::getVariableName(int messageId, void* data)
{
    // The name is the expression tool's to give; with another tool active, or none, the answer is
    // 0.
    if (!mActiveTool || DEIsA(mActiveTool, id::expression_tool) <= 0)
        return 0;
    return DEProcessMessage(mActiveTool, messageId, data);
}

int Document::processManipulatorInput(int, void* data)
{
    auto* input = static_cast<DEProcessManipulatorInput*>(data);
    if (UI_FAILS(input != nullptr, "pmi != 0"))
        return -1;
    // Only events of kind 1 are taken, and these count as handled whether or not a menu opens.
    if (!input->event || input->event->kind != 1)
        return 0;
    tryLaunchPopupMenu(input->event);
    return 1;
}

int Document::getManipulationFlags(int, void*)
{
    // Context clicks only.
    return 8;
}

int Document::copyToClipboard(int, void* data)
{
    auto* copy = static_cast<const DECopyToClipboard*>(data);
    if (UI_FAILS(copy != nullptr, "ctc!=0") || UI_FAILS(copy->clipboard != nullptr, "ctc->clipboard!=0"))
        return -1;
    // Another type of copy is no error, just not this handler's work. A copy that fails is
    // answered 0 as well, so 0 does not tell the two apart.
    if (copy->type != DE_CLIPBOARD_DOCUMENT)
        return 0;
    return copyDocumentObjectsToClipboard(mDocument, copy->object, copy->clipboard) ? 1 : 0;
}

int Document::detectExistingDouble(int, void* data)
{
    auto* query = static_cast<DetectExistingDouble*>(data);
    if (UI_FAILS(query != nullptr, "ded != 0"))
        return -1;
    // The double found comes back through query->existing. Negative results are all turned into
    // -1; the others are passed on as they are.
    int found = findExistingDouble(query->object, &query->existing);
    return found < 0 ? -1 : found;
}

int Document::getActiveTool(int, void* data)
{
    auto* result = static_cast<sDEObject**>(data);
    if (UI_FAILS(result != nullptr, "result != 0"))
        return -1;
    *result = mActiveTool;
    // Having no active tool still counts as an answer: the result is null and the status 1.
    return 1;
}

int Document::getActiveViewMessage(int, void* data)
{
    auto* result = static_cast<sDEObject**>(data);
    if (UI_FAILS(result != nullptr, "result != 0"))
        return -1;
    *result = getActiveView();
    return 1;
}

// Hands out the whole structure. Its versionText may point into this Document's mVersion, so a
// receiver that keeps the text longer has to copy it.
int Document::getDocumentValues(int, void* data)
{
    auto* values = static_cast<DEDocumentValues*>(data);
    if (UI_FAILS(values != nullptr, "dv != 0"))
        return -1;
    *values = mDocumentValues;
    return 1;
}

int Document::setDocumentValues(int, void* data)
{
    auto* values = static_cast<const DEDocumentValues*>(data);
    if (UI_FAILS(values != nullptr, "dv != 0"))
        return -1;
    // Replaces all the values at once. To change one of them, a sender first reads them with
    // get_document_values and sends back the altered structure; otherwise the rest are lost.
    mDocumentValues = *values;
    return 1;
}

int Document::getDocumentWorkspaceLayout(int, void* data)
{
    auto* layout = static_cast<DEDocumentWorkspaceLayout*>(data);
    if (UI_FAILS(layout != nullptr, "dwl != 0"))
        return -1;
    // Success is 0 here, not 1. A grid without pages has no extent to lay out and gives -1.
    return getWorkspaceLayout(layout) ? 0 : -1;
}

int Document::getExpressionWindow(int messageId, void* data)
{
    sDEObject* owner = DEGetOwner(mDocument);
    return owner ? DEProcessMessage(owner, messageId, data) : -1;
}

int Document::getFreePointsHiliteMode(int, void*)
{
    return mHiliteFreePoints ? 1 : 0;
}

int Document::getMenuValueMessage(int, void* data)
{
    auto* value = static_cast<DEMenuValue*>(data);
    if (UI_FAILS(value != nullptr, "value != 0"))
        return -1;
    return getMenuValue(value);
}

int Document::getTargetNetMessage(int, void* data)
{
    auto* result = static_cast<sDEObject**>(data);
    if (UI_FAILS(result != nullptr, "result != 0"))
        return -1;
    *result = getTargetNet(1);
    // Unlike get_active_tool, the status tells whether there is a net; the result is written in
    // both cases, null included.
    return *result ? 1 : 0;
}

int Document::getToolHelp(int messageId, void* data)
{
    return mActiveTool ? DEProcessMessage(mActiveTool, messageId, data) : -1;
}

int Document::glrenderDocumentWorkspace(int, void* data)
{
    auto* request = static_cast<DERenderDocumentWorkspace*>(data);
    if (UI_FAILS(request != nullptr, "rdw != 0"))
        return -1;
    // Asking fixes the active view and page when none is set yet.
    getActiveView();
    getActivePage();
    hiliteCreated();
    // Comes last, after the calls above have settled the active view and page and hiliteCreated
    // has run. Success is 0, as for the layout.
    return de::renderWorkspaceNode(request) ? 0 : -1;
}

int Document::isDocumentDirty(int, void*)
{
    return mDirty ? 1 : 0;
}

int Document::markDocumentRecoveryState(int, void*)
{
    // True marks the document modified as well; processInputEventMessage passes false for status
    // 4.
    return markRecoveryState(true);
}

int Document::recoverLastDocumentState(int, void*)
{
    return recoverLastState();
}

int Document::notifyMenu(int messageId, void* data)
{
    auto* info = static_cast<DEMenuActivated*>(data);
    if (UI_FAILS(info != nullptr, "info != 0"))
        return -1;
    // Three messages share this handler. Activation goes its own way; the other two differ only in
    // the flag, true for highlighted and false for dehighlighted.
    if (messageId == id::notify_menu_activated)
        return menuActivated(info);
    return menuHighlighted(info, messageId == id::notify_menu_highlighted);
}

int Document::notifySelectionChanged(int messageId, void* data)
{
    // The label target must stay in the selection: once it is no longer there, it is forgotten.
    // This comes before the message below, which returns to this same Document and should find the
    // field settled.
    if (mLabelTarget && !isInDocumentSet(selectionSet, mLabelTarget))
        mLabelTarget = nullptr;
    DEProcessMessage(mDocument, id::link_coordinates_window, nullptr);
    return toBase(messageId, data);
}

int Document::popupContextMenu(int messageId, void* data)
{
    auto* request = static_cast<DEContextMenu*>(data);
    if (UI_FAILS(request != nullptr, "info != 0"))
        return -1;
    // A document without a window, or a request without a menu, is not an error: nothing is shown
    // and the answer is 0.
    if (!mDocumentWindow || !request->menu)
        return 0;
    int status = DEProcessMessage(mDocumentWindow, messageId, data);
    if (UI_FAILS(status >= 0, "status >= 0"))
        return -1;
    return 1;
}

// 2 and more change the document, which records an undo step; 4 records it without marking the
// document modified, and 3 goes back to the default tool afterwards.
int Document::processInputEventMessage(int, void* data)
{
    auto* event = static_cast<DEInputEvent*>(data);
    if (UI_FAILS(event != nullptr, "event != 0"))
        return -1;
    int status = 0;
    {
        // The destructor takes the event off the count however the block is left, an exception
        // included. It is a count because an event can be processed inside another. The block ends
        // before the status is acted on, so what follows no longer counts as part of this event.
        struct InProcess {
            int& count;
            ~InProcess() { --count; }
        } inProcess{++mEventsInProcess};
        status = processInputEvent(event);
    }
    // A failure does not return at once, because a pointer move put off during the event still has
    // to be sent below.
    if (UI_FAILS(status >= 0, "status >= 0"))
        status = -1;
    // Status 3, for example, records a step, marks the document modified and then activates the
    // default tool; status 4 records a step with false and leaves the tool alone. The step is
    // recorded before the tool changes.
    if (status >= 2)
        markRecoveryState(status != 4);
    if (status == 3)
        DEProcessMessage(mDocument, id::activate_tool, nullptr);
    // The count is tested first, so an inner event leaves the request standing. If it was made at
    // count 2, the inner event ends at 1 and sends nothing; the outer one ends at 0 and sends the
    // move once. The flag is cleared before sending, so a request made during the move is not
    // wiped out.
    if (mEventsInProcess == 0 && std::exchange(mPointerMoveRequested, false))
        toWindowWithoutData<0>(id::request_mouse_move_event, nullptr);
    return status;
}

int Document::processLabelInputEventMessage(int, void* data)
{
    auto* input = static_cast<LabelInputEvent*>(data);
    if (UI_FAILS(input != nullptr, "event != 0"))
        return -1;
    // A key the label does not take is answered 0, so the sender can tell it was not used.
    return processLabelInputEvent(input->object, input->key, false) ? 1 : 0;
}

int Document::setDocumentDirty(int, void* data)
{
    // The pointer itself is the flag; a clean document is the saved one, zoom, toolbar and the way
    // its views are looked at included.
    if (!data) {
        // These are recorded here and not in setDirty, which returns early for a document that is
        // already clean and would then miss a new zoom or toolbar.
        mSavedDisplayScale = mDocumentValues.displayScale;
        mSavedToolbar = toolbarState();
        mLookChangedSinceSave = false;
    }
    setDirty(data != nullptr);
    return 0;
}

int Document::setViewAttributes(int messageId, void* data)
{
    if (UI_FAILS(data != nullptr, "attributes != 0"))
        return -1;
    sDEObject* view = getActiveView();
    return view ? DEProcessMessage(view, messageId, data) : 0;
}

int Document::setWindowToolbar(int messageId, void*)
{
    // The sender's data is ignored: the window gets the document's own toolbar, or null if it has
    // none.
    return mDocumentWindow ? DEProcessMessage(mDocumentWindow, messageId, mToolbar) : 0;
}

void Document::setDirty(bool dirty)
{
    // Without a change of state neither the title nor the saved index is touched, so repeated
    // calls cost nothing.
    if (mDirty == dirty)
        return;
    mDirty = dirty;
    DEProcessMessage(mDocument, id::set_window_title, nullptr);
    // Remembers how deep the undo stack was when the document became clean: with five steps on it,
    // mSavedIndex becomes 5.
    if (!dirty)
        mSavedIndex = getUndoStackSize();
}

void Document::clearStack(std::list<BidirTransitionInfo>& stack)
{
    stack.clear();
}

// Both stacks and the last recorded state go together, after which both sizes are 0. mSavedIndex
// is left as it was.
void Document::clearUndoRedoData()
{
    clearStack(mUndoStack);
    clearStack(mRedoStack);
    mLastState.reset();
}

int Document::getUndoStackSize() const
{
    return int(mUndoStack.size());
}

int Document::getRedoStackSize() const
{
    return int(mRedoStack.size());
}

Document* documentOf(sDEObject* document)
{
    auto* rep = static_cast<DocumentRep*>(DEGetRep(document, id::document));
    // Null has two causes: the object has no document rep, or dispatch has not yet set the pointer
    // or has already cleared it. Callers have to test for it.
    return rep ? rep->document : nullptr;
}

bool registerDocumentClass()
{
    // Ties the class to the engine: the rep has room for one DocumentRep, and documentMessageProc
    // receives the messages. baseProc is handed over to receive the procedure of the base class,
    // so this has to succeed before the first document is created.
    return de::registerClassOnBase(id::document, de::id::object, sizeof(DocumentRep), documentMessageProc, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
