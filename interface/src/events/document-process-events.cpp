// One input event of a document: it is numbered, the previous event's highlights, hints and
// temporary objects go, a receiver is chosen, the picked objects make the implicit objects the
// receiver may take (a point on a curve, an intersection, a point in empty space), implicit
// objects equal to existing ones give way to them, and the event goes on as a manipulation or as a
// construction step. Implicit objects that no receiver took over do not outlive the event.
#include "document/document.h"
#include "events/event-target.h"

#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-geometry-records.h"
#include "de/de-streams.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// For these kinds the picked object itself goes into slot 0, and no implicit object is made.
constexpr int kDirectPicks[] = {1, 2, 12, 20, 21, 28};
// Implicit objects from these kinds skip the visibility test in checkImplicits but are still
// compared with existing objects.
constexpr int kAlwaysVisiblePicks[] = {4, 23, 27};
// Taken from the array in DEPickInfo, so loops over the slots follow its size.
constexpr int kImplicitSlots = int(std::size(DEPickInfo{}.implicit));
constexpr int kSecondPassCapacity = 200;
constexpr int surfacePickRank = 3;
// Held as a square, so speeds are compared without a root: 16 corresponds to a speed of 4.
constexpr double kDefaultSpeedThresholdSquared = 16.0;

bool isOneOf(int kind, std::initializer_list<int> kinds)
{
    return std::ranges::find(kinds, kind) != kinds.end();
}

template <std::size_t N>
bool isOneOf(int kind, const int (&kinds)[N])
{
    return std::ranges::find(kinds, kind) != std::end(kinds);
}

bool isSubObjectPick(int kind)
{
    return isOneOf(kind, {vertexPick, edgePick, facePick});
}

// An implicit object made for the pick, as opposed to the picked object itself.
bool hasOwnImplicit(const DEPickInfo& pick)
{
    return pick.implicit[0] && pick.implicit[0] != pick.objects[0];
}

// The pick stands for the picked object itself (a direct pick, or a double that replaced what the
// pick made); its slots hold nothing of its own.
bool takesPickedObject(const DEPickInfo& pick)
{
    return pick.implicit[0] && pick.implicit[0] == pick.objects[0];
}

// Clears every slot, the one holding the spared object included; a caller that wants to keep that
// object in the pick must put it back.
void destroyImplicits(DEPickInfo& pick, sDEObject* spared = nullptr)
{
    for (sDEObject*& slot : pick.implicit) {
        if (slot && slot != spared)
            DEDestroyObject(slot);
        slot = nullptr;
    }
}

int appendToHints(void* data, sDEObject* object)
{
    if (object)
        static_cast<std::vector<sDEObject*>*>(data)->push_back(object);
    return 1;
}

// Negative flags are a failure, which matches no event.
int flagsOf(sDEObject* candidate, int messageId)
{
    const int flags = DEProcessMessage(candidate, messageId, nullptr);
    // A result of -1 has all its bits set and would otherwise match each event class.
    return flags < 0 ? 0 : flags;
}

} // namespace

// The result is tested against the flags a candidate reports, and 0 means that the event has no
// receiver. Several bits can be set at once: the escape key gives keyClass and clickClass, so a
// candidate that asks only for clicks receives it as well.
int eventClassBits(const DEInputEvent& event)
{
    const bool secondary = (event.modifiers & secondaryModifier) != 0;
    switch (event.kind) {
    case clickEvent:
    case doubleClickEvent:
    case pointerMoveEvent:
        return secondary ? secondaryClickClass : clickClass;
    case dragBeginEvent:
    case dragStepEvent:
    case dragEndEvent:
        return secondary ? secondaryDragClass : dragClass;
    case 7:
    case 8:
        return secondary ? secondaryOtherClass : otherPointerClass;
    case keyEvent: {
        int bits = keyClass;
        if (event.key.type == returnKey)
            bits |= returnClass;
        if (event.key.type == escapeKey || event.key.type == backspaceKey)
            bits |= secondary ? secondaryClickClass : clickClass;
        return bits;
    }
    case dragOverEvent:
    case dropEvent:
        return dropClass;
    default:
        return 0;
    }
}

