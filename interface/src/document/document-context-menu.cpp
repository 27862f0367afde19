// The states of the document's menu items, the preview of a style item under the pointer, and the
// contextual menu prepared for the selection and shown on a secondary click.
#include "document/document.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "document/style-items.h"
#include "document/trace-size-items.h"
#include "menus/menu-utils.h"

#include "de/de-records.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace ui {

namespace {

// States are bits that can be combined: a checked item that is also grayed has state 3, and 0 is a
// plain, usable item.
constexpr unsigned grayed = 1;
constexpr unsigned checked = 2;
constexpr unsigned hidden = 8;
// Tested in the attribute flags by setupContextualMenu to choose between the curve items and the
// border items.
constexpr int curvesFlag = 0x10000;

bool keyIs(sDEObject* menu, const wchar_t* key)
{
    // An index of 0 never matches, so a menu whose own ID is 0 is not taken for a key that has no
    // index.
    const int id = DEGetStringIndex(key, 0);
    return id != 0 && DEGetID(menu) == id;
}

// The menu object's own value and state.
int ownValue(DEMenuValue* value)
{
    return DEProcessMessage(value->menu, id::get_menu_value, value);
}

void setState(sDEObject* menu, unsigned state)
{
    // Callers may pass the result of memberNamed directly; a menu item that does not exist is
    // skipped.
    if (!menu)
        return;
    DEMenuValue value{menu, nullptr, state};
    DEProcessMessage(menu, id::set_menu_value, &value);
}

bool viewInfo(sDEObject* view, DEViewInfo& info)
{
    // Cleared first, so that nothing from an earlier query is left in the record when the view is
    // null.
    info = DEViewInfo{};
    return view && DEProcessMessage(view, id::get_view_info, &info) == 1;
}

// The state of a lock or unlock item from the selection's lock counts.
unsigned lockState(bool lockItem, int unlocked, int locked)
{
    // One item of the pair is hidden for any counts. With 2 unlocked and 1 locked, lock is usable
    // and unlock hidden; with 0 and 3 it is the reverse; with nothing to lock, the lock item stays
    // in view but grayed.
    if (unlocked + locked <= 0)
        return lockItem ? grayed : hidden;
    if (lockItem)
        return unlocked == 0 ? hidden : 0;
    return unlocked > 0 ? hidden : 0;
}

} // namespace

