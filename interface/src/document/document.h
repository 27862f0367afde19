// The state of a document object that the engine does not keep: its five object sets, the tool
// that runs and the objects it has taken and made, undo, replay, animation and highlighting.
// Everything reaches it as an engine message to the document object, which Document::process
// answers; the engine owns every object that the sets and lists point to, the Document only the
// undo trees and the replay table. Set membership is mirrored in the objects' state bits.
#ifndef KX3DE_INTERFACE_DOCUMENT_H
#define KX3DE_INTERFACE_DOCUMENT_H

#include "helpers/document-sets.h"
#include "helpers/owned-tree.h"

#include "de/de.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

struct EventTarget;

// Data of detect_existing_double (6030).
struct DetectExistingDouble {
    sDEObject* object;
    sDEObject* existing;
};

// Data of process_label_input_event (6170).
struct LabelInputEvent {
    sDEObject* object;
    DEKeyEvent* key;
};

// How long both tool lists were when a tool reached a step for good.
struct ToolState {
    int inputCount;
    int temporaryCount;
    // Kept as given; nothing reads it.
    bool flag;
};

// One undo step: applying back to the newer state gives the older, forward the reverse.
struct BidirTransitionInfo {
    OwnedTree back;
    OwnedTree forward;
};

// The construction replay: size 0 means it is off.
struct ReplayConstructionData {
    int size = 0;
    int index = 0;
    std::unique_ptr<std::vector<sDEObject*>> objTable;
    bool cycling = false;
};

// What a new free point in space is given.
struct PointInSpaceInfo {
    double x = 0.0, y = 0.0, z = 0.0;
    bool vertical = false;
    bool option = false;
};

// The picks of an input event while it is processed, with the point in space it made for empty
// space and that point's entry.
struct EventPicks {
    DEPickVector* picks;
    sDEObject* newPoint;
    int newPointIndex;
};

class Document {
public:
    explicit Document(sDEObject* document);
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The answer to a message sent to the document object; what the document does not handle goes
    // to the base class's proc.
    int process(int messageId, void* data);

    // Sets. A bad index or an object already in (insert) or not in (remove) the set gives false;
    // inserting sets the set's state bits on the object, removing and clearing clear them.
    bool insertInDocumentSet(int set, sDEObject* object);
    bool removeFromDocumentSet(int set, sDEObject* object);
    bool clearDocumentSet(int set);
    bool isInDocumentSet(int set, sDEObject* object) const;

    // The active page and view, chosen and stored in the document object's attributes when none is.
    sDEObject* getActivePage();
    sDEObject* getActiveView();
    // The active page's layers; null without them.
    sDEObject* getVisibleLayer();
    sDEObject* getHiddenLayer();
    // The record of the page that lists the view, whose layers the view shows; false when no page
    // lists it or that page has no default layer.
    bool getViewPageInfo(sDEObject* view, DEPageInfo* info);
    // The folded net that net commands act on; the argument has no effect.
    sDEObject* getTargetNet(int unused);
    void destroyHints();

    // The tool-state stack.
    void pushToolState(bool flag);
    void popToolState();
    void applyToolState();
    void clearToolState(bool discard, bool unused);

    // Menus of the document object, found by the id of their key.
    void initColorMenu(const wchar_t* key, sDEObject* colour, bool enabled);
    void initChoiceMenu(const wchar_t* key, sDEObject* choice, bool enabled);

    // Undo and redo.
    int markRecoveryState(bool markDirty);
    int undo(int n);
    int redo(int n);
    int recoverLastState();
    void setDirty(bool dirty);
    bool differsFromSaved() const;
    OwnedTree toolbarState() const;
    void clearStack(std::list<BidirTransitionInfo>& stack);
    void clearUndoRedoData();
    int getUndoStackSize() const;
    int getRedoStackSize() const;

    // Input.
    int processInputEvent(DEInputEvent* event);
    bool getEventTarget(DEInputEvent* event, EventTarget* target);
    int processManipulatorInputEvent(DEInputEvent* event, const EventTarget& target);
    int processConstructorInputEvent(DEInputEvent* event, const EventTarget& target);
    bool createImplicitObjects(DEPickVector* pv, int index);
    bool checkImplicits(DEPickVector* pv, DERenderDocumentWorkspace* request);
    int findExistingDouble(sDEObject* object, sDEObject** existing);
    bool processLabelInputEvent(sDEObject* object, DEKeyEvent* key, bool keepEmpty);