// The first candidate whose flags share a bit with the event wins, and for each candidate
// construction is tried before manipulation. On a false return the target is left empty.
bool Document::getEventTarget(DEInputEvent* event, EventTarget* target)
{
    *target = EventTarget{nullptr, 0, noTarget};
    const int bits = eventClassBits(*event);
    if (bits == 0)
        return false;
    sDEObject* boxObject = event->viewBox ? event->viewBox->object : nullptr;
    const bool boxIsView = boxObject && DEIsA(boxObject, id::view) > 0;
    // An object in the box comes before the active tool unless it is a view, which comes after it,
    // so that a view takes only what the tool doesn't want. The arrow tool is the last resort.
    sDEObject* const candidates[] = {boxIsView ? nullptr : boxObject, mActiveTool, boxIsView ? boxObject : nullptr,
                                     mArrowTool};
    for (sDEObject* candidate : candidates) {
        if (!candidate)
            continue;
        int flags = flagsOf(candidate, de::id::get_constructor_flags);
        if (flags & bits) {
            // The mask is applied after the match, so vertical placement changes which implicit
            // objects may be made for the receiver, not which receiver is chosen.
            if (mVerticalPlacement)
                flags &= (event->modifiers & shiftModifier) ? ~0x700 : ~otherImplicitsFlag;
            *target = EventTarget{candidate, flags, constructionTarget};
            return true;
        }
        flags = flagsOf(candidate, de::id::get_manipulation_flags);
        if (flags & bits) {
            *target = EventTarget{candidate, flags, manipulationTarget};
            return true;
        }
    }
    return false;
}

// Returns 0 when nobody takes the event, -1 on failure, and otherwise the receiver's status. The
// picks are filled before the receiver runs and cleaned up after it, so a receiver that keeps an
// implicit object must have its slot emptied by then.
int Document::processInputEvent(DEInputEvent* event)
{
    event->eventSerial = ++mAnimationStepCount;
    // Pointer moves leave the active layout and the kept pick alone, so label typing can still use
    // the ray of the last other event in a view box.
    if (event->kind != pointerMoveEvent && event->viewBox) {
        setActiveLayout(event->viewBox);
        if (event->pickVector) {
            mKeptPickVector = *event->pickVector;
            // The copied vector still points at the event's own entries. Count, capacity and
            // pointer are reset so that only the ray data outlives the event.
            mKeptPickVector.n = 0;
            mKeptPickVector.nMax = 0;
            mKeptPickVector.entries = nullptr;
        } else {
            mKeptPickVector.hasRay = false;
        }
    }
    // This comes before the receiver is sought, so old highlights and hints go even when nobody
    // takes the new event. The sets are emptied before the hint objects they hold are destroyed.
    clearDocumentSet(hintsSet);
    clearDocumentSet(hiliteSet);
    destroyHints();
    applyToolState();

    EventTarget target{};
    if (!getEventTarget(event, &target))
        return 0;

    DEPickVector* pv = event->pickVector;
    EventPicks picks{pv && pv->entries ? pv : nullptr, nullptr, -1};
    // Registered so that dropFromEventPicks can reach these picks while the receiver runs. The
    // address is that of a local variable, which is why the guard below removes it on every way
    // out.
    mEventPicks.push_back(&picks);
    struct Processed {
        std::vector<EventPicks*>& inProcess;
        ~Processed() { inProcess.pop_back(); }
    } processed{mEventPicks};
    if (picks.picks) {
        // Both bounds are needed, because n may count more picks than the nMax entries there is
        // room for.
        for (int i = 0; i < pv->n && i < pv->nMax; ++i) {
            DEPickInfo& pick = pv->entries[i];
            std::ranges::fill(pick.implicit, nullptr);
            if (isOneOf(pick.kind, kDirectPicks)) {
                if (target.flags & pickedObjectsFlag)
                    pick.implicit[0] = pick.objects[0];
                continue;
            }
            // Each sort of pick needs its own flag from the receiver; without it the slots stay
            // empty and nothing is made for that pick.
            const int needed = pick.kind == emptySpacePick ? pointsInSpaceFlag
                : isSubObjectPick(pick.kind)               ? subObjectsFlag
                                                           : otherImplicitsFlag;
            if (!(target.flags & needed))
                continue;
            mPointInSpaceInfo.vertical = mVerticalPlacement && (event->modifiers & shiftModifier);
            mPointInSpaceInfo.option = (event->modifiers & optionModifier) != 0;
            if (!createImplicitObjects(pv, i))
                DEFails(0);
            // The point and its index are remembered together, because after the receiver has run
            // an empty slot at that index shows that the point was taken.
            if (pick.kind == emptySpacePick && pick.implicit[0]) {
                picks.newPoint = pick.implicit[0];
                picks.newPointIndex = i;
            }
        }
        checkImplicits(pv, event->pickRequest);
    }

    // Cleared before the receiver runs, so that a point found here afterwards doesn't come from an
    // earlier event.
    mPointMadeInSpace = nullptr;
    const int status = target.kind == manipulationTarget ? processManipulatorInputEvent(event, target)
                                                         : processConstructorInputEvent(event, target);
    // The point gets its hints only if its slot was emptied while newPoint is still set. A point
    // still in its slot is about to be destroyed below, and one that left the document has had
    // newPoint cleared.
    if (status >= 0 && picks.newPoint && pv->entries[picks.newPointIndex].implicit[0] == nullptr)
        addNewPointHints(picks.newPoint);
    else if (status >= 0 && mPointMadeInSpace)
        addNewPointHints(mPointMadeInSpace);
    mPointMadeInSpace = nullptr;
    for (sDEObject* hint : mHints)
        insertInDocumentSet(hintsSet, hint);
    if (picks.picks)
        for (int i = 0; i < pv->n && i < pv->nMax; ++i)
            if (!takesPickedObject(pv->entries[i]))
                destroyImplicits(pv->entries[i]);
    return status < 0 ? -1 : status;
}

