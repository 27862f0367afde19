// Undo works on serialisations, not on commands: each recorded step keeps the two delta trees
// between the serialisation taken then and the one before it. The document also remembers the
// undo depth at which it was last clean, which keeps the modified flag right through undo and
// redo.
#include "document/document.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

constexpr std::wstring_view kUndoRedoWarning = L"An error occured during undo/redo operation.";

void warnUndoRedoFailed()
{
    sDEConsole console{};
    DEGetConsole(&console);
    if (!console.mark || !console.write)
        return;
    console.mark(console.user, DEWarning);
    console.write(console.user, kUndoRedoWarning.data(), int(kUndoRedoWarning.size()));
    console.mark(console.user, DEEnd);
}

struct Deltas {
    int status;
    OwnedTree forward;
    OwnedTree back;
    // Whether the way the views are looked at changed in what the file keeps of it (lookOf).
    bool lookChanged = false;
};

// The engine owns neither input; whatever trees it hands out are ours, also on failure.
Deltas buildDeltaTrees(sDETreeRep* older, sDETreeRep* newer)
{
    sDETreeRep* forward = nullptr;
    sDETreeRep* back = nullptr;
    int status = DEBuildDeltaTrees(older, newer, &forward, &back);
    return {status, OwnedTree(forward), OwnedTree(back)};
}

sDETreeRep* childElement(const sDETreeRep* element, int id)
{
    for (sDETreeRep* child = element->child; child; child = child->next)
        if (child->id == id)
            return child;
    return nullptr;
}

const wchar_t* childText(const sDETreeRep* element, int id)
{
    const sDETreeRep* child = childElement(element, id);
    return child ? child->text : nullptr;
}

// Unlinks and destroys the root's children that leftOut picks.
template <typename LeftOut>
void leaveOutChildren(sDETreeRep* root, LeftOut leftOut)
{
    sDETreeRep** link = &root->child;
    while (sDETreeRep* child = *link) {
        if (!leftOut(child)) {
            link = &child->next;
            continue;
        }
        *link = child->next;
        child->next = nullptr;
        DEDestroyTreeRep(child);
    }
}

// The document's own toolbar: its toolbars, its toolsets and the reference that names the toolbar
// it shows.
bool isToolbarPart(const sDETreeRep* child)
{
    if (child->id == id::toolbar || child->id == id::toolset)
        return true;
    const wchar_t* name = childText(child, de::id::object_id);
    return child->id == de::id::reference && name && std::wstring_view(name) == L"document_toolbar";
}

// isToolbarPart for a member of the live document.
bool isToolbarMember(sDEObject* member)
{
    const int classId = DEGetClass(member);
    if (classId == id::toolbar || classId == id::toolset)
        return true;
    if (classId != de::id::reference)
        return false;
    const int name = DEGetStringIndex(L"document_toolbar", 0);
    return name > 0 && DEGetID(member) == name;
}

// The document's serialisation as a recorded state. The display scale, the replay's cycling, the
// animation's state and the document's own toolbar are left out: the scale, fit and toolbar
// commands, the replay palette and the animation change them without an undo step, and a state
// that held them would have the next step carry the change, so that undoing that step took the
// zoom back too, stopped the cycling, set a running animation back to its start, which restarts
// its clocks, or took the toolbar away from under the reference that names it. The file still
// holds them all, which the modified flag heeds for the scale and the toolbar (differsFromSaved).
OwnedTree recordedState(sDEObject* document)
{
    OwnedTree state(DESerializeObjectForUndo(document));
    if (state)
        leaveOutChildren(state.get(), [](const sDETreeRep* child) {
            return child->id == id::display_scale || child->id == id::replay_construction_cycling_mode
                || child->id == id::animation_state || isToolbarPart(child);
        });
    return state;
}

// A part of a state and the element whose children hold it.
struct Part {
    sDETreeRep* parent;
    sDETreeRep* node;
};