    // Replay: prepare numbers the steps and shows position 0 (replay stays off without a step),
    // reset ends it, truncate deletes the steps after the position shown with one undo step.
    // insertNewStep gives the object and its unnumbered inputs their steps: 1, 0 when refused.
    void replayConstruction_prepare();
    void replayConstruction_reset();
    void replayConstruction_truncate();
    int replayConstruction_insertNewStep(sDEObject* object, int* counter);
    // 1 draw, 0 hide, -1 for a null object while replay is on.
    int replayConstruction_filter(sDEObject* object) const;

    // Highlighting, layout and menu commands.
    void hiliteCreated();
    // Puts every unlocked free point into set 4; true when there was one.
    bool hiliteFreePoints();
    void clearTooltip();
    void setTooltip(int promptId, int detailId, int count, sDEObject** objects, int x, int y, bool leftOfPoint,
                    bool abovePoint, bool lastIsNew, int pickKind, bool moreAfter, bool moreBefore);
    bool getWorkspaceLayout(DEDocumentWorkspaceLayout* layout);

    // The attributes of a document set's members as a group: a value the members share, or the
    // mark of a mixed one (a null object, -1 for a number). The lock counts are always the
    // selection's.
    bool getSelectionAttributes(DEGraphicAttributesInfo* info, int set);
    int setSelectionAttributes(DEGraphicAttributesInfo* info, int set);
    bool getSelectionNumericalPrecision(int set, int* out);
    bool setSelectionNumericalPrecision(int set, int value);
    bool getSelectionAllowApprox(int set, int* out);
    bool setSelectionAllowApprox(int set, int value);
    int getSelectionLockUnlockInfo(int* lockable, int* locked);
    // The page and view under the pointer become the active ones.
    void setActiveLayout(DEBoxHierarchy* box);
    void removeView(sDEObject* view);
    void showPageLayersInBareViews();
    sDEObject* newDefaultLayer(sDEObject* page);
    void forgetPageLayers(sDEObject* page);
    void removePage(sDEObject* page);
    bool addPageFromTemplate(const std::wstring& path);
    int getMenuValue(DEMenuValue* value);
    int menuActivated(DEMenuActivated* info);
    // Parts of the menu commands: a picture of a view onto the clipboard, the objects the active
    // view shows selected.
    void copyPicture(sDEObject* clipboard, sDEObject* view, int quality, int kind, bool progressive);
    int selectAll();
    int chooseLabelFont();
    int centreActiveViewOnSelection();
    // Layout the menus add: the dialogs' choices, a view copied from a view template onto the
    // active page, and a page unfolding the target net after the active page.
    int insertViewFromDialog();
    int insertView(sDEObject* viewTemplate);
    void adoptInsertedViews(sDEObject* page, sDEObject* viewTemplate, const std::vector<sDEObject*>& oldViews);
    int insertPageFromDialog();
    int insertNetPage();
    bool canCentreActiveViewOnSelection();
    int menuHighlighted(DEMenuActivated* info, bool highlighted);
    void tryLaunchPopupMenu(DEInputEvent* event);
    // The member document_context_menu prepared for the selection of the mode's set; null without it.
    sDEObject* setupContextualMenu(int mode);

