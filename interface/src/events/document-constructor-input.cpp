// One construction step of the document: the picks under the pointer are offered, best first, as
// the next input of the running construction until the tool takes one; what the tool made becomes
// temporary until the step is reached for good, and a completed step commits it. Pointer moves
// only preview the step, with the construction's prompt in the tooltip.
#include "document/document.h"
#include "events/event-target.h"

#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// Two state bits, 0x200 and 0x400, set as a pair; they do not overlap the 256 below, so
// noReplayStepBit can be set or cleared without touching them.
constexpr int inputInSpaceBits = 0x600;
constexpr int noReplayStepBit = 256;
// The bit of a style record's flags that says its point style is to be written.
constexpr int pointStyleFlag = 0x1;
// Picks of objects made from a part of another: they take no replay step of their own.
constexpr int kPartPicks[] = {4, 5, 13, 14, 15, 22, 23, 24};
// Picks under which the pointing hand shows rather than the pen.
constexpr int kHandPicks[] = {4, 5, 13, 15, 17, 22, 24, 26};

// N is deduced from the array, so a list of kinds can grow without a length to keep in step.
template <std::size_t N>
bool isOneOf(int kind, const int (&kinds)[N])
{
    return std::ranges::find(kinds, kind) != std::end(kinds);
}

// Stream callback: data must point to a std::vector<sDEObject*>. A null object is skipped but
// still answered with 1, like a stored one.
int appendTo(void* data, sDEObject* object)
{
    if (object)
        static_cast<std::vector<sDEObject*>*>(data)->push_back(object);
    return 1;
}

bool isPoint(sDEObject* object)
{
    // The test for null comes first, so an empty pick or member can be passed; a zero or negative
    // answer from DEIsA counts as no.
    return object && DEIsA(object, geometry::point3) > 0;
}

// Affine coordinates of a point; false for one at infinity or without a value.
bool isDrawn(sDEObject* object)
{
    return object && DEIsA(object, de::id::geometric_object) > 0;
}

// Changes the layer alone by reading the style, replacing one field and writing the record back.
// The layer may be null, as activeViewLayer gives null for a view that answers without layers.
void moveToLayer(sDEObject* object, sDEObject* layer)
{
    DEGraphicAttributesInfo info{};
    DEProcessMessage(object, de::id::engine_message_2038, &info);
    info.layer = layer;
    DEProcessMessage(object, de::id::engine_message_2136, &info);
}

// The intersections that make two points: a label goes to one of their points.
constexpr int kTwoPointIntersections[] = {
    geometry::points_by_circle_and_sphere3, geometry::points_by_line_and_conic3,
    geometry::points_by_line_and_quadric3,  geometry::points_by_plane_and_conic3,
    geometry::points_by_three_surfaces3,    geometry::points_by_two_circles3,
    geometry::points_by_two_coplanar_circles3,
};
// Relations that cut or fold a net: the net they take goes to the hidden layer.
constexpr int kNetCuts[] = {geometry::polynet_free_folding_from_polynet3, geometry::polynet_intersection_with_half_space3,
                            geometry::polynet_intersection_with_visible_half_space3};

// Matches as soon as DEIsA accepts one of the listed classes; a null object matches none.
template <std::size_t N>
bool isOfAny(sDEObject* object, const int (&classes)[N])
{
    return object && std::ranges::any_of(classes, [object](int c) { return DEIsA(object, c) > 0; });
}

sDEObject* firstMemberOfClass(sDEObject* owner, int classId)
{
    // The stream writes into this vector through toMembers, so both must live until the members
    // have been collected. An owner without a match gives null.
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(owner, classId, &stream);
    return members.empty() ? nullptr : members.front();
}

bool pointCoordinates(sDEObject* point, double xyz[3])
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sMKPoint3* handle = nullptr;
    if (!mk || DEProcessMessage(point, de::id::get_kernel_handle, &handle) < 0 || !handle)
        return false;
    // The kernel gives four homogeneous coordinates with the weight last: {2, 4, 6, 2} is the
    // point (1, 2, 3).
    double h[4] = {0.0, 0.0, 0.0, 0.0};
    if (mk->GetPointDoubleCoordinates3(handle, h) < 0)
        return false;
    int exponent = 0;
    // frexp writes the binary exponent before the comma's right side reads it, and a zero weight
    // never gets that far. An exponent above -40 means a weight of at least 2^-40 in size. With a
    // smaller one the first three coordinates are handed out undivided, as a direction, and the
    // result is still true: {1, 0, 0, 0} gives (1, 0, 0).
    const bool finite = h[3] != 0.0 && (std::frexp(h[3], &exponent), exponent > -40);
    for (int i = 0; i < 3; ++i)
        xyz[i] = finite ? h[i] / h[3] : h[i];
    return true;
}

