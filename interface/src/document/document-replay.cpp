// The construction replay: the document numbers its geometric objects as steps, inputs before
// what is made from them, and the renderer draws only the steps up to the position shown. A step
// number is the engine's replay id of the object; a label that only names its anchor shares the
// anchor's step.
#include "document/document.h"

#include "clipboard/clipboard-copies.h"
#include "document/object-order.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include <unordered_set>

#include <algorithm>

namespace ui {

namespace {

// The values are the numbers an action message carries, so renumbering them changes what a
// sender's request does.
enum ReplayAction { first = 0, previous = 1, next = 2, last = 3, goTo = 4, cyclingOn = 5, cyclingOff = 6 };

// Such records get no step, are not flashed as inputs, and pass the rendering filter at every
// position.
bool isStyleRecord(sDEObject* object)
{
    return isA(object, de::id::engine_class_2067);
}

// The controlling relation's inputs that are geometric objects.
std::vector<sDEObject*> geometricInputs(sDEObject* relation)
{
    std::vector<sDEObject*> inputs;
    // An object without a controlling relation has no inputs, so the numbering walk treats it as a
    // starting point.
    if (!relation)
        return inputs;
    DEObjectStreamToVector toInputs(inputs);
    sDEObjectStream stream = toInputs.stream();
    DEGetMatchingSubjects(relation, DE_LINK_INPUT, de::id::geometric_object, &stream);
    return inputs;
}

// A measure's output gets a step of its own even when a label shows it.
bool isMeasure(sDEObject* object)
{
    sDEObject* relation = DEGetControllingRelation(object);
    return isA(relation, geometry::volume_of_object3) || isA(relation, geometry::area_of_object3)
        || isA(relation, geometry::length_of_object3);
}

// The step a label text shares with its anchor; 0 when it takes a step of its own.
int sharedLabelStep(sDEObject* relation)
{
    if (!isA(relation, de::id::label))
        return 0;
    sDEObject* anchor = DELookupAttributeElement(relation, de::id::in_object, 0, 0, de::id::geometric_object);
    sDEObject* shown = DELookupAttributeElement(relation, de::id::engine_attribute_2078, 0, 0, 0);
    // The anchor must already have its number when this runs. An anchor still at 0 has no step to
    // share, so the label takes its own.
    if (!anchor || DEGetReplayID(anchor) == 0)
        return 0;
    // A label that shows its anchor itself, or a measure, has content of its own to reveal. With
    // an anchor at step 4, such a label gets a new step, while one showing something else appears
    // with step 4.
    if (shown && (shown == anchor || isMeasure(shown)))
        return 0;
    return DEGetReplayID(anchor);
}

void notifyOwner(sDEObject* document)
{
    if (sDEObject* owner = DEGetOwner(document))
        DEProcessMessage(owner, id::notify_replay_construction_state_changed, nullptr);
}

} // namespace

// Ends the replay: size 0 is the mark the other methods test for "no replay running". The cycling
// flag is left as it was.
void Document::replayConstruction_reset()
{
    // The numbers are cleared while the table still lists their objects, so this must come before
    // the table is dropped.
    if (mReplayConstructionData.objTable)
        for (sDEObject* object : *mReplayConstructionData.objTable)
            DESetReplayID(object, 0);
    mReplayConstructionData.objTable.reset();
    mReplayConstructionData.size = 0;
    mReplayConstructionData.index = 0;
}

void Document::replayConstruction_prepare()
{
    replayConstruction_reset();
    mReplayConstructionData.objTable = std::make_unique<std::vector<sDEObject*>>();
    // The sorted set fixes the order in which objects are tried; the walk then moves inputs ahead
    // where a construction needs it.
    ObjectSetSortedByID candidates;
    DEObjectStreamToSetSortedByID toCandidates(candidates);
    sDEObjectStream stream = toCandidates.stream();
    DEGetMembersMatchingClass(mDocument, de::id::geometric_object, &stream);
    // The walk takes 0 to mean "not numbered yet", so a number left from an earlier replay would
    // keep its object out of the new table.
    for (sDEObject* object : candidates)
        DESetReplayID(object, 0);
    mReplayConstructionData.objTable->reserve(candidates.size());
    // Steps start at 1 because 0 means that an object has no step.
    int counter = 1;
    for (sDEObject* object : candidates) {
        if (!object)
            continue;
        // An object already numbered as an input of an earlier one also gives 1; the walk just
        // finds nothing to do for it.
        const int r = replayConstruction_insertNewStep(object, &counter);
        static_cast<void>(UI_FAILS(r == 1, "r==1"));
    }
    if (mReplayConstructionData.objTable->empty()) {
        replayConstruction_reset();
        return;
    }
    // Size counts positions, not steps: position 0 shows none of the steps. Three steps give size
    // 4 and positions 0 to 3.
    mReplayConstructionData.size = int(mReplayConstructionData.objTable->size()) + 1;
    mReplayConstructionData.index = 0;
}

// Inputs take their steps before the objects made from them. The walk keeps its own stack, as
// a document decides how deep constructions go, and marks what it is inside so that relations
// that form a cycle end it.
int Document::replayConstruction_insertNewStep(sDEObject* object, int* counter)
{
    if (!object || !counter || *counter < 1)
        return 0;
    // Decides who may be numbered. The first test also drops an object reached a second time
    // through another construction, so it does not get two steps.
    auto takesPart = [](sDEObject* o) {
        return DEGetReplayID(o) == 0 && DEGetID(o) < 0 && isA(o, de::id::geometric_object) && !isStyleRecord(o)
            && DEGetObjectStateBits(o, 256) == 0;
    };
    struct Frame {
        sDEObject* object;
        sDEObject* relation;
        std::vector<sDEObject*> inputs;
        // Index of the next input to look at, so that a frame resumes where it stopped once the
        // frames above it are done.
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    std::unordered_set<sDEObject*> inProgress;
    // Refusing what is in progress breaks cycles. If A needs B and B needs A, entering A pushes B,
    // B's request for A is refused, B becomes step 1 and A step 2.
    auto enter = [&](sDEObject* o) {
        if (!takesPart(o) || inProgress.contains(o))
            return;
        sDEObject* relation = DEGetControllingRelation(o);
        stack.push_back({o, relation, geometricInputs(relation)});
        inProgress.insert(o);
    };
    enter(object);
    while (!stack.empty()) {
        // This reference points into the vector, and entering an input may reallocate it. It must
        // not be used after that call; the loop fetches it again on each round.
        Frame& top = stack.back();
        if (top.next < top.inputs.size()) {
            sDEObject* input = top.inputs[top.next++];
            if (input)
                enter(input);
            continue;
        }
        // All inputs have been handled by now. For a segment C made from points A and B, the table
        // becomes A, B, C with steps 1, 2, 3.
        sDEObject* done = top.object;
        // A label sharing a step is not put in the table and does not advance the counter.
        if (const int step = sharedLabelStep(top.relation)) {
            DESetReplayID(done, step);
        } else {
            // Table and counter advance together, so step k is at table[k - 1]. Stepping,
            // truncating and filtering all rely on this.
            mReplayConstructionData.objTable->push_back(done);
            DESetReplayID(done, (*counter)++);
        }
        inProgress.erase(done);
        stack.pop_back();
    }
    return 1;
}

void Document::replayConstruction_truncate()
{
    if (mReplayConstructionData.size == 0 || !mReplayConstructionData.objTable)
        return;
    // Removing members must not end the replay while its steps are cut.
    mReplayConstructionData.size = 0;
    OwnedObjectSet cut = newObjectSet();
    if (!cut) {
        replayConstruction_reset();
        return;
    }
    const std::vector<sDEObject*>& table = *mReplayConstructionData.objTable;
    bool any = false;
    // Collects the steps after the position shown. With 5 steps and index 3, k runs over 5 and 4,
    // and steps 1 to 3 stay; index 0 cuts every step.
    for (std::size_t k = table.size(); k > std::size_t(mReplayConstructionData.index); --k)
        if (sDEObject* object = table[k - 1])
            any = DEInsertObjectInSet(cut.get(), object) > 0 || any;
    // The reset writes to the objects in the table, so it comes before they are deleted. It also
    // destroys the vector behind the table reference, which must not be used below.
    replayConstruction_reset();
    // With nothing collected, the document and its recovery state stay untouched.
    if (!any)
        return;
    deleteObjects(mDocument, cut.get());
    markRecoveryState(true);
}

// Returns -1 for a refused request, 0 when position and cycling stay as they were, and 1 after a
// change, which is also when the owner is notified.
int Document::replayConstruction_processAction(const DEReplayConstructionActionData* action)
{
    // The order matters: the null test protects the reads after it, and a size of at least 1 keeps
    // the clamp's bounds below in order.
    if (mReplayConstructionData.size == 0 || UI_FAILS(action != nullptr, "rcad!=0")
        || UI_FAILS(action->action >= 0, "rcad->action>=0")
        || UI_FAILS(action->action < DE_DOC_REPLAY_CONSTRUCTION_ACTION_COUNT,
                    "rcad->action<DE_DOC_REPLAY_CONSTRUCTION_ACTION_COUNT"))
        return -1;
    ReplayConstructionData& replay = mReplayConstructionData;
    const int oldIndex = replay.index;
    const bool oldCycling = replay.cycling;
    switch (action->action) {
    case first:
        replay.index = 0;
        break;
    case previous:
        if (replay.index > 0)
            --replay.index;
        break;
    case next:
        // The last position is size - 1. With three steps, size is 4 and the index stops at 3.
        if (replay.index < replay.size - 1)
            ++replay.index;
        break;
    case last:
        replay.index = replay.size - 1;
        break;
    case goTo:
        // A target out of range leaves the index alone, so the call ends with 0 and no notice.
        if (action->index >= 0 && action->index < replay.size)
            replay.index = action->index;
        break;
    case cyclingOn:
    case cyclingOff:
        replay.cycling = action->action == cyclingOn;
        break;
    }
    static_cast<void>(UI_FAILS(0 <= replay.index, "0<=mReplayConstructionData.index"));
    static_cast<void>(
        UI_FAILS(replay.index < replay.size, "mReplayConstructionData.index<mReplayConstructionData.size"));
    replay.index = std::clamp(replay.index, 0, replay.size - 1);
    if (replay.index == oldIndex && replay.cycling == oldCycling)
        return 0;
    // The index has already moved, so the flash concerns the step that has just appeared. Jumps
    // and steps back do not flash.
    if (action->action == next)
        flashShownStepInputs();
    notifyOwner(mDocument);
    return 1;
}

// The inputs of the step just shown go into the created set, which the creation highlight pulses.
void Document::flashShownStepInputs()
{
    const ReplayConstructionData& replay = mReplayConstructionData;
    if (!replay.objTable || replay.index < 1)
        return;
    // Position 1 shows the first table entry, hence the offset; position 0 has returned above.
    sDEObject* shown = (*replay.objTable)[std::size_t(replay.index - 1)];
    sDEObject* relation = shown ? DEGetControllingRelation(shown) : nullptr;
    if (!relation)
        return;
    std::vector<sDEObject*> flashed;
    for (sDEObject* input : geometricInputs(relation))
        if (input && !isStyleRecord(input))
            flashed.push_back(input);
    // A distance mark is flashed together with its inputs.
    if (isA(shown, geometry::distance_mark3))
        flashed.push_back(shown);
    bool inserted = false;
    for (sDEObject* object : flashed) {
        DEDocumentSetInfo info{createdSet, 1, &object, nullptr};
        // The message stands before the "or", so an earlier success does not skip the remaining
        // objects.
        inserted = DEProcessMessage(mDocument, id::insert_in_document_set, &info) > 0 || inserted;
    }
    if (inserted)
        DEProcessMessage(mDocument, id::refresh_window, nullptr);
}

// Returns 1 to draw, 0 to hide and -1 when a replay runs but no object was given.
int Document::replayConstruction_filter(sDEObject* object) const
{
    const ReplayConstructionData& replay = mReplayConstructionData;
    if (replay.size == 0 || !replay.objTable)
        return 1;
    if (!object)
        return -1;
    // What takes no part in the numbering is drawn at every position, even at 0.
    if (DEGetReplayID(object) == 0 || DEGetID(object) > 0 || !isA(object, de::id::geometric_object)
        || isStyleRecord(object))
        return 1;
    if (replay.index == 0)
        return 0;
    sDEObject* current = (*replay.objTable)[std::size_t(replay.index - 1)];
    if (!current)
        return 0;
    // At index 2, objects with steps 1 and 2 are drawn and step 3 is hidden. A label carrying its
    // anchor's number appears together with the anchor.
    return DEGetReplayID(object) <= DEGetReplayID(current) ? 1 : 0;
}

// get_document_replay_construction_info, replay_construction_enter,
// replay_construction_process_action, replay_construction_quit,
// replay_construction_rendering_object_filter, replay_construction_truncate_from_index.
int Document::replayMessage(int messageId, void* data)
{
    switch (messageId) {
    case id::get_document_replay_construction_info: {
        auto* info = static_cast<DEReplayConstructionInfo*>(data);
        if (UI_FAILS(info != nullptr, "rci!=0"))
            return -1;
        *info = DEReplayConstructionInfo{};
        // Activity is derived from size, so entering a replay on a document with nothing to number
        // still reports inactive.
        info->active = mReplayConstructionData.size > 0;
        info->size = mReplayConstructionData.size;
        info->index = mReplayConstructionData.index;
        info->cycling = mReplayConstructionData.cycling;
        return 1;
    }
    case id::replay_construction_enter:
        if (sDEObject* owner = DEGetOwner(mDocument))
            DEProcessMessage(owner, id::activate_tool, nullptr);
        replayConstruction_prepare();
        notifyOwner(mDocument);
        return 1;
    case id::replay_construction_quit:
        replayConstruction_reset();
        notifyOwner(mDocument);
        return 1;
    case id::replay_construction_truncate_from_index:
        replayConstruction_truncate();
        // Truncation returns early without a reset when no replay is running; this call leaves the
        // same cleared state on each path.
        replayConstruction_reset();
        notifyOwner(mDocument);
        return 1;
    case id::replay_construction_process_action:
        return replayConstruction_processAction(static_cast<const DEReplayConstructionActionData*>(data));
    default:
        // Any other id is taken as the filter question, with data as the object, so the caller
        // must route only the ids listed above.
        return replayConstruction_filter(static_cast<sDEObject*>(data));
    }
}

} // namespace ui