// What an object's element holds of the way the document is looked at rather than of what it is
// made of: a crystal ball's turn (the ball, the transformation it drives and the centre it turns
// about once centring moved it out of the ball: the root's members that driven names), the spin a
// view was given, a menu item's state, which the contextual menu sets from the selection. None for
// objects of other kinds.
std::optional<std::vector<Part>> viewingPartsOf(sDETreeRep* root, sDETreeRep* parent, sDETreeRep* element,
                                                std::vector<const wchar_t*>& driven)
{
    std::vector<Part> parts;
    if (parent == root && element->id == geometry::free_crystal_ball3) {
        parts.push_back({root, element});
        if (const sDETreeRep* attributes = childElement(element, de::id::object_attributes))
            for (int attribute : {geometry::out_transfo, geometry::in_center})
                if (const wchar_t* name = childText(attributes, attribute))
                    driven.push_back(name);
    } else if (element->id == id::menu) {
        if (sDETreeRep* state = childElement(element, id::menu_state))
            parts.push_back({element, state});
    } else if (DEIsClassA(element->id, id::view) > 0) {
        if (sDETreeRep* attributes = childElement(element, de::id::object_attributes))
            if (sDETreeRep* spin = childElement(attributes, id::auto_rotate))
                parts.push_back({attributes, spin});
    } else {
        return std::nullopt;
    }
    return parts;
}

// The objects of a state that have viewing parts, by their path: the class and id of each object
// from the root down, as a delta matches them, with their parts. Only those objects get a path.
std::map<std::wstring, std::vector<Part>> viewingParts(sDETreeRep* root)
{
    struct Named {
        sDETreeRep* element;
        const wchar_t* name;
        std::size_t parent;
    };
    std::vector<Named> named{{root, L"", 0}};
    auto pathOf = [&](std::size_t at) {
        std::vector<std::size_t> chain;
        for (; at != 0; at = named[at].parent)
            chain.push_back(at);
        std::wstring path;
        for (auto step = chain.rbegin(); step != chain.rend(); ++step)
            path += L'/' + std::to_wstring(named[*step].element->id) + L' ' + named[*step].name;
        return path;
    };
    std::map<std::wstring, std::vector<Part>> parts;
    // The members a ball drives, found by their names in one pass over the root's children.
    std::unordered_multimap<std::wstring_view, std::vector<Part>*> drivenBy;
    // Documents choose how deep objects nest: the walk keeps its own stack.
    std::vector<std::size_t> pending{0};
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        sDETreeRep* parent = named[at].element;
        for (sDETreeRep* child = parent->child; child; child = child->next) {
            const wchar_t* name = childText(child, de::id::object_id);
            if (!name)
                continue;
            named.push_back({child, name, at});
            std::vector<const wchar_t*> driven;
            if (std::optional<std::vector<Part>> own = viewingPartsOf(root, parent, child, driven)) {
                std::vector<Part>& kept = parts.emplace(pathOf(named.size() - 1), std::move(*own)).first->second;
                for (const wchar_t* drivenName : driven)
                    drivenBy.emplace(drivenName, &kept);
            }
            pending.push_back(named.size() - 1);
        }
    }
    if (!drivenBy.empty())
        for (sDETreeRep* child = root->child; child; child = child->next)
            if (const wchar_t* name = childText(child, de::id::object_id))
                for (auto [ball, last] = drivenBy.equal_range(name); ball != last; ++ball)
                    ball->second->push_back({root, child});
    return parts;
}

// Takes parts out of their parents' children for a while; every child goes back to its place when
// it ends.
class SetAside {
public:
    SetAside() = default;
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

    ~SetAside()
    {
        for (auto& [parent, children] : kept_) {
            sDETreeRep** link = &parent->child;
            for (sDETreeRep* child : children) {
                *link = child;
                link = &child->next;
            }
            *link = nullptr;
        }
    }