// A member that leaves the document while an event goes on leaves the event's picks too; what else
// its pick made still goes at the end of the event.
void Document::dropFromEventPicks(sDEObject* member)
{
    // Covers every event in process, since handling one event can lead to another before the first
    // is done.
    for (EventPicks* event : mEventPicks) {
        // Clearing the slot alone would make the point look taken by the receiver, and
        // processInputEvent would then draw hints for an object that has gone.
        if (event->newPoint == member)
            event->newPoint = nullptr;
        DEPickVector* pv = event->picks;
        for (int i = 0; pv && i < pv->n && i < pv->nMax; ++i)
            std::ranges::replace(pv->entries[i].implicit, member, nullptr);
    }
}

// A point in space that a tool took or made shows where it lies: a ring on its grid and arrows along the
// directions it moves in (up and down alone while it is placed vertically).
void Document::addNewPointHints(sDEObject* point)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sMKPoint3* handle = nullptr;
    if (!mk || DEProcessMessage(point, de::id::get_kernel_handle, &handle) < 0 || !handle)
        return;
    double xyzw[4] = {0.0, 0.0, 0.0, 0.0};
    if (mk->GetPointDoubleCoordinates3(handle, xyzw) < 0)
        return;
    // The coordinates are homogeneous, so (2, 4, 6, 2) becomes (1, 2, 3). The exponent test
    // divides only when the weight is at least 2 to the power -40 in size; smaller weights leave
    // the values as they are.
    if (int exponent = 0; xyzw[3] != 0.0 && (std::frexp(xyzw[3], &exponent), exponent > -40))
        for (int i = 0; i < 3; ++i)
            xyzw[i] /= xyzw[3];
    if (sDEObject* hint = DECreateObject(geometry::pointhint3, mDocument, nullptr)) {
        DEPointhintInfo info{xyzw[0], xyzw[1], xyzw[2], 4.0};
        DEProcessMessage(hint, geometry::set_pointhint_info, &info);
        // Hints are collected in mHints; processInputEvent puts them into hintsSet after the
        // receiver returns, and the next event destroys them.
        mHints.push_back(hint);
    }
    const double up[3] = {0.0, 0.0, 1.0};
    const double alongX[3] = {1.0, 0.0, 0.0};
    const double alongY[3] = {0.0, 1.0, 0.0};
    std::vector<const double*> directions;
    // The vertical setting is the one stored when the picks of this event were prepared.
    if (mPointInSpaceInfo.vertical)
        directions = {up};
    else
        directions = {alongX, alongY};
    for (const double* d : directions) {
        sDEObject* hint = DECreateObject(geometry::arrowhint3, mDocument, nullptr);
        // A hint that can't be made is skipped; the others still appear.
        if (!hint)
            continue;
        DEArrowhintInfo info{{xyzw[0], xyzw[1], xyzw[2]}, {d[0], d[1], d[2]}};
        DEProcessMessage(hint, geometry::set_arrowhint_info, &info);
        mHints.push_back(hint);
    }
}

