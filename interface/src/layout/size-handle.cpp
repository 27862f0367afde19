// A size handle: one of the eight squares on a selected view's frame, a member of its view. It
// places its square when the view lays it out, shows the cursor of its direction and, dragged,
// moves the view's edges with the pointer: within the page, never below 0.5 cm, snapped to the
// layout grid unless Alt is held. Handles are never written into the document.
#include "de/de-message-proc.h"
#include "de/de-class-registration.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "layout/view.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// What a handle remembers: the view it resizes, held as a plain pointer and not owned, its index
// on the frame, and the square it last worked out.
struct SizeHandleData {
    sDEObject* view;
    int index;
    // All zero until the view's layout sends set_view_values; a copied handle starts from zero
    // again.
    DEViewValues square;
};

// The object's storage is one pointer to a record the handle owns: made in create_rep or
// copy_from, deleted in destroy_rep. It stays null when no creation data was given, hence the
// checks before each use.
struct Rep {
    SizeHandleData* sizeHandle;
};

DEMessageProc baseProc = nullptr;

constexpr double kSmallestSide = 0.5;
constexpr double kDefaultSide = 4.0;
constexpr int kNetViewCursor = 14;

// Corners take the diagonal cursors, edge middles the straight ones; index 0 is the top-left
// corner and the others follow clockwise.
constexpr int kCursors[kSizeHandleCount] = {8, 5, 7, 6, 8, 5, 7, 6};

int cursorOf(int index)
{
    return index >= 0 && index < kSizeHandleCount ? kCursors[index] : 0;
}

// A corner passes two of these four tests, an edge middle one: index 0 moves top and left, index 1
// the top alone. No index moves two opposite edges, so drag can apply the tests one after another.
bool movesTop(int index)
{
    return index >= 0 && index <= 2;
}
bool movesLeft(int index)
{
    return index == 0 || index == 6 || index == 7;
}
bool movesBottom(int index)
{
    return index >= 4 && index <= 6;
}
bool movesRight(int index)
{
    return index >= 2 && index <= 4;
}

Rep* repOf(sDEObject* handle)
{
    return static_cast<Rep*>(DEGetRep(handle, id::size_handle));
}

// The side is an application setting, asked of the view's top owner. Without a view, a top owner
// or an answer of 1 it is the default.
double squareSide(sDEObject* view)
{
    DESettingsIntData side{L"app_settings/layout_anchor_size", 0};
    sDEObject* top = view ? DEGetTopOwner(view) : nullptr;
    return top && DEProcessMessage(top, id::get_settings_int_value, &side) == 1 ? side.value : kDefaultSide;
}

// Expects the size of the view's box in values, not a place, and turns it into the handle's square
// inside that box. With a box of 200 by 100 and a side of 4, index 1 lands at (98, 0), index 3 at
// (196, 48) and index 4 at (196, 96).
void placeSquare(SizeHandleData& data, DEViewValues values)
{
    const double w = values.width, h = values.height, a = squareSide(data.view);
    DEViewValues& s = data.square;
    s = values;
    s.x = 0;
    s.y = 0;
    s.width = a;
    s.height = a;
    const double places[kSizeHandleCount][2] = {{0, 0},         {w / 2 - a / 2, 0},     {w - a, 0}, {w - a, h / 2 - a / 2},
                                                {w - a, h - a}, {w / 2 - a / 2, h - a}, {0, h - a}, {0, h / 2 - a / 2}};
    if (data.index >= 0 && data.index < kSizeHandleCount) {
        s.x = places[data.index][0];
        s.y = places[data.index][1];
    }
}

double gridSize(sDEObject* handle, const DEInputEvent& event)
{
    // Zero tells snap and the edge functions to leave the place alone; Alt and an unanswered
    // setting both lead there.
    if (event.modifiers & 8)
        return 0;
    DESettingsDoubleData grid{L"app_settings/layout_grid_size", 0};
    sDEObject* top = DEGetTopOwner(handle);
    return top && DEProcessMessage(top, id::get_settings_double_value, &grid) == 1 ? grid.value : 0;
}

