// The menu commands a document carries out itself: editing and the clipboard, traces, layers and
// the selection, styles sent to the application as one record, locks, precision, and the view and
// page commands. A command is known by its menu object's key; the keys are
// tested in a fixed order, the colour and choice items after the editing keys, so that a choice
// item whose chosen object does not fit falls through to the later tests.
#include "document/document.h"

#include "clipboard/clipboard-copies.h"
#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "document/style-items.h"
#include "document/trace-size-items.h"
#include "menus/menu-utils.h"

#include "de/de-records.h"

#include <cwchar>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

namespace {

constexpr int lockedBit = 64;
constexpr int keptObjectBit = 512;
constexpr int kDefaultBitmapQuality = 100;
constexpr int kFontFamilyCapacity = 1024;
// A temporary point: defined, left out of documents, not drawn and not picked.
constexpr int kTemporaryPointBits = 1793;

bool keyIs(sDEObject* menu, const wchar_t* key)
{
    const int id = DEGetStringIndex(key, 0);
    return id != 0 && DEGetID(menu) == id;
}

sDEObject* ownerOf(sDEObject* document)
{
    return DEGetOwner(document);
}

// An integer setting of the application; fallback when it does not answer.
int settingsInt(sDEObject* document, const std::wstring& key, int fallback)
{
    DESettingsIntData data{key.c_str(), 0};
    sDEObject* top = DEGetTopOwner(document);
    return top && DEProcessMessage(top, id::get_settings_int_value, &data) == 1 ? data.value : fallback;
}

// The traces of the selection that a trace relation draws.
std::vector<sDEObject*> objectTraces(const std::set<sDEObject*>& selection)
{
    std::vector<sDEObject*> traces;
    for (sDEObject* object : selection)
        if (isA(object, geometry::trace3) && isA(DEGetControllingRelation(object), geometry::trace_of_object3))
            traces.push_back(object);
    return traces;
}

} // namespace