// False means a failure. True with slot 0 still empty means that this pick simply gives no
// implicit object, so callers must look at the slot as well.
bool Document::createImplicitObjects(DEPickVector* pv, int index)
{
    if (!pv)
        return false;
    DEPickInfo& pick = pv->entries[index];
    if (pick.kind != emptySpacePick) {
        DECreateImplicitObjects request{pv, index, mDocument};
        // The picked objects are asked in turn, and the first one that fills slot 0 ends the
        // search.
        for (sDEObject* picked : pick.objects) {
            if (!picked)
                continue;
            if (UI_FAILS(DEProcessMessage(picked, de::id::create_implicit_objects, &request) >= 0, "status >= 0"))
                return false;
            if (pick.implicit[0])
                break;
        }
        return true;
    }
    sDEObject* relation = DECreateObject(geometry::free_point_in_space3, mDocument, nullptr);
    sDEObject* point = DECreateObject(geometry::point3, mDocument, nullptr);
    // Copes with either object being null, so it also serves when only one of the two could be
    // created.
    auto discard = [&] {
        if (relation)
            DEDestroyObject(relation);
        if (point)
            DEDestroyObject(point);
    };
    if (UI_FAILS(relation && point, "fpis != 0")) {
        discard();
        return false;
    }
    DEPointInSpaceInfo creation{mPointInSpaceInfo.x, mPointInSpaceInfo.y, mPointInSpaceInfo.z,
                                mPointInSpaceInfo.vertical, mPointInSpaceInfo.option};
    // The creation settings and the output point are attached before the relation is positioned,
    // so that positioning can use both.
    DEProcessMessage(relation, geometry::set_fpis_creation_info, &creation);
    DESetAttribute(relation, geometry::out_point, 1, &point);
    const int placed = DEProcessMessage(relation, de::id::set_position_from_pick_vector, pv);
    if (UI_FAILS(placed >= 0, "status>=0")) {
        discard();
        return false;
    }
    // Zero is not an error: the ray gives no usable position, so both objects go and the slots
    // stay empty.
    if (placed == 0) {
        discard();
        return true;
    }
    // From here on the slots own the point and its relation. That is why a failing operate below
    // doesn't discard them: the cleanup at the end of the event does.
    pick.implicit[0] = point;
    pick.implicit[1] = relation;
    return !UI_FAILS(DEProcessMessage(relation, de::id::operate, nullptr) >= 0, "status >= 0");
}

// Returns false when there was nothing to check. Otherwise each implicit object made for a pick is
// destroyed, replaced by an equal existing object, or kept with its companions tidied up.
bool Document::checkImplicits(DEPickVector* pv, DERenderDocumentWorkspace* request)
{
    if (!pv || !request || pv->n <= 0 || !pv->entries)
        return false;
    const int n = std::min(pv->n, pv->nMax);
    // The second pass renders the document again, so it is run only if some pick has an implicit
    // object of its own.
    if (std::none_of(pv->entries, pv->entries + n, hasOwnImplicit))
        return false;

    // A second pick pass tells which implicit objects can be seen under the pointer.
    std::vector<DEPickInfo> secondEntries(kSecondPassCapacity);
    DEPickVector second{};
    second.nMax = kSecondPassCapacity;
    second.entries = secondEntries.data();
    // The copy differs from the first request only in its pick vector, so the pass looks at the
    // same place and leaves the event's own picks untouched.
    DERenderDocumentWorkspace secondRequest = *request;
    secondRequest.pickVector = &second;
    DEProcessMessage(mDocument, id::glrender_document_workspace, &secondRequest);
    // The reported count is limited to the buffer, so a pass that finds more than 200 picks
    // doesn't lead the search past its end.
    const int seen = std::clamp(second.n, 0, kSecondPassCapacity);
    auto isSeen = [&](sDEObject* object) {
        return std::any_of(secondEntries.begin(), secondEntries.begin() + seen,
                           [object](const DEPickInfo& p) { return p.objects[0] == object; });
    };

    for (int i = 0; i < n; ++i) {
        DEPickInfo& pick = pv->entries[i];
        // Points in empty space skip both the visibility test and the comparison, as do picks that
        // stand for the object itself.
        if (pick.kind == emptySpacePick || !hasOwnImplicit(pick))
            continue;
        // An implicit object that can't be seen under the pointer is destroyed. Its pick stays in
        // the list with empty slots.
        if (!isOneOf(pick.kind, kAlwaysVisiblePicks) && !isSeen(pick.implicit[0])) {
            destroyImplicits(pick);
            continue;
        }
        sDEObject* existing = nullptr;
        if (findExistingDouble(pick.implicit[0], &existing) == 1 && existing) {
            // The existing object is spared in case a slot already refers to it.
            destroyImplicits(pick, existing);
            pick.kind = doublePick;
            std::ranges::fill(pick.objects, nullptr);
            // With the same object in objects[0] and implicit[0], takesPickedObject is true, and
            // the cleanup in processInputEvent won't destroy the existing object.
            pick.objects[0] = existing;
            pick.implicit[0] = existing;
            continue;
        }
        replaceImplicitCompanions(pv, pick);
    }
    return true;
}