    void take(const Part& part)
    {
        if (!kept_.contains(part.parent)) {
            std::vector<sDETreeRep*>& children = kept_[part.parent];
            for (sDETreeRep* child = part.parent->child; child; child = child->next)
                children.push_back(child);
        }
        for (sDETreeRep** link = &part.parent->child; *link; link = &(*link)->next)
            if (*link == part.node) {
                *link = part.node->next;
                return;
            }
    }

private:
    std::map<sDETreeRep*, std::vector<sDETreeRep*>> kept_;
};

// What the viewing parts of a state hold that the file keeps and that a command changes without a
// step: the spin each view was given, and each crystal ball with the point it turns about, which
// centring moves, and its panning. A ball's turn and the transformation it drives are left out, as
// are the menu items' states: drags and the spin turn a view all the time without marking the
// document modified, and the items' states are set whenever a menu opens.
std::wstring lookOf(const std::map<std::wstring, std::vector<Part>>& viewing)
{
    std::wstring look;
    DEOutStreamToString toLook(look);
    sDEOutStream stream = toLook.stream();
    for (const auto& [object, parts] : viewing) {
        if (parts.empty() || parts.front().node->id == id::menu_state)
            continue;
        look += object;
        sDETreeRep* element = parts.front().node;
        if (element->id != geometry::free_crystal_ball3) {
            DESerializeTreeRep(element, &stream);
            continue;
        }
        SetAside turn;
        for (sDETreeRep* child = element->child; child; child = child->next)
            if (child->id == geometry::azimuth || child->id == geometry::elevation)
                turn.take({element, child});
        DESerializeTreeRep(element, &stream);
        const sDETreeRep* attributes = childElement(element, de::id::object_attributes);
        const wchar_t* centre = attributes ? childText(attributes, geometry::in_center) : nullptr;
        for (auto driven = std::next(parts.begin()); centre && driven != parts.end(); ++driven) {
            const wchar_t* name = childText(driven->node, de::id::object_id);
            if (name && std::wstring_view(name) == centre)
                DESerializeTreeRep(driven->node, &stream);
        }
    }
    return look;
}

// The members a document gains without a step: the construction history that the history pane
// makes when it first shows the document, and the reference through which it finds it.
std::vector<Part> historyPaneParts(sDETreeRep* root)
{
    std::vector<Part> parts;
    for (sDETreeRep* child = root->child; child; child = child->next) {
        const wchar_t* name = childText(child, de::id::object_id);
        if (child->id != de::id::reference || !name || std::wstring_view(name) != L"history_data")
            continue;
        parts.push_back({root, child});
        const sDETreeRep* attributes = childElement(child, de::id::object_attributes);
        const wchar_t* target = attributes ? childText(attributes, de::id::reference_target) : nullptr;
        for (sDETreeRep* other = root->child; target && other; other = other->next)
            if (const wchar_t* otherName = childText(other, de::id::object_id))
                if (std::wstring_view(otherName) == target)
                    parts.push_back({root, other});
    }
    return parts;
}

// The delta trees of a step between two recorded states. The viewing parts of the objects both
// states hold are no part of it: no undo turns a view back, stops its spin or gives a menu item an
// old state, and the contextual menu's items, set when it opens, make no step of the next command.
// A step that brings or takes away a view brings or takes away its crystal ball with it. Nor is
// the history that the history pane made since the older state: undone, the step would take it
// away from under the pane.
Deltas buildStepTrees(sDETreeRep* older, sDETreeRep* newer)
{
    const std::map<std::wstring, std::vector<Part>> olderParts = viewingParts(older);
    const std::map<std::wstring, std::vector<Part>> newerParts = viewingParts(newer);
    const bool lookChanged = lookOf(olderParts) != lookOf(newerParts);
    SetAside aside;
    for (const auto& [object, parts] : olderParts)
        if (auto both = newerParts.find(object); both != newerParts.end()) {
            for (const Part& part : parts)
                aside.take(part);
            for (const Part& part : both->second)
                aside.take(part);
        }
    if (historyPaneParts(older).empty())
        for (const Part& part : historyPaneParts(newer))
            aside.take(part);
    Deltas deltas = buildDeltaTrees(older, newer);
    deltas.lookChanged = lookChanged;
    return deltas;
}