void setPointCoordinates(sDEObject* point, double x, double y, double z)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sMKPoint3* handle = nullptr;
    if (!mk || DEProcessMessage(point, de::id::get_kernel_handle, &handle) < 0 || !handle)
        return;
    // Weight 1 makes the given values the affine coordinates. Without a kernel or a handle the
    // point stays where it is, and the caller is not told.
    const double h[4] = {x, y, z, 1.0};
    mk->SetPointDoubleCoordinates3(h, handle);
}

} // namespace

// Keys of a construction: typing on the label of what was just made, Escape, Backspace and
// Return. Answers kKeyGoesOn when the key finishes the construction as a step.
int Document::processConstructorKey(DEInputEvent* event, const EventTarget& target)
{
    DEKeyEvent& key = event->key;
    // The label gets the key first, so a key it takes never reaches the Escape, Backspace and
    // Return handling below.
    if (sDEObject* labelled = mLabelTarget) {
        // Read before the key is processed, because typing may create the label; only a label that
        // was not there before is added to the temporary objects.
        const bool hadLabel = de::getNameLabel(labelled) != nullptr;
        if (processLabelInputEvent(labelled, &key, !mConstructionInputs.empty())) {
            // With no construction running there is no tool state to extend, so the typing counts
            // as finished.
            if (mConstructionInputs.empty())
                return 2;
            if (sDEObject* label = hadLabel ? nullptr : de::getNameLabel(labelled)) {
                // The new label and its controlling relation join the running construction as
                // temporary objects, and the tool state is pushed after them so that it covers
                // both.
                mTemporaryObjects.push_back(label);
                if (sDEObject* relation = DEGetControllingRelation(label))
                    mTemporaryObjects.push_back(relation);
                pushToolState(false);
            }
            return 1;
        }
    }
    // Leaving a redefinition schedules the relation behind the first input to operate again. It
    // has to happen here, while the input is still in the list; the switch below then clears or
    // pops it.
    if (DEIsA(target.object, id::redefinition_tool) > 0 && !mConstructionInputs.empty() && mConstructionInputs.front()
        && (key.type == escapeKey || key.type == backspaceKey))
        if (sDEObject* relation = DEGetControllingRelation(mConstructionInputs.front()))
            DEScheduleOperate(relation);
    switch (key.type) {
    case escapeKey:
        // Escape works in stages: the first press only ends vertical placement, the next drops the
        // inputs, and one pressed with no inputs sends activate_tool with a null argument.
        if (mVerticalPlacement) {
            mVerticalPlacement = false;
            clearTooltip();
        } else {
            // Must be read before clearToolState, or the two later stages of Escape could not be
            // told apart.
            const bool hadInputs = !mConstructionInputs.empty();
            clearToolState(true, true);
            if (!hadInputs)
                DEProcessMessage(mDocument, id::activate_tool, nullptr);
        }
        // The pointer has not moved, so a move event is requested to bring the preview in line
        // with the new state.
        DEProcessMessage(mDocument, id::request_mouse_move_event, nullptr);
        return 1;
    case backspaceKey:
        // The saved state is popped first and the one that remains is then applied; vertical
        // placement ends with the step it belonged to.
        popToolState();
        applyToolState();
        clearTooltip();
        mVerticalPlacement = false;
        return 1;
    case returnKey:
        // The event itself is changed, so processConstructorInputEvent goes on with it as a finish
        // event: no picks are offered and the tool is asked without one.
        event->kind = finishEvent;
        return kKeyGoesOn;
    default:
        return 0;
    }
}