    ReplayConstructionData mReplayConstructionData;
    sDEObject* mDocument;
    sDEObject* mOwner = nullptr;
    std::array<std::set<sDEObject*>, kDocumentSetCount> mDocumentSets;
    sDEObject* mDocumentWindow = nullptr;
    sDEObject* mToolbar = nullptr;
    sDEObject* mActiveTool = nullptr;
    sDEObject* mArrowTool = nullptr;
    DEDocumentValues mDocumentValues{1.0, nullptr, nullptr, 0, nullptr};
    std::wstring mVersion;
    std::vector<sDEObject*> mHints;
    std::vector<sDEObject*> mConstructionInputs;
    std::vector<sDEObject*> mTemporaryObjects;
    std::vector<ToolState> mToolStates;
    sDEObject* mLabelTarget = nullptr;
    int mLabelIMLength = -1;
    int mLabelCursor = -1;
    DEPickVector mKeptPickVector{};
    PointInSpaceInfo mPointInSpaceInfo;
    bool mVerticalPlacement = false;
    // The point of a free point in space that the tool of the current construction step made
    // itself (rather than taking one the pick made); it gets the same hints.
    sDEObject* mPointMadeInSpace = nullptr;
    void* mManipulationState = nullptr;
    sDEObject* mManipulationTarget = nullptr;
    OwnedTree mLastState;
    std::list<BidirTransitionInfo> mUndoStack;
    std::list<BidirTransitionInfo> mRedoStack;
    bool mDirty = false;
    int mSavedIndex = 0;
    // The display scale of the saved file, which no recorded state holds.
    double mSavedDisplayScale = 1.0;
    // The document's own toolbar as the saved file holds it, which no recorded state holds
    // either; none before the first recording or save.
    OwnedTree mSavedToolbar;
    // Whether a view's spin or a crystal ball's centre changed since the save, which no recorded
    // step holds either.
    bool mLookChangedSinceSave = false;
    int mAnimationState = 0;
    double mHiliteStartTime = -1.0;
    std::array<sDEObject*, 4> mHiliteReals{};
    bool mHiliteFreePoints = false;
    std::uint64_t mAnimationStepCount = 0;
    // Input events being processed (one, or more when a window delivers another from inside one),
    // and whether a pointer move was asked for meanwhile.
    int mEventsInProcess = 0;
    bool mPointerMoveRequested = false;
    // The picks of those events, innermost last. Something the event sets off may destroy an
    // implicit object before the event is over (Escape takes a paste back to the last recorded
    // state, which does not hold the object): the object then leaves its pick, so that the event
    // does not destroy it again.
    std::vector<EventPicks*> mEventPicks;

private:
    using Handler = int (Document::*)(int messageId, void* data);
    struct Route {
        int messageId;
        Handler handler;
    };
    struct Routes;

    int toBase(int messageId, void* data);

    // Menu commands, found by their item's key; each is given what its item was chosen with.
    struct MenuCall;
    struct MenuCommands;
    std::optional<int> chosenItemCommand(const MenuCall& call);
    template <int (Document::*Command)()>
    int commandWithoutCall(const MenuCall& call);
    int deleteSelection(const MenuCall& call);
    int copySelection(const MenuCall& call);
    int copyActiveViewPicture(const MenuCall& call);
    int cutSelection(const MenuCall& call);
    int pasteClipboard(const MenuCall& call);
    int clearTraces(const MenuCall& call);
    int resizeTraces(const MenuCall& call);
    int swapSelectionLayers(const MenuCall& call);
    int selectNone(const MenuCall& call);
    int toggleRenderHiddenParts(const MenuCall& call);
    int showHiddenLayer(const MenuCall& call);
    int toggleShowLocked(const MenuCall& call);
    int removeActivePage(const MenuCall& call);
    int copyActivePage(const MenuCall& call);
    int toggleAllowApprox(const MenuCall& call);
    template <bool Lock>
    int setSelectionLocks(const MenuCall& call);
    int toggleHistoryWindow(const MenuCall& call);
    // Commands of items that carry a chosen object.
    template <sDEObject* DEViewAttributes::*Field>
    int setChosenViewAttribute(sDEObject* chosen);
    int setChosenNumericalPrecision(sDEObject* chosen);
    // Window requests go to the window member unchanged, or with null data; without a window the
    // answer is Missing.
    template <int Missing>
    int toWindow(int messageId, void* data);
    template <int Missing>
    int toWindowWithoutData(int messageId, void* data);
    int requestMouseMoveEvent(int messageId, void* data);

    void notifySetChanged(int set);
    void restoreRedefinition(sDEObject* input);

    // Tools and the document's toolbar.
    int activateTool(sDEObject* tool);
    void abandonRedefinition();
    void notifyToolActivated(sDEObject* tool);
    void resetDocumentState();
    void notifyLanguageChanged();
    int setDocumentToolbar();
    int getToolbarsInfo(DEDocumentToolbarsInfo* info);
    int saveWindowInfo();
    int setWindowTitle();

    // Undo.
    int applyDelta(sDETreeRep* delta);
    void refreshLastLook();
    int stepThroughStack(int n, bool backwards);