// Goes to the nearest grid line, halves upwards: with a grid of 0.5, 1.3 gives floor(1.55 / 0.5) =
// 3 lines, so 1.5.
double snap(double at, double grid)
{
    return grid > 0 ? grid * std::floor((at + grid / 2) / grid) : at;
}

// The moving edge's place: snapped, and when snapping brought it closer than the smallest side to
// the fixed edge, on the first grid line at that distance or beyond.
double lowEdge(double pointer, double fixed, double grid)
{
    double at = std::max(pointer, 0.0);
    if (fixed - at < kSmallestSide)
        at = fixed - kSmallestSide;
    at = snap(at, grid);
    // Rounding can undo the distance just ensured. With fixed 3.2, grid 1 and the pointer at 2.9,
    // the edge is pushed to 2.7, snaps to 3, only 0.2 away, and so falls back to floor(2.7) = 2.
    if (grid > 0 && fixed - at < kSmallestSide)
        at = grid * std::floor((fixed - kSmallestSide) / grid);
    return at;
}

// Mirror of lowEdge for the bottom and right edges, rounding up instead: with fixed 1.8, grid 1
// and the pointer at 2, the edge goes to 2.3, snaps to 2 and ends at ceil(2.3) = 3.
double highEdge(double pointer, double fixed, double limit, double grid)
{
    double at = std::min(limit, pointer);
    if (at - fixed < kSmallestSide)
        at = fixed + kSmallestSide;
    at = snap(at, grid);
    if (grid > 0 && at - fixed < kSmallestSide)
        at = grid * std::ceil((fixed + kSmallestSide) / grid);
    return at;
}

// Keeps nothing between events: each step starts from the view's current values and puts the
// moving edge where the pointer is now. The caller has checked that both parent boxes exist.
int drag(sDEObject* handle, const SizeHandleData& data, DEInputEvent& event)
{
    const DEBoxHierarchy* handleBox = event.viewBox;
    const DEBoxHierarchy* viewBox = handleBox->parent;
    const DEBoxHierarchy* pageBox = viewBox->parent;
    const double s = event.scale;
    // Box offsets add up to the pointer's place on the page, and the scale turns it into
    // centimetres: a view box at 100, a handle box at 196 and a local 2 with scale 0.05 give 14.9.
    const double pointerX = (viewBox->x + handleBox->x + event.localX) * s;
    const double pointerY = (viewBox->y + handleBox->y + event.localY) * s;
    const double pageWidth = pageBox->width * s, pageHeight = pageBox->height * s;
    const double grid = gridSize(handle, event);
    DEViewValues v{};
    // Reading the whole record first keeps the edges this handle doesn't move, and the lock flag,
    // as they were.
    if (DEProcessMessage(data.view, id::get_view_values, &v) != 1)
        return 0;
    if (movesTop(data.index)) {
        // The opposite edge must be taken before y changes: from y 2 and height 5 the bottom is 7,
        // and a top moved to 3 leaves a height of 4. The left edge works alike.
        const double bottom = v.y + v.height;
        v.y = lowEdge(pointerY, bottom, grid);
        v.height = bottom - v.y;
    }
    if (movesLeft(data.index)) {
        const double right = v.x + v.width;
        v.x = lowEdge(pointerX, right, grid);
        v.width = right - v.x;
    }
    if (movesBottom(data.index))
        v.height = highEdge(pointerY, v.y, pageHeight, grid) - v.y;
    if (movesRight(data.index))
        v.width = highEdge(pointerX, v.x, pageWidth, grid) - v.x;
    DEProcessMessage(data.view, id::set_view_values, &v);
    if (sDEObject* owner = DEGetOwner(data.view)) {
        sendWorkspaceUpdate(owner, false);
    }
    event.cursor = cursorOf(data.index);
    return 1;
}