// Offers the picks under the pointer, best first, as the next input until the tool takes one.
// Holding Shift over a new point in space switches to vertical placement, from where the point
// lies now.
Document::PickOffer Document::offerPicks(DEInputEvent* event, const EventTarget& target, DEProcessConstructorInput& pci,
                                         std::vector<sDEObject*>& created, std::vector<sDEObject*>& redefined)
{
    PickOffer offer;
    DEPickVector* pv = event->pickVector;
    const bool pointerMove = event->kind == pointerMoveEvent;
    const std::size_t n = mConstructionInputs.size();
    // One slot is added for the candidate and overwritten for each pick offered. It is removed
    // again at the end unless a pick is kept, so the list never keeps an unaccepted input.
    mConstructionInputs.resize(n + 1, nullptr);
    // The count can be larger than the capacity, so the smaller of the two bounds the entries that
    // are read.
    const int entries = std::min(pv->n, pv->nMax);
    for (int i = 0; i < entries; ++i) {
        DEPickInfo& entry = pv->entries[i];
        // The tool is offered the implicit object, not the picked one, so an entry without it has
        // nothing to offer.
        if (!entry.implicit[0])
            continue;
        mConstructionInputs[n] = entry.implicit[0];
        pci.nInput = int(n + 1);
        pci.input = mConstructionInputs.data();
        pci.pickIndex = i;
        offer.answer = DEProcessMessage(target.object, de::id::process_constructor_input, &pci);
        // Zero means the tool refuses this pick and the next is tried; a negative answer stops the
        // search and the caller returns -1.
        if (offer.answer == 0)
            continue;
        if (offer.answer < 0)
            break;
        // Only a point can be raised, so taking anything else ends vertical placement.
        if (!isPoint(entry.implicit[0]))
            mVerticalPlacement = false;
        double xyz[3];
        // Remembers where the point lies. During vertical placement other points no longer
        // overwrite the position, while the empty-space pick still does.
        if (((isPoint(entry.implicit[0]) && !mVerticalPlacement) || entry.kind == emptySpacePick)
            && pointCoordinates(entry.implicit[0], xyz)) {
            mPointInSpaceInfo.x = xyz[0];
            mPointInSpaceInfo.y = xyz[1];
            mPointInSpaceInfo.z = xyz[2];
        }
        // Looks from the accepted pick onward for the empty-space pick. The result is i when that
        // pick was itself accepted, and entries when there is none.
        int space = i;
        while (space < entries && pv->entries[space].kind != emptySpacePick)
            ++space;
        // A tool that takes no point in space, or a ray that meets no place for one (above the
        // horizon), leaves the empty-space pick without a point: nothing can rise, and Shift
        // leaves the pick as it is.
        const bool pointToRaise = space == entries || pv->entries[space].implicit[0];
        if (pointerMove && !mVerticalPlacement && (event->modifiers & shiftModifier) && pointToRaise) {
            mVerticalPlacement = true;
            // The accepted offer is being given up for the raised point, so relations it marked as
            // being redefined are unmarked and scheduled to operate again.
            for (sDEObject* relation : redefined) {
                DESetObjectStateBits(relation, DE_STATE_REDEFINING, 0);
                DEScheduleOperate(relation);
            }
            redefined.clear();
            if (space < entries) {
                sDEObject* point = pv->entries[space].implicit[0];
                // The point in space starts from the remembered position, so it does not jump when
                // Shift goes down.
                setPointCoordinates(point, mPointInSpaceInfo.x, mPointInSpaceInfo.y, mPointInSpaceInfo.z);
                // Another pick had been accepted, so what the tool made for it is undone before
                // the empty-space pick is offered instead. Objects go in reverse order of
                // creation, after the redefinition object has been sent its message with a null
                // argument.
                if (space != i) {
                    for (sDEObject* object : created)
                        if (DEIsA(object, de::id::engine_class_2095) > 0)
                            DEProcessMessage(object, de::id::engine_message_2140, nullptr);
                    for (auto o = created.rbegin(); o != created.rend(); ++o)
                        DEDestroyObject(*o);
                    created.clear();
                    destroyHints();
                    offer.answer = 0;
                    // The loop's increment lands on the empty-space pick: with i at 0 and that
                    // pick at 2, i becomes 1 and then 2. Vertical placement is now on, so this
                    // branch is not entered a second time.
                    i = space - 1;
                    continue;
                }
            }
        }
        offer.pick = &entry;
        offer.accepted = true;
        break;
    }
    // On a real step the tool can take a pick without keeping it as an input by setting bit 1 of
    // the flags; a pointer move ignores that bit. accepted stays true either way, so the caller
    // does not ask the tool again.
    const bool keep = offer.pick && (pointerMove || !(pci.flags & 1));
    if (offer.answer < 0 || !keep) {
        // The pick does not stay an input: the step goes on without it.
        mConstructionInputs.resize(n);
        // Back to the state before any offer, so that pci no longer points at the removed slot.
        pci.nInput = 0;
        pci.input = nullptr;
        pci.pickIndex = -1;
        offer.pick = nullptr;
        return offer;
    }
    insertInDocumentSet(hiliteSet, mConstructionInputs[n]);
    DESetObjectStateBits(mConstructionInputs[n], takenInputBit, takenInputBit);
    return offer;
}