// Keys are tested in turn, and a recognised item is answered here with 1. Branches that find
// nothing to report leave value->state as the caller set it, and an unrecognised menu answers for
// itself through ownValue.
int Document::getMenuValue(DEMenuValue* value)
{
    if (UI_FAILS(value != nullptr, "value != 0") || !value->menu)
        return -1;
    sDEObject* menu = value->menu;
    // The stored attribute is read directly instead of calling getActiveView, so asking for an
    // item's state neither chooses a view nor notifies the owner.
    sDEObject* view = DELookupAttributeElement(mDocument, id::active_view, 0, 1, id::view);
    DEViewInfo info{};
    if (keyIs(menu, L"document_view_auto_rotate_menu")) {
        const bool answered = viewInfo(view, info);
        const bool enabled = view && DEProcessMessage(view, de::id::query_can_auto_rotate, nullptr) == 1;
        // The menu is set up before ownValue reads it, so the value returned follows the view's
        // current attributes.
        menuInitChoiceMenu(menu, answered ? info.attributes.autoRotation : nullptr, enabled);
        ownValue(value);
        return 1;
    }
    if (keyIs(menu, L"document_view_background_color_menu")) {
        const bool answered = viewInfo(view, info);
        menuInitColorMenu(menu, answered ? info.attributes.backgroundColor : nullptr, view != nullptr);
        ownValue(value);
        return 1;
    }
    if (keyIs(menu, L"edit_copy_bitmap_menu") || keyIs(menu, L"document_scale_fit_view_menu")) {
        if (!view || (keyIs(menu, L"edit_copy_bitmap_menu") && isA(view, id::tview)))
            value->state = grayed;
        return 1;
    }
    if (keyIs(menu, L"context_show_hidden_menu")) {
        if (!view) {
            value->state = grayed;
            return 1;
        }
        DEPageInfo page{};
        // The hidden layer belongs to the page that lists this view, which need not be the active
        // page. Without one, no layer can match and the item stays unchecked.
        sDEObject* hiddenLayer = getViewPageInfo(view, &page) ? page.hiddenLayer : nullptr;
        bool shown = false;
        for (int i = 0; i < DEGetAttributeSize(view, id::layers); ++i)
            shown = shown || (hiddenLayer && DELookupAttributeElement(view, id::layers, i, 0, de::id::layer) == hiddenLayer);
        // The two parts are independent: a tview that lists the hidden layer gives 2 | 1 = 3,
        // checked and grayed.
        value->state = (shown ? checked : 0) | (isA(view, id::tview) || isA(view, id::gnetview3) ? grayed : 0);
        return 1;
    }
    if (keyIs(menu, L"context_show_locked_menu")) {
        if (!view) {
            value->state = grayed;
            return 1;
        }
        DEViewValues values{};
        // A view that does not answer counts as not showing locked objects.
        const bool showLocked = DEProcessMessage(view, id::get_view_values, &values) == 1 && values.showLocked;
        value->state = (showLocked ? checked : 0) | (isA(view, id::gview3) ? 0 : grayed);
        return 1;
    }
    for (bool lockItem : {true, false})
        if (keyIs(menu, lockItem ? L"context_lock_menu" : L"context_unlock_menu")) {
            int unlocked = 0, locked = 0;
            getSelectionLockUnlockInfo(&unlocked, &locked);
            value->state = lockState(lockItem, unlocked, locked);
            return 1;
        }
    const auto sizeItem
        = std::ranges::find_if(kTraceSizeItems, [&](const TraceSizeItem& size) { return keyIs(menu, size.key); });
    // The parent menu shares this branch with its size items, so that they are all hidden together
    // when no suitable trace is selected.
    if (sizeItem != std::end(kTraceSizeItems) || keyIs(menu, L"context_trace_size_menu")) {
        std::vector<int> sizes;
        for (sDEObject* object : mDocumentSets[selectionSet])
            if (isA(object, geometry::trace3) && isA(DEGetControllingRelation(object), geometry::trace_of_object3)) {
                // The trace answers with its size.
                sizes.push_back(DEProcessMessage(object, geometry::get_size_trace3, nullptr));
            }
        if (sizes.empty()) {
            value->state = grayed | hidden;
            return 1;
        }
        // Sizes 3 and 3 are common; 3 and 5 are not, and neither is a negative size. Without a
        // common size no item is checked, and the parent menu stops here in any case.
        const bool common = std::ranges::all_of(sizes, [&](int s) { return s == sizes.front(); }) && sizes.front() >= 0;
        if (!common || sizeItem == std::end(kTraceSizeItems))
            return 1;
        // An item names a setting, not a size, so its number is asked of the top owner. If that
        // setting holds 3 and the traces all have size 3, this item is checked.
        DESettingsIntData setting{sizeItem->setting, 0};
        sDEObject* top = DEGetTopOwner(mDocument);
        if (top && DEProcessMessage(top, id::get_settings_int_value, &setting) == 1 && setting.value == sizes.front())
            value->state = checked;
        return 1;
    }
    if (keyIs(menu, L"document_history_window_menu")) {
        int visible = 0;
        // The tests run left to right, so the window is asked only when it exists and the document
        // has a gview3; a failed answer grays the item too.
        if (membersOfClass(mDocument, id::gview3).empty() || !mDocumentWindow
            || DEProcessMessage(mDocumentWindow, id::get_history_window_visibility, &visible) != 1)
            value->state = grayed;
        else if (visible)
            value->state = checked;
        return 1;
    }
    return ownValue(value);
}