    // Input events.
    static constexpr int kKeyGoesOn = -2;
    struct PickOffer {
        int answer = 0;
        bool accepted = false;
        DEPickInfo* pick = nullptr;
    };
    PickOffer offerPicks(DEInputEvent* event, const EventTarget& target, DEProcessConstructorInput& pci,
                         std::vector<sDEObject*>& created, std::vector<sDEObject*>& redefined);
    int processConstructorKey(DEInputEvent* event, const EventTarget& target);
    bool carryOutRedefinitions(DEInputEvent* event, int answer, bool preview, std::vector<sDEObject*>& created,
                               std::vector<sDEObject*>& redefined);
    void replaceImplicitCompanions(DEPickVector* pv, DEPickInfo& pick);
    sDEObject* activeViewLayer(bool& answered);
    void placeInLayers(sDEObject* layer, bool completed);
    void addNewPointHints(sDEObject* point);
    void dropFromEventPicks(sDEObject* member);
    // A name label for the object, showing the text, anchored next to it in the active 3D view;
    // false when it cannot be made or placed, and then nothing is left of it.
    bool createNameLabel(sDEObject* labelled, const std::wstring& value);

    // Messages of the document's own.
    int memberAdded(int, void* data);
    int memberRemoved(int, void* data);
    int setOwner(int, void* data);
    int parseElement(int, void* data);
    int queryAttributeArity(int, void* data);
    int queryAcceptMember(int, void* data);
    int serializeElements(int, void* data);
    int getVariableName(int, void* data);
    int processManipulatorInput(int, void* data);
    int getManipulationFlags(int, void* data);
    int clearDocumentSetMessage(int, void* data);
    int copyToClipboard(int, void* data);
    int detectExistingDouble(int, void* data);
    int getActiveTool(int, void* data);
    int getActiveViewMessage(int, void* data);
    int getDocumentSet(int, void* data);
    int getDocumentSetSize(int, void* data);
    int getDocumentValues(int, void* data);
    int getDocumentWorkspaceLayout(int, void* data);
    int getExpressionWindow(int, void* data);
    int getFreePointsHiliteMode(int, void* data);
    int getMenuValueMessage(int, void* data);
    int getTargetNetMessage(int, void* data);
    int getToolHelp(int, void* data);
    int glrenderDocumentWorkspace(int, void* data);
    int insertInDocumentSetMessage(int, void* data);
    int isDocumentDirty(int, void* data);
    int markDocumentRecoveryState(int, void* data);
    int notifyMenu(int messageId, void* data);
    int notifySelectionChanged(int, void* data);
    int popupContextMenu(int, void* data);
    int processInputEventMessage(int, void* data);
    int processLabelInputEventMessage(int, void* data);
    int queueDocumentTasks(int, void* data);
    int recoverLastDocumentState(int, void* data);
    int removeOrInsertInDocumentSet(int, void* data);
    int setDocumentDirty(int, void* data);
    int setDocumentValues(int, void* data);
    int setViewAttributes(int, void* data);
    int setWindowToolbar(int, void* data);

    int replayConstruction_processAction(const DEReplayConstructionActionData* action);
    void flashShownStepInputs();

    int animationStep();
    int selectionAnimationMember(sDEObject** member, sDEObject** object);
    int setSelectionAnimationData(DEAnimationData* animation);

    // The selection's edition target: the single selected object, and the object whose typed
    // coordinates may be set (null for none).
    struct EditionTarget {
        int selectedCount;
        sDEObject* selected;
        sDEObject* target;
    };
    EditionTarget editionTarget() const;
    int linkCoordinatesWindow();
    int getEditionCoordinates(DEDocumentEditionCoordinatesData* data);
    int setEditionCoordinates(DEDocumentEditionCoordinatesData* data);
    sDEObject* createPointFromCoordinates();

    // Messages of parts of the document that are built apart.
    int undoRedoMessage(int messageId, void* data);
    int toolsAndWindowMessage(int messageId, void* data);
    int replayMessage(int messageId, void* data);
    int highlightMessage(int messageId, void* data);
    int selectionAttributesMessage(int messageId, void* data);
    int animationMessage(int messageId, void* data);
    int editionCoordinatesMessage(int messageId, void* data);
};

// The Document of a document object; null for another object.
Document* documentOf(sDEObject* document);

bool registerDocumentClass();

} // namespace ui

#endif