int Document::menuActivated(DEMenuActivated* info)
{
    if (UI_FAILS(info != nullptr, "info != 0"))
        return -1;
    sDEObject* menu = info->menu;
    if (!menu)
        return 0;
    sDEObject* clipboard = memberNamed(mDocument, L"clipboard");
    // Read before reset_document_state: the default tool it activates empties the selection, and
    // the window's notify_tool_activated the layout selection.
    const std::set<sDEObject*> selection = mDocumentSets[selectionSet];
    const std::set<sDEObject*> layoutSelection = mDocumentSets[layoutSelectionSet];

    if (keyIs(menu, L"edit_delete_menu")) {
        DEProcessMessage(mDocument, id::reset_document_state, nullptr);
        if (!layoutSelection.empty()) {
            for (sDEObject* object : layoutSelection)
                removeView(object);
        } else {
            OwnedObjectSet doomed = newObjectSet();
            for (sDEObject* object : selection)
                if (!DECheckObjectStateBits(object, keptObjectBit, keptObjectBit))
                    DEInsertObjectInSet(doomed.get(), object);
            deleteObjects(mDocument, doomed.get());
        }
        markRecoveryState(true);
        return 1;
    }
    if (keyIs(menu, L"edit_copy_menu"))
        return copySelection(clipboard, selection, layoutSelection);
    for (const auto& [key, setting] : {std::pair{L"edit_copy_bitmap_low_menu", L"low_bitmap_quality"},
                                       std::pair{L"edit_copy_bitmap_medium_menu", L"medium_bitmap_quality"},
                                       std::pair{L"edit_copy_bitmap_high_menu", L"high_bitmap_quality"}})
        if (keyIs(menu, key))
            return copyActiveViewPicture(clipboard, settingsInt(mDocument, std::wstring(L"app_settings/") + setting,
                                                                 kDefaultBitmapQuality));
    if (keyIs(menu, L"edit_cut_menu")) {
        DEMenuActivated copy{memberNamed(mDocument, L"edit_copy_menu"), nullptr};
        DEMenuActivated erase{memberNamed(mDocument, L"edit_delete_menu"), nullptr};
        DEProcessMessage(mDocument, id::notify_menu_activated, &copy);
        return DEProcessMessage(mDocument, id::notify_menu_activated, &erase);
    }
    if (keyIs(menu, L"edit_paste_menu"))
        return pasteClipboard(clipboard);
    if (keyIs(menu, L"edit_clear_trace_menu")) {
        bool cleared = false;
        for (sDEObject* trace : objectTraces(selection))
            cleared = DEProcessMessage(trace, geometry::clear_trace3, nullptr) == 1 || cleared;
        if (cleared) {
            DEProcessTasks(0);
            markRecoveryState(true);
        }
        return 1;
    }
    for (const TraceSizeItem& size : kTraceSizeItems)
        if (keyIs(menu, size.key)) {
            int value = settingsInt(mDocument, size.setting, 0);
            if (UI_FAILS(value > 1, "size>1"))
                return 0;
            bool resized = false;
            for (sDEObject* trace : objectTraces(selection))
                resized = DEProcessMessage(trace, geometry::set_size_trace3, &value) == 1 || resized;
            if (resized) {
                DEProcessTasks(0);
                markRecoveryState(true);
            }
            return 1;
        }
    if (keyIs(menu, L"edit_hide_show_menu")) {
        sDEObject* hidden = getHiddenLayer();
        sDEObject* visible = getVisibleLayer();
        if (!hidden || !visible)
            return 0;
        for (sDEObject* object : selection) {
            DEGraphicAttributesInfo attributes{};
            DEProcessMessage(object, de::id::engine_message_2038, &attributes);
            DEGraphicAttributesInfo move{};
            move.layer = attributes.layer == visible ? hidden : visible;
            DEProcessMessage(object, de::id::engine_message_2136, &move);
        }
        DEDocumentSetInfo clear{selectionSet, 0, nullptr, nullptr};
        DEProcessMessage(mDocument, id::clear_document_set, &clear);
        markRecoveryState(true);
        return 1;
    }
    if (keyIs(menu, L"select_all_menu"))
        return selectAll();
    if (keyIs(menu, L"select_none_menu")) {
        for (int set : {selectionSet, layoutSelectionSet}) {
            DEDocumentSetInfo clear{set, 0, nullptr, nullptr};
            DEProcessMessage(mDocument, id::clear_document_set, &clear);
        }
        return 1;
    }
    if (keyIs(menu, L"style_label_font_menu"))
        return chooseLabelFont();
    if (std::optional<DEGraphicAttributesInfo> record = styleRecord(info)) {
        DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &*record);
        return 1;
    }
    if (keyIs(menu, L"style_render_hidden_parts_menu")) {
        DEGraphicAttributesInfo record{};
        DEProcessMessage(mDocument, de::id::engine_message_2038, &record);
        // Bit value 1 of the state says hidden parts are not drawn; value 2 that the state changed.
        record.state[0] = ((record.state[0] & 1) ^ 1) | 2;
        record.state[1] = record.state[0];
        DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &record);
        return 1;
    }
    sDEObject* picked = nullptr;
    if (menuResultChoiceMenu(info, L"_view", &picked) && isA(picked, id::view))
        return insertView(picked);
    if (menuResultColorMenu(info, L"document_view_background_color_menu", &picked)) {
        if (!getActiveView())
            return 0;
        DEViewAttributes attributes{};
        attributes.backgroundColor = picked;
        DEProcessMessage(ownerOf(mDocument), id::set_view_attributes, &attributes);
        markRecoveryState(true);
        return 1;
    }
    if (menuResultChoiceMenu(info, L"_auto_rotate", &picked)) {
        if (!getActiveView())
            return 0;
        DEViewAttributes attributes{};
        attributes.autoRotation = picked;
        DEProcessMessage(ownerOf(mDocument), id::set_view_attributes, &attributes);
        markRecoveryState(true);
        return 1;
    }
    if (keyIs(menu, L"document_insert_view_menu"))
        return insertViewFromDialog();
    if (keyIs(menu, L"document_insert_page_menu"))
        return insertPageFromDialog();
    if (keyIs(menu, L"document_insert_net_page_menu") || keyIs(menu, L"context_insert_net_page_menu"))
        return insertNetPage();
    if (keyIs(menu, L"context_show_hidden_menu"))
        return showHiddenLayer(menu);
    if (keyIs(menu, L"context_show_locked_menu")) {
        sDEObject* view = getActiveView();
        DEViewValues values{};
        if (!view || DEProcessMessage(view, id::get_view_values, &values) != 1)
            return 0;
        values.showLocked = !values.showLocked;
        DEProcessMessage(view, id::set_view_values, &values);
        markRecoveryState(true);
        return 1;
    }
    if (keyIs(menu, L"document_remove_page_menu")) {
        sDEObject* page = DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page);
        if (!page)
            return 0;
        removePage(page);
        markRecoveryState(true);
        return 1;
    }
    if (keyIs(menu, L"document_copy_page_menu")) {
        sDEObject* page = DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page);
        if (!page || !clipboard)
            return 0;
        OwnedObjectSet set = newObjectSet();
        DEInsertObjectInSet(set.get(), page);
        DEExtendSetToInputs(set.get(), 1, mDocument);
        if (!copyLayoutObjectsToClipboard(mDocument, set.get(), clipboard))
            return 0;
        DEProcessMessage(clipboard, id::flush_clipboard, nullptr);
        return 1;
    }
    if (menuResultChoiceMenu(info, L"_numerical_precision", &picked)) {
        int precision = 0;
        if (!picked || DEProcessMessage(picked, de::id::get_int_value, &precision) != 1
            || !setSelectionNumericalPrecision(selectionSet, precision))
            return 0;
        markRecoveryState(true);
        return 1;
    }
    if (keyIs(menu, L"context_allow_approx_menu")) {
        DEMenuValue value{menu, nullptr, 0};
        getMenuValue(&value);
        const bool checked = value.state & 2;
        if (!setSelectionAllowApprox(selectionSet, checked ? 0 : 1))
            return 0;
        value.state ^= 2;
        DEProcessMessage(menu, id::set_menu_value, &value);
        markRecoveryState(true);
        return 1;
    }
    for (const auto& [key, lock] : {std::pair{L"context_lock_menu", true}, std::pair{L"context_unlock_menu", false}})
        if (keyIs(menu, key)) {
            bool changed = false;
            for (sDEObject* object : selection) {
                sDEObject* relation = DEGetControllingRelation(object);
                if (!relation || DEProcessMessage(relation, geometry::query_accept_locked_bit, nullptr) != 1
                    || DECheckObjectStateBits(object, lockedBit, lockedBit) == lock)
                    continue;
                DESetObjectStateBits(object, lockedBit, lock ? lockedBit : 0);
                changed = true;
            }
            if (changed) {
                markRecoveryState(true);
                DEGraphicAttributesInfo refresh{};
                DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &refresh);
            }
            return 1;
        }
    if (keyIs(menu, L"context_center_current_view_on_selection_menu"))
        return centreActiveViewOnSelection();
    if (keyIs(menu, L"document_history_window_menu")) {
        int visible = 0;
        if (mDocumentWindow && DEProcessMessage(mDocumentWindow, id::get_history_window_visibility, &visible) == 1) {
            int inverted = visible ? 0 : 1;
            DEProcessMessage(mDocumentWindow, id::set_history_window_visibility, &inverted);
        }
        return 1;
    }
    return 0;
}