// Answers -1 when the tool fails, 0 when it takes nothing, 1 for a preview or a step that leaves
// the construction open, and 2 for a completed one. The order matters: picks, redefinitions,
// temporary objects, layers, and last the tool state.
int Document::processConstructorInputEvent(DEInputEvent* event, const EventTarget& target)
{
    if (event->kind == keyEvent)
        if (int answer = processConstructorKey(event, target); answer != kKeyGoesOn)
            return answer;

    // Counted before offerPicks, which may lengthen the list by one.
    const std::size_t n = mConstructionInputs.size();
    std::vector<sDEObject*> created;
    std::vector<sDEObject*> redefined;
    std::vector<sDEObject*> existing;
    sDEObjectStream createdStream{appendTo, &created};
    sDEObjectStream hintStream{appendTo, &mHints};
    sDEObjectStream redefinedStream{appendTo, &redefined};
    sDEObjectStream existingStream{appendTo, &existing};
    const bool pointerMove = event->kind == pointerMoveEvent;
    // Starts without inputs and with pick index -1; offerPicks fills these for each offer. The
    // four streams append to the vectors above and to mHints as the tool reports objects.
    DEProcessConstructorInput pci{0,
                                  nullptr,
                                  event,
                                  -1,
                                  mDocument,
                                  pointerMove ? 1 : 0,
                                  &createdStream,
                                  &hintStream,
                                  &redefinedStream,
                                  &existingStream,
                                  0,
                                  0,
                                  0};

    // The first click of a construction clears the selection; later clicks leave it alone.
    if (event->kind == clickEvent && n == 0) {
        DEDocumentSetInfo selection{selectionSet, 0, nullptr, nullptr};
        DEProcessMessage(mDocument, id::clear_document_set, &selection);
    }
    DEPickVector* pv = event->pickVector;
    // After a completed construction, pointer moves offer no picks while its result is still in
    // the created set and no new input has been taken.
    const bool justCreatedShown = pointerMove && n == 0 && !mDocumentSets[createdSet].empty();
    const bool tryPicks = !justCreatedShown && getActiveView() && pv && pv->entries && event->kind != finishEvent;

    bool preview = pointerMove;
    PickOffer offer;
    if (tryPicks)
        offer = offerPicks(event, target, pci, created, redefined);
    if (offer.answer < 0)
        return -1;
    int answer = offer.answer;
    const bool accepted = offer.accepted;
    DEPickInfo* pick = offer.pick;
    if (!accepted) {
        // Return reaches the tool only if its flags include returnClass or withoutPickFlag;
        // otherwise the event ends here with 0.
        const bool finishing = (target.flags & returnClass) && event->kind == finishEvent;
        if (!(target.flags & withoutPickFlag) && !finishing) {
            clearTooltip();
            return 0;
        }
        // The tool is asked with the inputs taken so far and no pick; with none of them it gets a
        // null pointer and a count of 0.
        pci.nInput = int(n);
        pci.input = n ? mConstructionInputs.data() : nullptr;
        pci.pickIndex = -1;
        answer = DEProcessMessage(target.object, de::id::process_constructor_input, &pci);
        if (answer < 0)
            return -1;
        if (answer == 0) {
            clearTooltip();
            return 0;
        }
        // An answer of 1 without a pick has no new input to save, so it is treated as a preview
        // and no tool state is pushed.
        if (answer == 1)
            preview = true;
    }

    // Runs before the loop below because it changes created: it may add a replacement point and
    // removes the redefinition object it destroys. A preview leaves that object in the list.
    const bool redefinedOne = !redefined.empty() && carryOutRedefinitions(event, answer, preview, created, redefined);

    bool made = !created.empty();
    for (sDEObject* object : created) {
        // Remembers the output point of a free point made in space.
        if (DEIsA(object, geometry::free_point_in_space3) > 0)
            mPointMadeInSpace = DEGetAttributeElement(object, geometry::out_point, 0);
        DESetObjectStateBits(object, inputInSpaceBits, inputInSpaceBits);
        DEProcessMessage(object, de::id::link_attributes, nullptr);
        DEScheduleUpdateActivity(object);
        // From here the objects belong to the running step; placeInLayers finds them through this
        // list.
        mTemporaryObjects.push_back(object);
    }
    if (!made)
        made = answer == 1;

    bool tookImplicits = false;
    // An implicit object that differs from the picked one was made for the pick, so the step takes
    // it over. If they are the same, the input is an existing object and must not become
    // temporary.
    if (pick && pick->implicit[0] && pick->implicit[0] != pick->objects[0]) {
        // Marked only on a real step that made something and carried out no redefinition.
        const bool partPick = isOneOf(pick->kind, kPartPicks) && !preview && made && !redefinedOne;
        for (sDEObject*& slot : pick->implicit) {
            if (!slot)
                continue;
            DESetObjectStateBits(slot, inputInSpaceBits, inputInSpaceBits);
            if (partPick)
                DESetObjectStateBits(slot, noReplayStepBit, noReplayStepBit);
            DEProcessMessage(slot, de::id::link_attributes, nullptr);
            DEScheduleUpdateActivity(slot);
            mTemporaryObjects.push_back(slot);
            // Emptying the slot hands the object over: the pick vector no longer refers to what
            // mTemporaryObjects now holds.
            slot = nullptr;
        }
        for (sDEObject* picked : pick->objects)
            if (picked)
                insertInDocumentSet(hiliteSet, picked);
        tookImplicits = true;
    }

    // A cursor chosen by the tool or by a redefinition is kept; zero means none was chosen.
    if (event->cursor == 0) {
        sDEObject* last = mConstructionInputs.empty() ? nullptr : mConstructionInputs.back();
        if (last && DEGetID(last) != 0)
            event->cursor = DE_CURSOR_POINTING_HAND;
        else
            event->cursor = pick && isOneOf(pick->kind, kHandPicks) ? DE_CURSOR_POINTING_HAND : DE_CURSOR_PEN;
    }

    if (!preview) {
        clearTooltip();
        mVerticalPlacement = false;
    } else {
        setTooltip(pci.prompt, pci.prompt2, int(mConstructionInputs.size()),
                   mConstructionInputs.empty() ? nullptr : mConstructionInputs.data(), event->x + 16, event->y - 25,
                   false, true, tookImplicits, pick ? pick->kind : 0, answer != 2, mConstructionInputs.size() > 1);
    }
    bool viewAnswered = false;
    sDEObject* layer = activeViewLayer(viewAnswered);
    // Must come before the tool state is pushed, because placeInLayers starts at the temporary
    // count of the last saved state.
    if (viewAnswered)
        placeInLayers(layer, answer == 2 && !preview);
    if (preview)
        return 1;

    // The construction led to objects that the document already has. They are shown as its result
    // instead of being made twice.
    if (answer == 2 && !existing.empty()) {
        // With nothing new made, the state is pushed and cleared before the loop below fills the
        // created set.
        if (created.empty()) {
            pushToolState(true);
            clearToolState(true, true);
            mVerticalPlacement = false;
        }
        for (sDEObject* object : existing) {
            if (DEGetOwner(object) != mDocument)
                continue;
            if (viewAnswered && isDrawn(object)) {
                moveToLayer(object, layer);
                // An existing object that took no replay step of its own gets one now that it was
                // constructed directly.
                DESetObjectStateBits(object, noReplayStepBit, 0);
            } else if (viewAnswered && DEIsA(object, de::id::text) > 0) {
                // A text or a number's label is moved to the pick that was kept, by way of its
                // controlling relation.
                if (sDEObject* relation = DEGetControllingRelation(object))
                    DEProcessMessage(relation, de::id::set_position_from_pick_vector, &mKeptPickVector);
            } else if (viewAnswered && DEIsA(object, de::id::real) > 0) {
                if (sDEObject* label = de::getFirstContainingLabel(object)) {
                    insertInDocumentSet(createdSet, label);
                    if (sDEObject* relation = DEGetControllingRelation(label))
                        DEProcessMessage(relation, de::id::set_position_from_pick_vector, &mKeptPickVector);
                }
            }
            insertInDocumentSet(createdSet, object);
        }
    }
    if (answer == 1) {
        pushToolState(false);
        return 1;
    }
    if (answer == 2) {
        pushToolState(true);
        clearToolState(false, false);
        return 2;
    }
    // Reached by answers above 2, which count as handled but push no state.
    return 1;
}