// Objects made on the way to an implicit object (the line of a point on a line, say) that equal
// existing ones give way to them. The other output of the relation that makes the implicit object
// itself (the second point where a line meets a circle) stays: its relation goes with it.
void Document::replaceImplicitCompanions(DEPickVector* pv, DEPickInfo& pick)
{
    bool replaced = false;
    sDEObject* const ownRelation = DEGetControllingRelation(pick.implicit[0]);
    // Starts at 1 because checkImplicits has already compared slot 0.
    for (int slot = 1; slot < kImplicitSlots; ++slot) {
        sDEObject* companion = pick.implicit[slot];
        // The slots hold relations as well, and only geometric objects can have a double.
        if (!companion || DEIsA(companion, de::id::geometric_object) <= 0)
            continue;
        // Read before the links move: then the relation makes the existing object.
        sDEObject* relation = DEGetControllingRelation(companion);
        if (relation && relation == ownRelation)
            continue;
        sDEObject* existing = nullptr;
        if (findExistingDouble(companion, &existing) != 1 || !existing)
            continue;
        // Whatever used the companion, such as the relation that makes the implicit object, now
        // uses the existing one. This must succeed before the companion is destroyed, or its users
        // would lose their input.
        if (UI_FAILS(DERedirectAllLinks(companion, existing) == 1, "status == 1"))
            continue;
        // The companion and its relation leave the slots before they are destroyed, so the cleanup
        // at the end of the event doesn't destroy them twice.
        for (sDEObject*& other : pick.implicit)
            if (&other != &pick.implicit[0] && (other == companion || (relation && other == relation)))
                other = nullptr;
        DEDestroyObject(companion);
        if (relation)
            DEDestroyObject(relation);
        replaced = true;
    }
    if (!replaced)
        return;
    // An input of this relation may have been replaced, so the implicit object is placed from the
    // pick again and recomputed.
    if (ownRelation) {
        DEProcessMessage(ownRelation, de::id::set_position_from_pick_vector, pv);
        DEProcessMessage(ownRelation, de::id::operate, nullptr);
    }
    sDEObject** end = pick.implicit + kImplicitSlots;
    // Closes the gaps behind slot 0: P, null, R, null becomes P, R, null, null.
    std::fill(std::remove(pick.implicit + 1, end, nullptr), end, nullptr);
}

// Gives 1 and the first match, 0 when there is none, and -1 when a comparison fails or there is
// nowhere to put the result.
int Document::findExistingDouble(sDEObject* object, sDEObject** existing)
{
    if (!existing)
        return -1;
    *existing = nullptr;
    if (!object)
        return 0;
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    // Only members of the object's own class are compared; the object may be among them, so the
    // loop skips it.
    DEGetMembersMatchingClass(mDocument, DEGetClass(object), &stream);
    // For these two classes one may lie within a larger one without being equal to it, so
    // incidence has to hold in both directions.
    const bool both = DEIsA(object, geometry::subplane3) > 0 || DEIsA(object, geometry::subline3) > 0;
    for (sDEObject* member : members) {
        // Passes over members that can't stand in for the new object: itself, undefined ones,
        // uncommitted ones, those without an ID, and those with state bit 256 that no relation
        // controls.
        if (member == object || !DEGetObjectStateBits(member, DE_STATE_DEFINED)
            || (DEGetObjectStateBits(member, 256) && !DEGetControllingRelation(member))
            || DEGetObjectStateBits(member, notCommittedBit) || DEGetID(member) == 0)
            continue;
        int incident = DEProcessMessage(object, de::id::is_incident_to, member);
        if (incident < 0)
            return -1;
        if (incident == 1 && both) {
            incident = DEProcessMessage(member, de::id::is_incident_to, object);
            if (incident < 0)
                return -1;
        }
        if (incident == 1) {
            *existing = member;
            return 1;
        }
    }
    return 0;
}