// The centres that centring moved out of the crystal balls into the document.
OwnedObjectSet movedCentres(sDEObject* document)
{
    OwnedObjectSet centres = newObjectSet();
    for (sDEObject* ball : membersOfClass(document, geometry::free_crystal_ball3))
        if (sDEObject* centre = DEGetAttributeElement(ball, geometry::in_center, 0); DEGetOwner(centre) == document)
            DEInsertObjectInSet(centres.get(), centre);
    return centres;
}

} // namespace

// Applies a delta to the live document and has what it changed recomputed: the controlling
// relation first, then the object. A centre moved out of its ball came without a step: when the
// delta takes the ball away, the centre goes with it.
int Document::applyDelta(sDETreeRep* delta)
{
    OwnedObjectSet centres = movedCentres(mDocument);
    std::list<sDEObject*> changed;
    DEObjectStreamToList toChanged(changed);
    sDEObjectStream stream = toChanged.stream();
    const int status = DEParseObjectElements(delta, mDocument, &stream);
    for (sDEObject* object : changed) {
        if (sDEObject* relation = DEGetControllingRelation(object))
            DEScheduleOperate(relation);
        DEScheduleOperate(object);
    }
    if (centres)
        for (sDEObject* centre : objectsIn(centres.get()))
            if (!DEGetFirstMatchingObserver(centre, DE_LINK_INPUT, 0))
                DEDestroyObject(centre);
    return status;
}

int Document::markRecoveryState(bool markDirty)
{
    OwnedTree current = recordedState(mDocument);
    if (!current)
        return -1;
    if (!mLastState) {
        // The first recording finds the toolbar that the file or template gave.
        if (!mSavedToolbar)
            mSavedToolbar = toolbarState();
        mLastState = std::move(current);
        return 1;
    }
    Deltas deltas = buildStepTrees(mLastState.get(), current.get());
    if (deltas.status < 0) {
        warnUndoRedoFailed();
        return -1;
    }
    // Without a step the last state still takes the way the views are looked at now: a step that
    // later takes a view away records it turned and centred as it was then.
    mLastState = std::move(current);
    // A spin chosen or a centre moved is no step, but the file keeps it: the document is modified,
    // and stays so through undo and redo until it is saved.
    if (markDirty && deltas.lookChanged) {
        mLookChangedSinceSave = true;
        setDirty(true);
    }
    if (deltas.status == 0)
        return 0;
    clearStack(mRedoStack);
    if (mSavedIndex > getUndoStackSize())
        mSavedIndex = -1;
    mUndoStack.push_back({std::move(deltas.back), std::move(deltas.forward)});
    if (markDirty)
        setDirty(true);
    return 1;
}

// A spin turns a view without a recording: the last state takes the turn, without a step, before a
// command takes views away.
void Document::refreshLastLook()
{
    if (!mLastState)
        return;
    OwnedTree current = recordedState(mDocument);
    if (current && buildStepTrees(mLastState.get(), current.get()).status == 0)
        mLastState = std::move(current);
}