// Highlighting applies the item's value to the document and leaving it calls recoverLastState. The
// result is 1 for an item previewed here and 0 for others.
int Document::menuHighlighted(DEMenuActivated* info, bool highlighted)
{
    if (UI_FAILS(info != nullptr, "info!=0"))
        return 0;
    if (std::optional<DEGraphicAttributesInfo> record = styleRecord(info)) {
        if (highlighted)
            setSelectionAttributes(&*record, selectionSet);
        else
            recoverLastState();
        return 1;
    }
    if (keyIs(info->menu, L"document_view_background_color_menu")) {
        if (!highlighted) {
            recoverLastState();
            return 1;
        }
        // With no value or no view nothing is applied, yet the item still counts as handled.
        if (info->value && getActiveView()) {
            DEViewAttributes attributes{};
            attributes.backgroundColor = info->value;
            DEProcessMessage(mDocument, id::set_view_attributes, &attributes);
        }
        return 1;
    }
    return 0;
}

bool Document::canCentreActiveViewOnSelection()
{
    sDEObject* view = getActiveView();
    DEGView3Info info{};
    if (!view || !isA(view, id::gview3) || DEProcessMessage(view, id::get_gview3_info, &info) <= 0 || !info.projection)
        return false;
    sDEObject* relation = DEGetControllingRelation(info.projection);
    const std::set<sDEObject*>& selection = mDocumentSets[selectionSet];
    // The size is tested before begin() is dereferenced, since the selection may be empty.
    return relation && DEProcessMessage(relation, geometry::query_set_projection_center, nullptr) > 0
        && selection.size() == 1 && DEProcessMessage(*selection.begin(), geometry::query_get_barycenter, nullptr) == 1;
}

// The items are prepared from the selection as it stands, so any change to the selection must come
// before this call. Null means the document has no context menu.
sDEObject* Document::setupContextualMenu(int mode)
{
    sDEObject* contextMenu = memberNamed(mDocument, L"document_context_menu");
    if (!contextMenu)
        return nullptr;
    DEGraphicAttributesInfo a{};
    // In other modes the record stays zero, so each style item below is set up as unavailable.
    if (mode == 0 || mode == 1)
        getSelectionAttributes(&a, mode);
    const int f = a.flags;
    // Curves and borders share the same fields and bits, and this flag decides which set gets
    // them. Flags 0x10020 enable the curve colour and not the border colour; 0x20 alone does the
    // opposite.
    const bool curves = f & curvesFlag;
    initColorMenu(L"style_point_color_menu", a.pointColor, f & 4);
    initChoiceMenu(L"style_point_style_menu", a.pointStyle, f & 1);
    initChoiceMenu(L"style_point_size_menu", a.pointSize, f & 2);
    initColorMenu(L"style_curve_color_menu", a.curveColor, curves && (f & 32));
    initChoiceMenu(L"style_curve_style_menu", a.curveStyle, curves && (f & 8));
    initChoiceMenu(L"style_curve_radius_menu", a.curveRadius, curves && (f & 16));
    initColorMenu(L"style_border_color_menu", a.curveColor, !curves && (f & 32));
    initChoiceMenu(L"style_border_style_menu", a.curveStyle, !curves && (f & 8));
    initChoiceMenu(L"style_border_radius_menu", a.curveRadius, !curves && (f & 16));
    initColorMenu(L"style_surface_color_menu", a.surfaceColor, f & 0x200);
    initChoiceMenu(L"style_surface_style_menu", a.surfaceStyle, f & 0x80);
    initChoiceMenu(L"style_surface_thickness_menu", a.surfaceThickness, f & 0x100);
    initColorMenu(L"style_label_color_menu", a.labelColor, f & 0x4000);
    setState(memberNamed(mDocument, L"style_label_font_menu"), (f & 0x2000) ? 0 : hidden);
    // Bit 0x8000 decides whether the item appears, and the low bit of state[0] then works in
    // reverse: set means unchecked, clear means checked.
    setState(memberNamed(mDocument, L"style_render_hidden_parts_menu"),
             !(f & 0x8000) ? hidden : (a.state[0] & 1) ? 0 : checked);
    if (sDEObject* netPage = memberNamed(mDocument, L"context_insert_net_page_menu"))
        setState(netPage, getTargetNet(mode) ? 0 : hidden);
    int precision = 0;
    if (getSelectionNumericalPrecision(mode, &precision)) {
        wchar_t name[128];
        // Choices are found by name: a precision of 5 looks for "5_numerical_precision". If that
        // name has no index, the menu is still enabled but has no current choice.
        std::swprintf(name, std::size(name), L"%d_numerical_precision", precision);
        const int id = DEGetStringIndex(name, 0);
        initChoiceMenu(L"numerical_precision_menu", id ? DEGetMemberByID(mDocument, id) : nullptr, true);
    } else {
        initChoiceMenu(L"numerical_precision_menu", nullptr, false);
    }
    if (sDEObject* approx = memberNamed(mDocument, L"context_allow_approx_menu")) {
        int allowed = 0;
        // An item with no answer from the selection is hidden; otherwise the value read decides
        // the check mark.
        setState(approx, !getSelectionAllowApprox(mode, &allowed) ? hidden : allowed ? checked : 0);
    }
    int unlocked = 0, locked = 0;
    // The same counts and lockState serve getMenuValue, so both routes give these two items the
    // same state.
    getSelectionLockUnlockInfo(&unlocked, &locked);
    sDEObject* lock = memberNamed(mDocument, L"context_lock_menu");
    sDEObject* unlock = memberNamed(mDocument, L"context_unlock_menu");
    if (!UI_FAILS(lock != nullptr, "it_lock.menu!=0"))
        setState(lock, lockState(true, unlocked, locked));
    if (!UI_FAILS(unlock != nullptr, "it_unlock.menu!=0"))
        setState(unlock, lockState(false, unlocked, locked));
    setState(memberNamed(mDocument, L"context_center_current_view_on_selection_menu"),
             canCentreActiveViewOnSelection() ? 0 : grayed);
    return contextMenu;
}