// The first layer of the active view; answered tells whether the view gave its information.
sDEObject* Document::activeViewLayer(bool& answered)
{
    sDEObject* view = getActiveView();
    DEViewInfo info{};
    // A view without layers still answers, so answered can be true while the layer is null.
    answered = view && DEProcessMessage(view, id::get_view_info, &info) == 1;
    return answered && info.attributes.nLayers > 0 ? info.attributes.layers[0] : nullptr;
}

// What the step made goes to the view's first layer; the second point of a two-point
// intersection and a net that a cut or a folding takes are hidden.
void Document::placeInLayers(sDEObject* layer, bool completed)
{
    // Starts after the objects of earlier steps, which have their layers already.
    const std::size_t from = mToolStates.empty() ? 0 : std::size_t(mToolStates.back().temporaryCount);
    for (std::size_t i = from; i < mTemporaryObjects.size(); ++i) {
        sDEObject* object = mTemporaryObjects[i];
        if (isDrawn(object))
            moveToLayer(object, layer);
        // The two points come directly before their intersection in the list: with points at 5 and
        // 6 and the intersection at 7, the point at 6 is hidden. It was put in the view's layer
        // one pass earlier, so the later move decides.
        if (i >= 2 && isOfAny(object, kTwoPointIntersections) && isPoint(mTemporaryObjects[i - 1])
            && isPoint(mTemporaryObjects[i - 2]))
            moveToLayer(mTemporaryObjects[i - 1], getHiddenLayer());
        // Waits for the completed step, so previews leave the net visible.
        if (completed && isOfAny(object, kNetCuts)) {
            sDEObject* net = DELookupAttributeElement(object, geometry::in_polynet, 0, 1, 0);
            if (!UI_FAILS(net != nullptr, "p!=0"))
                moveToLayer(net, getHiddenLayer());
        }
    }
}