// Moves up to n records from one stack to the other, applying each record's tree; a record whose
// tree fails stays moved and the answer is -1.
int Document::stepThroughStack(int n, bool backwards)
{
    std::list<BidirTransitionInfo>& from = backwards ? mUndoStack : mRedoStack;
    std::list<BidirTransitionInfo>& to = backwards ? mRedoStack : mUndoStack;
    int done = 0;
    while (done < n && !from.empty()) {
        if (backwards)
            to.splice(to.begin(), from, std::prev(from.end()));
        else
            to.splice(to.end(), from, from.begin());
        const BidirTransitionInfo& record = backwards ? to.front() : to.back();
        if (applyDelta(backwards ? record.back.get() : record.forward.get()) < 0)
            return -1;
        ++done;
    }
    // A view the steps took away was laid out again while its page still listed it, and one they
    // brought back is not yet laid out: the layout must not wait for the pages' next task step.
    if (done > 0) {
        sendWorkspaceUpdate(mDocument, false);
    }
    if (mLastState) {
        mLastState.reset();
        markRecoveryState(true);
    }
    setDirty(differsFromSaved());
    DEProcessMessage(mDocument, id::replay_construction_quit, nullptr);
    return done;
}

// The saved file holds the display scale, the toolbar and the views' spins and centres as well as
// the recorded state: any of them changed since the save keeps the document modified at the saved
// depth.
bool Document::differsFromSaved() const
{
    if (mSavedIndex != getUndoStackSize() || mDocumentValues.displayScale != mSavedDisplayScale
        || mLookChangedSinceSave)
        return true;
    if (!mSavedToolbar)
        return false;
    OwnedTree toolbar = toolbarState();
    return !toolbar || buildDeltaTrees(mSavedToolbar.get(), toolbar.get()).status != 0;
}

// The document's serialisation with nothing but its own toolbar: the toolbar parts serialised
// one by one, in member order, under an element of the document's class. The rest of the
// document, which may be large, is not serialised for it.
OwnedTree Document::toolbarState() const
{
    if (!mDocument)
        return nullptr;
    OwnedTree state(DECreateTreeRep(DEGetClass(mDocument), nullptr));
    if (!state)
        return nullptr;
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(mDocument, 0, &stream);
    for (sDEObject* member : members) {
        if (!isToolbarMember(member) || DEGetObjectStateBits(member, DE_STATE_LEFT_OUT) != 0)
            continue;
        sDETreeRep* element = DESerializeObjectForUndo(member);
        if (!element)
            return nullptr;
        DEInsertTreeRepChild(state.get(), element);
    }
    return state;
}

int Document::undo(int n)
{
    return stepThroughStack(n, true);
}

int Document::redo(int n)
{
    return stepThroughStack(n, false);
}

// Takes the document back to the last recorded state, as a preview is taken back, without
// touching the stacks or the modified flag.
int Document::recoverLastState()
{
    if (!mLastState)
        return -1;
    // What a tool made for a step it has not finished is not in the last state: taking the
    // document back would destroy it under the tool, which still holds it. The step ends first,
    // as it does before an undo.
    if (!mTemporaryObjects.empty())
        clearToolState(true, true);
    OwnedTree current = recordedState(mDocument);
    if (!current)
        return -1;
    Deltas deltas = buildStepTrees(mLastState.get(), current.get());
    if (deltas.status <= 0)
        return deltas.status == 0 ? 0 : -1;
    if (!deltas.back)
        return -1;
    return applyDelta(deltas.back.get()) < 0 ? -1 : 1;
}

// clear_document_stack, get_document_stack_size, operate_document_stack.
int Document::undoRedoMessage(int messageId, void* data)
{
    auto* request = static_cast<DEUndoRedoData*>(data);
    if (UI_FAILS(request != nullptr, "urd != 0"))
        return -1;
    if (request->which != 1 && request->which != 2)
        return -1;
    std::list<BidirTransitionInfo>& stack = request->which == 1 ? mUndoStack : mRedoStack;
    switch (messageId) {
    case id::get_document_stack_size:
        request->count = int(stack.size());
        return request->count;
    case id::clear_document_stack:
        clearStack(stack);
        return 1;
    default:
        DEProcessMessage(mDocument, id::reset_document_state, nullptr);
        mVerticalPlacement = false;
        destroyHints();
        return request->which == 1 ? undo(request->count) : redo(request->count);
    }
}

} // namespace ui