// mManipulationTarget and mManipulationState carry a drag from one event to the next. The receiver
// sets the state through input.state, and key events change neither.
int Document::processManipulatorInputEvent(DEInputEvent* event, const EventTarget& target)
{
    const bool key = event->kind == keyEvent;
    if (!key && target.object != mManipulationTarget && mManipulationState) {
        // The previous receiver's drag ends here.
        DEInputEvent end = *event;
        // The old receiver gets a copy of the present event turned into a drag end, along with its
        // own state, so that it can finish before the new receiver starts. The caller's event
        // stays unchanged.
        end.kind = dragEndEvent;
        DEProcessManipulatorInput input{&end, nullptr, mDocument, mManipulationState, 0, nullptr, 0, 0};
        if (mManipulationTarget)
            DEProcessMessage(mManipulationTarget, de::id::process_manipulator_input, &input);
        mManipulationState = nullptr;
    }
    // A step or end of a drag means nothing to an object that didn't get the event before it, so
    // it is dropped and reported as not handled.
    if ((event->kind == dragStepEvent || event->kind == dragEndEvent) && target.object != mManipulationTarget) {
        clearTooltip();
        return 0;
    }
    sDEObjectStream hints{appendToHints, &mHints};
    DEProcessManipulatorInput input{event, nullptr, mDocument, mManipulationState,
                                    event->kind == pointerMoveEvent ? 1 : 0, &hints, 0, 0};
    const int status = DEProcessMessage(target.object, de::id::process_manipulator_input, &input);
    if (!key) {
        mManipulationTarget = target.object;
        mManipulationState = input.state;
        // After a drag end the receiver must have cleared its state; one that is still set counts
        // as a failure, and the highlighting is skipped.
        if (event->kind == dragEndEvent && mManipulationState)
            return -1;
    }
    if (input.object) {
        bool fast = false;
        if (event->kind == pointerMoveEvent) {
            DESettingsDoubleData threshold{L"app_settings/arrow_tool_mouse_speed_threshold", 0.0};
            sDEObject* owner = DEGetOwner(mDocument);
            const double squared = owner && DEProcessMessage(owner, id::get_settings_double_value, &threshold) == 1
                ? threshold.value * threshold.value
                : kDefaultSpeedThresholdSquared;
            // With the default threshold a speed of (3, 3) gives 18 and is fast, while (3, 2)
            // gives 13 and is not.
            fast = event->speedX * event->speedX + event->speedY * event->speedY > squared;
        }
        insertInDocumentSet(hiliteSet, input.object);
        // Pointing at a label also highlights the object that it labels.
        if (DEIsA(input.object, de::id::text) > 0)
            if (sDEObject* relation = DEGetControllingRelation(input.object))
                if (sDEObject* labelled = DELookupAttributeElement(relation, de::id::in_object, 0, 1, 0))
                    insertInDocumentSet(hiliteSet, labelled);
        sDEObject* shown = input.object;
        setTooltip(input.tooltipKey, input.tooltipKey2, 1, &shown, event->x, event->y + 20, false, false, false, 0,
                   false, false);
        const bool surface =
            DEProcessMessage(DEDereference(input.object), de::id::get_pick_rank, nullptr) == surfacePickRank;
        // The tooltip waits while the pointer is moving fast or is over a surface, and otherwise
        // comes without delay.
        event->tooltipDelay = fast || surface ? 200 : 0;
        // A cursor that is already set takes precedence over the pointing hand.
        if (event->cursor == 0)
            event->cursor = DE_CURSOR_POINTING_HAND;
    } else {
        setTooltip(input.tooltipKey, input.tooltipKey2, 0, nullptr, event->x, event->y + 20, false, false, false, 0,
                   false, false);
    }
    // A status of 1 or less comes back as 1, so processInputEvent reports the event as taken even
    // when no object was found.
    return status > 1 ? status : 1;
}

} // namespace ui