// A redefinition puts a new object in place of an existing one: every link to the first input
// goes to the second, which takes over its style, label and animation, and the first is destroyed.
// True when one was carried out.
bool Document::carryOutRedefinitions(DEInputEvent* event, int answer, bool preview, std::vector<sDEObject*>& created,
                                     std::vector<sDEObject*>& redefined)
{
    auto found = std::ranges::find_if(created, [](sDEObject* o) { return DEIsA(o, de::id::engine_class_2095) > 0; });
    sDEObject* redefinition = found != created.end() ? *found : nullptr;
    if (UI_FAILS(redefinition != nullptr, "ocoo!=0"))
        return false;
    // Happens even in a preview, before the test that turns one away.
    DEAssignID(redefinition);
    if (answer != 2 || preview || mConstructionInputs.size() < 2)
        return false;
    sDEObject* first = mConstructionInputs[0];
    sDEObject* second = mConstructionInputs[1];
    for (sDEObject* relation : redefined) {
        DEProcessMessage(redefinition, de::id::engine_message_2140, nullptr);
        // A relation with two output points must survive for the other one. Only the slot of the
        // first input gets a fresh point: {A, first} becomes {A, new}.
        if (DEGetAttributeSize(relation, geometry::out_points) == 2) {
            sDEObject* points[2] = {DEGetAttributeElement(relation, geometry::out_points, 0),
                                    DEGetAttributeElement(relation, geometry::out_points, 1)};
            for (sDEObject*& point : points) {
                if (point != first)
                    continue;
                point = DECreateObject(geometry::point3, mDocument, nullptr);
                if (point) {
                    DESetObjectStateBits(point, noReplayStepBit, noReplayStepBit);
                    // The caller turns the created objects into temporary ones, so the replacement
                    // point goes the same way as the rest.
                    created.push_back(point);
                }
            }
            DESetAttribute(relation, geometry::out_points, 2, points);
            // The relation is complete again, so its redefining mark goes before it is linked and
            // operated; it operates at once, not by schedule, to give the new point its place.
            DESetObjectStateBits(relation, DE_STATE_REDEFINING, 0);
            DEProcessMessage(relation, de::id::link_attributes, nullptr);
            DEProcessMessage(relation, de::id::operate, nullptr);
        } else {
            // The output is detached before the relation is destroyed, since the first input is
            // still needed below for its style, label and animation.
            DEClearAttribute(relation, geometry::out_point);
            DEDestroyObject(relation);
        }
        DEProcessMessage(redefinition, de::id::engine_message_2140, mConstructionInputs.data());
        DEGraphicAttributesInfo style{};
        DEProcessMessage(first, de::id::engine_message_2038, &style);
        DEProcessMessage(second, de::id::engine_message_2136, &style);
        if (sDEObject* label = de::getNameLabel(first)) {
            if (sDEObject* secondLabel = de::getNameLabel(second)) {
                // Looked up before the label is destroyed, as it is found through the label.
                sDEObject* secondRelation = DEGetControllingRelation(secondLabel);
                DEDestroyObject(secondLabel);
                if (secondRelation)
                    DEDestroyObject(secondRelation);
            }
            if (sDEObject* labelRelation = DEGetControllingRelation(label)) {
                // The first input's label stays and is tied to the second, replacing any label the
                // second had.
                DESetAttribute(labelRelation, de::id::in_object, 1, &second);
                DEScheduleOperate(labelRelation);
            }
        }
        if (DEIsA(first, de::id::real) > 0)
            if (sDEObject* labelRelation = DEGetFirstMatchingObserver(first, DE_LINK_INPUT, de::id::label)) {
                // The text and the mark are reached through the label relation, so both are
                // fetched before it is destroyed.
                sDEObject* text = DELookupAttributeElement(labelRelation, de::id::out_object, 0, 0, 0);
                sDEObject* mark = DELookupAttributeElement(labelRelation, de::id::in_object, 0, 1, 0);
                DEDestroyObject(labelRelation);
                if (text)
                    DEDestroyObject(text);
                // An input of another class may be an object in its own right, so only angle and
                // distance marks are destroyed with the label.
                if (mark && (DEIsA(mark, geometry::angle_mark3) > 0 || DEIsA(mark, geometry::distance_mark3) > 0))
                    DEDestroyObject(mark);
            }
        if (sDEObject* animation = firstMemberOfClass(first, de::id::engine_class_2002)) {
            // An earlier animation of the second input makes way for the one it takes over.
            if (sDEObject* previous = firstMemberOfClass(second, de::id::engine_class_2002))
                DEDestroyObject(previous);
            DESetOwner(animation, second);
        }
        // The first input leaves the figure; until it is destroyed, or should its links stay, it
        // shows no point.
        DEGraphicAttributesInfo noPointStyle{};
        // The flag limits the write to the point style, so the rest of this zeroed record is not
        // applied.
        noPointStyle.flags = pointStyleFlag;
        noPointStyle.pointStyle = memberNamed(mDocument, L"no_point_style");
        DEProcessMessage(first, de::id::engine_message_2136, &noPointStyle);
    }
    redefined.clear();
    event->cursor = DE_CURSOR_POINTING_HAND;
    DEProcessMessage(redefinition, de::id::engine_message_2140, nullptr);
    // It is destroyed below, and the caller would otherwise add a dead object to the temporary
    // ones.
    std::erase(created, redefinition);
    // Removed before the first input is destroyed, so the list holds no dangling pointer; the
    // second input becomes the front.
    mConstructionInputs.erase(mConstructionInputs.begin());
    clearTooltip();
    DEAssignID(second);
    const int result = DERedirectAllLinks(first, second);
    if (UI_FAILS(result == 1, "result==1")) {
        // The first input keeps its links, so it stays.
        DEDestroyObject(redefinition);
        // Still true, since style, label and animation have already moved.
        return true;
    }
    // Both go only after the links have been redirected, when the second input stands in for the
    // first.
    DEDestroyObject(redefinition);
    DEDestroyObject(first);
    return true;
}

} // namespace ui