int Document::copySelection(sDEObject* clipboard, const std::set<sDEObject*>& selection,
                            const std::set<sDEObject*>& layoutSelection)
{
    DEClipboardData none{};
    if (!clipboard || DEProcessMessage(clipboard, id::clear_clipboard, &none) != 1)
        return 0;
    int answer = 0;
    if (!layoutSelection.empty()) {
        OwnedObjectSet set = objectSetOf(layoutSelection);
        DEExtendSetToInputs(set.get(), 1, mDocument);
        if (copyLayoutObjectsToClipboard(mDocument, set.get(), clipboard)) {
            answer = 1;
            sDEObject* first = *layoutSelection.begin();
            if (!isA(first, id::tview)) {
                copyDocumentObjectsToClipboard(mDocument, first, clipboard);
                copyPicture(clipboard, first, 10, 1, false);
            }
        }
    } else if (!selection.empty()) {
        OwnedObjectSet set = objectSetOf(selection);
        answer = copyDynamicObjects(mDocument, set.get(), clipboard, false) ? 1 : 0;
    }
    DEProcessMessage(clipboard, id::flush_clipboard, nullptr);
    return answer;
}

void Document::copyPicture(sDEObject* clipboard, sDEObject* view, int quality, int kind, bool progressive)
{
    sDEObject* bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
    if (!bitmap)
        return;
    DEPrintToBitmap request{mDocument, nullptr, view, 0, 0, quality, kind, bitmap, progressive};
    if (mDocumentWindow && DEProcessMessage(mDocumentWindow, id::print_to_bitmap, &request) == 1)
        copyBitmapObjectToClipboard(bitmap, clipboard);
    DEDestroyObject(bitmap);
}