int processManipulatorInput(sDEObject* handle, Rep* rep, DEProcessManipulatorInput* input)
{
    if (UI_FAILS(rep != nullptr, "rep != 0") || UI_FAILS(input != nullptr, "pmi != 0")
        || UI_FAILS(rep->sizeHandle != nullptr, "rep->sizeHandle != 0")
        || UI_FAILS(input->event != nullptr, "pmi->event != 0"))
        return -1;
    DEInputEvent& event = *input->event;
    const SizeHandleData& data = *rep->sizeHandle;
    if (!event.viewBox || !event.viewBox->parent || !event.viewBox->parent->parent)
        return 0;
    // Views of this class are not resized by their handles: the cursor is set, but the event
    // counts as not handled.
    if (data.view && DEIsA(data.view, id::gnetview3) > 0) {
        event.cursor = kNetViewCursor;
        return 0;
    }
    switch (event.kind) {
    case 3:
    case 4:
        event.cursor = cursorOf(data.index);
        return 1;
    case 5:
        return drag(handle, data, event);
    case 6:
        input->state = nullptr;
        event.cursor = cursorOf(data.index);
        return 2;
    default:
        return 0;
    }
}

// The two view messages mean something else here than on a view: set_view_values takes the box
// size and get_view_values returns the square computed from it.
int process(sDEObject* handle, int messageId, void* data)
{
    Rep* rep = repOf(handle);
    switch (messageId) {
    case de::id::copy_from: {
        auto* source = static_cast<sDEObject*>(data);
        if (UI_FAILS(source != nullptr, "xobject != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        const Rep* sourceRep = repOf(source);
        if (UI_FAILS(sourceRep != nullptr, "rep2 != 0"))
            return -1;
        delete rep->sizeHandle;
        rep->sizeHandle = nullptr;
        // The square is not copied, as it depends on the box the copy will get; the view pointer
        // stays the source's until set_owner replaces it.
        if (sourceRep->sizeHandle)
            rep->sizeHandle = new SizeHandleData{sourceRep->sizeHandle->view, sourceRep->sizeHandle->index, {}};
        return 1;
    }
    case de::id::create_rep:
        if (UI_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        // Must come before the test of the creation data, so that a handle made without any has a
        // null pointer that destroy_rep can delete.
        rep->sizeHandle = nullptr;
        if (const auto* creation = static_cast<const SizeHandleCreation*>(data)) {
            rep->sizeHandle = new SizeHandleData{creation->view, creation->index, {}};
            DESetObjectStateBits(handle, DE_STATE_DEFINED | 512, DE_STATE_DEFINED | 512);
        }
        break;
    case de::id::destroy_rep:
        if (rep) {
            delete rep->sizeHandle;
            rep->sizeHandle = nullptr;
        }
        break;
    case de::id::set_owner:
        if (rep && rep->sizeHandle)
            rep->sizeHandle->view = static_cast<sDEObject*>(data);
        break;
    case de::id::process_manipulator_input:
        return processManipulatorInput(handle, rep, static_cast<DEProcessManipulatorInput*>(data));
    case de::id::get_manipulation_flags:
        return 3;
    case id::get_view_values: {
        auto* values = static_cast<DEViewValues*>(data);
        if (UI_FAILS(values != nullptr, "result != 0") || UI_FAILS(rep != nullptr, "rep != 0")
            || UI_FAILS(rep->sizeHandle != nullptr, "rep->sizeHandle != 0"))
            return -1;
        *values = rep->sizeHandle->square;
        return 1;
    }
    case id::set_view_values: {
        auto* values = static_cast<const DEViewValues*>(data);
        if (UI_FAILS(values != nullptr, "vv != 0") || UI_FAILS(rep != nullptr, "rep != 0")
            || UI_FAILS(rep->sizeHandle != nullptr, "rep->sizeHandle != 0"))
            return -1;
        placeSquare(*rep->sizeHandle, *values);
        return 1;
    }
    default:
        break;
    }
    return baseProc(handle, messageId, data);
}

} // namespace

// Registration supplies baseProc, which process calls for whatever it doesn't answer itself, so it
// has to come before the first handle.
bool registerSizeHandleClass()
{
    return de::registerClassOnBase(id::size_handle, de::id::object, sizeof(Rep), de::messageProc<process>, baseProc,
                                   UI_SOURCE, __LINE__);
}

} // namespace ui