void Document::tryLaunchPopupMenu(DEInputEvent* event)
{
    // Both the event kind and the modifier bit must match, and something must have been picked,
    // before the selection is touched.
    if (!event || event->kind != 1 || !(event->modifiers & 0x2) || !event->pickVector || event->pickVector->n < 1)
        return;
    sDEObject* object = nullptr;
    // The first entry of an accepted kind that holds an object wins; one with a null object is
    // passed over and the search goes on.
    for (int i = 0; i < event->pickVector->n && !object; ++i) {
        const DEPickInfo& entry = event->pickVector->entries[i];
        if (entry.kind == 1 || entry.kind == 12 || entry.kind == 20 || entry.kind == 21 || entry.kind == 28)
            object = entry.objects[0];
    }
    if (!object)
        return;
    // An object already selected keeps the whole selection, so the menu acts on all of it.
    // Otherwise the object replaces the selection for the time of the menu.
    const bool temporary = !isInDocumentSet(selectionSet, object);
    if (temporary) {
        DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
        DEProcessMessage(mDocument, id::clear_document_set, &clear);
        DEDocumentSetInfo insert{selectionSet, 1, &object, nullptr};
        DEProcessMessage(mDocument, id::insert_in_document_set, &insert);
    }
    // Called after the selection has been changed, because the item states are read from it.
    sDEObject* menu = setupContextualMenu(1);
    if (!menu)
        return;
    DEContextMenu popup{event->x, event->y, menu};
    DEProcessMessage(mDocument, id::popup_context_menu, &popup);
    const auto& selection = mDocumentSets[selectionSet];
    // The temporary selection is removed only if it is still just this object; a selection changed
    // in the meantime is kept.
    if (temporary && selection.size() == 1 && *selection.begin() == object) {
        DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
        DEProcessMessage(mDocument, id::clear_document_set, &clear);
    }
}

} // namespace ui