int Document::copyActiveViewPicture(sDEObject* clipboard, int quality)
{
    sDEObject* view = getActiveView();
    DEClipboardData none{};
    if (!clipboard || !view || DEProcessMessage(clipboard, id::clear_clipboard, &none) != 1)
        return 0;
    copyPicture(clipboard, view, quality, 2, true);
    DEProcessMessage(clipboard, id::flush_clipboard, nullptr);
    return 1;
}

int Document::pasteClipboard(sDEObject* clipboard)
{
    sDEObject* page = getActivePage();
    if (!clipboard || !page)
        return 0;
    if (pasteLayoutFromClipboard(mDocument, page, clipboard, -1.0, -1.0)) {
        markRecoveryState(true);
        return 1;
    }
    sDEObject* view = getActiveView();
    if (!view)
        return 1;
    // The pasted objects follow the pointer until a click places them, which records the step.
    // They can follow it only in the active window, and a menu of another window may have chosen
    // Paste.
    if (pasteDynamicObjects(mDocument, page, view, clipboard))
        if (sDEObject* pasteTool = DEGetMemberByID(mDocument, id::paste_tool)) {
            DEProcessMessage(mDocument, id::notify_tool_activated, pasteTool);
            DEProcessMessage(mDocument, id::activate_document, nullptr);
            DEProcessMessage(mDocument, id::request_mouse_move_event, nullptr);
        }
    return 1;
}

int Document::selectAll()
{
    const std::vector<sDEObject*> drawn = membersOfClass(mDocument, de::id::geometric_object);
    clearDocumentSet(selectionSet);
    sDEObject* view = getActiveView();
    DEViewInfo viewInfo{};
    if (!view || DEProcessMessage(view, id::get_view_info, &viewInfo) != 1)
        return 0;
    std::vector<sDEObject*> chosen;
    for (sDEObject* object : drawn) {
        if (DECheckObjectStateBits(object, 256, 256) || DECheckObjectStateBits(object, 1024, 1024))
            continue;
        DEGraphicAttributes attributes{};
        DEProcessMessage(object, de::id::get_graphic_attributes, &attributes);
        const DEViewAttrValues& shown = viewInfo.attrValues;
        // An object without a layer is drawn in the view's first one, and so taken with it.
        if (!attributes.layer && shown.nLayers > 0)
            attributes.layer = shown.layers[0];
        for (int i = 0; i < shown.nLayers && i < DE_NB_MAX_VIEW_LAYERS; ++i)
            if (shown.layers[i] == attributes.layer) {
                chosen.push_back(object);
                break;
            }
    }
    if (!chosen.empty()) {
        DEDocumentSetInfo insert{selectionSet, static_cast<int>(chosen.size()), chosen.data(), nullptr};
        DEProcessMessage(mDocument, id::insert_in_document_set, &insert);
    }
    return 1;
}

int Document::chooseLabelFont()
{
    DEGraphicAttributesInfo record{};
    getSelectionAttributes(&record, selectionSet);
    std::wstring family(kFontFamilyCapacity, L'\0');
    if (record.labelFont.family)
        std::wcsncpy(family.data(), record.labelFont.family, kFontFamilyCapacity - 1);
    DEFontDialogData font{family.data(), record.labelFont.point, record.labelFont.style, kFontFamilyCapacity};
    sDEObject* dialog = DECreateObject(id::font_dialog, nullptr, mDocumentWindow);
    if (UI_FAILS(dialog != nullptr, "fontDialog != 0"))
        return -1;
    const int status = DEProcessMessage(dialog, id::run_modal_dialog, &font);
    DEDestroyObject(dialog);
    if (UI_FAILS(status >= 0, "status >= 0"))
        return -1;
    // A cancelled dialog changes nothing.
    if (status != 1)
        return 1;
    family.back() = L'\0';
    record.labelFont = DEFontInfo{family.c_str(), font.pointSize, font.style};
    DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &record);
    return 1;
}

int Document::showHiddenLayer(sDEObject* item)
{
    sDEObject* view = getActiveView();
    if (!view)
        return 0;
    DEMenuValue value{item, nullptr, 0};
    getMenuValue(&value);
    DEViewAttributes attributes{};
    attributes.layers[attributes.nLayers++] = getVisibleLayer();
    if (!(value.state & 2))
        attributes.layers[attributes.nLayers++] = getHiddenLayer();
    DEProcessMessage(DEGetTopOwner(view), id::set_view_attributes, &attributes);
    value.state ^= 2;
    DEProcessMessage(item, id::set_menu_value, &value);
    markRecoveryState(true);
    return 1;
}

int Document::centreActiveViewOnSelection()
{
    const std::set<sDEObject*>& selection = mDocumentSets[selectionSet];
    if (selection.size() != 1)
        return 0;
    sDEObject* target = *selection.begin();
    if (UI_FAILS(target != nullptr, "target != 0"))
        return -1;
    sDEObject* centre = DECreateObject(geometry::point3, mDocument, nullptr);
    if (UI_FAILS(centre != nullptr, "newCenter != 0"))
        return -1;
    DEAssignID(centre);
    DESetObjectStateBits(centre, kTemporaryPointBits, kTemporaryPointBits);
    // The view turns about the target's barycentre, which a hidden point holds a moment.
    const int answer = [&] {
        const int found = DEProcessMessage(target, geometry::get_barycenter, centre);
        if (found <= 0)
            return found < 0 ? -1 : 0;
        sDEObject* view = getActiveView();
        if (!view)
            return -1;
        if (!isA(view, id::gview3))
            return 0;
        DEGView3Info info{};
        if (DEProcessMessage(view, id::get_gview3_info, &info) < 0 || !info.projection)
            return -1;
        sDEObject* relation = DEGetControllingRelation(info.projection);
        if (!relation)
            return 0;
        const int set = DEProcessMessage(relation, geometry::set_projection_center, centre);
        return set < 0 ? -1 : set == 0 ? 0 : 1;
    }();
    DEDestroyObject(centre);
    if (answer == 1)
        markRecoveryState(true);
    return answer;
}

} // namespace ui
