// The menu commands a document carries out itself: editing and the clipboard, traces, layers and
// the selection, styles sent to the application as one record, locks, precision, and the view and
// page commands. A command is known by its menu object's key, found in a table sorted by key; items
// that carry a chosen colour or choice are tested first, and one whose chosen object does not fit
// falls through to the keys.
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
#include "de/de-sorted-table.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

namespace {

constexpr int lockedBit = 64;
constexpr int keptObjectBit = 512;
constexpr int kDefaultBitmapQuality = 100;
constexpr int kFontFamilyCapacity = 1024;
// A temporary point: defined, left out of documents, not drawn and not picked.
constexpr int kTemporaryPointBits = 1793;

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

// The picture items with the integer setting that holds their quality.
struct PictureQualitySetting {
    std::wstring_view key;
    const wchar_t* setting;
};

constexpr PictureQualitySetting kPictureQualitySettings[] = {
    {L"edit_copy_bitmap_low_menu", L"app_settings/low_bitmap_quality"},
    {L"edit_copy_bitmap_medium_menu", L"app_settings/medium_bitmap_quality"},
    {L"edit_copy_bitmap_high_menu", L"app_settings/high_bitmap_quality"},
};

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

// What a command is given: the activated item with its key, the clipboard, and the two selections
// as they stood when the item was chosen.
struct Document::MenuCall {
    DEMenuActivated* info;
    std::wstring_view key;
    sDEObject* clipboard;
    std::set<sDEObject*> selection;
    std::set<sDEObject*> layoutSelection;
};

struct Document::MenuCommands {
    // Items that carry an object chosen with them: colours by their key, choices by the suffix of
    // their items, taken only when the chosen object is of the class (0: any). They are tested in
    // this order, after the style items and before the keys of the table: an item is one of them
    // only when its menu holds the chosen object, so a key that merely ends like one (as
    // document_insert_view_menu ends like a view choice) reaches its command otherwise.
    struct ChosenItem {
        bool colour;
        const wchar_t* keyOrSuffix;
        int ofClass;
        int (Document::*run)(sDEObject* chosen);
    };
    static constexpr ChosenItem chosenItems[] = {
        {false, L"_view", id::view, &Document::insertView},
        {true, L"document_view_background_color_menu", 0,
         &Document::setChosenViewAttribute<&DEViewAttributes::backgroundColor>},
        {false, L"_auto_rotate", 0, &Document::setChosenViewAttribute<&DEViewAttributes::autoRotation>},
        {false, L"_numerical_precision", 0, &Document::setChosenNumericalPrecision},
    };

    struct Entry {
        std::wstring_view key;
        int (Document::*run)(const MenuCall& call);
    };
    static constexpr Entry table[] = {
        {L"context_allow_approx_menu", &Document::toggleAllowApprox},
        {L"context_center_current_view_on_selection_menu",
         &Document::commandWithoutCall<&Document::centreActiveViewOnSelection>},
        {L"context_insert_net_page_menu", &Document::commandWithoutCall<&Document::insertNetPage>},
        {L"context_lock_menu", &Document::setSelectionLocks<true>},
        {L"context_show_hidden_menu", &Document::showHiddenLayer},
        {L"context_show_locked_menu", &Document::toggleShowLocked},
        {L"context_unlock_menu", &Document::setSelectionLocks<false>},
        {L"document_copy_page_menu", &Document::copyActivePage},
        {L"document_history_window_menu", &Document::toggleHistoryWindow},
        {L"document_insert_net_page_menu", &Document::commandWithoutCall<&Document::insertNetPage>},
        {L"document_insert_page_menu", &Document::commandWithoutCall<&Document::insertPageFromDialog>},
        {L"document_insert_view_menu", &Document::commandWithoutCall<&Document::insertViewFromDialog>},
        {L"document_remove_page_menu", &Document::removeActivePage},
        {L"edit_clear_trace_menu", &Document::clearTraces},
        {L"edit_copy_bitmap_high_menu", &Document::copyActiveViewPicture},
        {L"edit_copy_bitmap_low_menu", &Document::copyActiveViewPicture},
        {L"edit_copy_bitmap_medium_menu", &Document::copyActiveViewPicture},
        {L"edit_copy_menu", &Document::copySelection},
        {L"edit_cut_menu", &Document::cutSelection},
        {L"edit_delete_menu", &Document::deleteSelection},
        {L"edit_hide_show_menu", &Document::swapSelectionLayers},
        {L"edit_paste_menu", &Document::pasteClipboard},
        {L"select_all_menu", &Document::commandWithoutCall<&Document::selectAll>},
        {L"select_none_menu", &Document::selectNone},
        {L"style_label_font_menu", &Document::commandWithoutCall<&Document::chooseLabelFont>},
        {L"style_render_hidden_parts_menu", &Document::toggleRenderHiddenParts},
        {L"trace_size_big_menu", &Document::resizeTraces},
        {L"trace_size_biggest_menu", &Document::resizeTraces},
        {L"trace_size_normal_menu", &Document::resizeTraces},
        {L"trace_size_small_menu", &Document::resizeTraces},
        {L"trace_size_smallest_menu", &Document::resizeTraces},
    };
    static_assert(de::isStrictlyAscending(table, &Entry::key), "the document's menu commands are out of order");
};

int Document::menuActivated(DEMenuActivated* info)
{
    if (UI_FAILS(info != nullptr, "info != 0"))
        return -1;
    if (!info->menu)
        return 0;
    const wchar_t* key = DEGetString(DEGetID(info->menu));
    // Read before reset_document_state: the default tool it activates empties the selection, and
    // the window's notify_tool_activated the layout selection.
    const MenuCall call{info, key ? key : L"", memberNamed(mDocument, L"clipboard"), mDocumentSets[selectionSet],
                        mDocumentSets[layoutSelectionSet]};
    if (std::optional<int> answer = chosenItemCommand(call))
        return *answer;
    const MenuCommands::Entry* command = de::findInSortedTable(MenuCommands::table, call.key, &MenuCommands::Entry::key);
    return command ? (this->*command->run)(call) : 0;
}

std::optional<int> Document::chosenItemCommand(const MenuCall& call)
{
    if (std::optional<DEGraphicAttributesInfo> record = styleRecord(call.info)) {
        DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &*record);
        return 1;
    }
    for (const MenuCommands::ChosenItem& item : MenuCommands::chosenItems) {
        sDEObject* chosen = nullptr;
        const bool matches = item.colour ? menuResultColorMenu(call.info, item.keyOrSuffix, &chosen)
                                         : menuResultChoiceMenu(call.info, item.keyOrSuffix, &chosen);
        if (matches && (item.ofClass == 0 || isA(chosen, item.ofClass)))
            return (this->*item.run)(chosen);
    }
    return std::nullopt;
}

template <int (Document::*Command)()>
int Document::commandWithoutCall(const MenuCall&)
{
    return (this->*Command)();
}

int Document::deleteSelection(const MenuCall& call)
{
    DEProcessMessage(mDocument, id::reset_document_state, nullptr);
    if (!call.layoutSelection.empty()) {
        refreshLastLook();
        for (sDEObject* object : call.layoutSelection)
            removeView(object);
        // The window's layout still has boxes for the views: it is laid out again before it draws.
        sendWorkspaceUpdate(mDocument, true);
    } else {
        OwnedObjectSet doomed = newObjectSet();
        for (sDEObject* object : call.selection)
            if (!DECheckObjectStateBits(object, keptObjectBit, keptObjectBit))
                DEInsertObjectInSet(doomed.get(), object);
        deleteObjects(mDocument, doomed.get());
    }
    markRecoveryState(true);
    return 1;
}

// Both steps take the selections as they stood when Cut was chosen: the picture that the copy of a
// view makes resets the document's state, which empties them.
int Document::cutSelection(const MenuCall& call)
{
    copySelection(call);
    return deleteSelection(call);
}

int Document::clearTraces(const MenuCall& call)
{
    bool cleared = false;
    for (sDEObject* trace : objectTraces(call.selection))
        cleared = DEProcessMessage(trace, geometry::clear_trace3, nullptr) == 1 || cleared;
    if (cleared) {
        DEProcessTasks(0);
        markRecoveryState(true);
    }
    return 1;
}

int Document::resizeTraces(const MenuCall& call)
{
    const auto size = std::ranges::find_if(kTraceSizeItems, [&](const TraceSizeItem& item) { return call.key == item.key; });
    if (size == std::end(kTraceSizeItems))
        return 0;
    int value = settingsInt(mDocument, size->setting, 0);
    if (UI_FAILS(value > 1, "size>1"))
        return 0;
    bool resized = false;
    for (sDEObject* trace : objectTraces(call.selection))
        resized = DEProcessMessage(trace, geometry::set_size_trace3, &value) == 1 || resized;
    if (resized) {
        DEProcessTasks(0);
        markRecoveryState(true);
    }
    return 1;
}

int Document::swapSelectionLayers(const MenuCall& call)
{
    sDEObject* hidden = getHiddenLayer();
    sDEObject* visible = getVisibleLayer();
    if (!hidden || !visible)
        return 0;
    for (sDEObject* object : call.selection) {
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

int Document::selectNone(const MenuCall&)
{
    for (int set : {selectionSet, layoutSelectionSet}) {
        DEDocumentSetInfo clear{set, 0, nullptr, nullptr};
        DEProcessMessage(mDocument, id::clear_document_set, &clear);
    }
    return 1;
}

int Document::toggleRenderHiddenParts(const MenuCall&)
{
    DEGraphicAttributesInfo record{};
    DEProcessMessage(mDocument, de::id::engine_message_2038, &record);
    // Bit value 1 of the state says hidden parts are not drawn; value 2 that the state changed.
    record.state[0] = ((record.state[0] & 1) ^ 1) | 2;
    record.state[1] = record.state[0];
    DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &record);
    return 1;
}

template <sDEObject* DEViewAttributes::*Field>
int Document::setChosenViewAttribute(sDEObject* chosen)
{
    if (!getActiveView())
        return 0;
    DEViewAttributes attributes{};
    attributes.*Field = chosen;
    DEProcessMessage(ownerOf(mDocument), id::set_view_attributes, &attributes);
    markRecoveryState(true);
    return 1;
}

int Document::toggleShowLocked(const MenuCall&)
{
    sDEObject* view = getActiveView();
    DEViewValues values{};
    if (!view || DEProcessMessage(view, id::get_view_values, &values) != 1)
        return 0;
    values.showLocked = !values.showLocked;
    DEProcessMessage(view, id::set_view_values, &values);
    markRecoveryState(true);
    return 1;
}

int Document::removeActivePage(const MenuCall&)
{
    sDEObject* page = DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page);
    if (!page)
        return 0;
    refreshLastLook();
    removePage(page);
    markRecoveryState(true);
    return 1;
}

int Document::copyActivePage(const MenuCall& call)
{
    sDEObject* page = DELookupAttributeElement(mDocument, id::active_page, 0, 1, id::page);
    if (!page || !call.clipboard)
        return 0;
    OwnedObjectSet set = newObjectSet();
    DEInsertObjectInSet(set.get(), page);
    DEExtendSetToInputs(set.get(), 1, mDocument);
    if (!copyLayoutObjectsToClipboard(mDocument, set.get(), call.clipboard))
        return 0;
    DEProcessMessage(call.clipboard, id::flush_clipboard, nullptr);
    return 1;
}

int Document::setChosenNumericalPrecision(sDEObject* chosen)
{
    int precision = 0;
    if (!chosen || DEProcessMessage(chosen, de::id::get_int_value, &precision) != 1
        || !setSelectionNumericalPrecision(selectionSet, precision))
        return 0;
    markRecoveryState(true);
    return 1;
}

int Document::toggleAllowApprox(const MenuCall& call)
{
    DEMenuValue value{call.info->menu, nullptr, 0};
    getMenuValue(&value);
    const bool checked = value.state & 2;
    if (!setSelectionAllowApprox(selectionSet, checked ? 0 : 1))
        return 0;
    value.state ^= 2;
    DEProcessMessage(call.info->menu, id::set_menu_value, &value);
    markRecoveryState(true);
    return 1;
}

template <bool Lock>
int Document::setSelectionLocks(const MenuCall& call)
{
    bool changed = false;
    for (sDEObject* object : call.selection) {
        sDEObject* relation = DEGetControllingRelation(object);
        if (!relation || DEProcessMessage(relation, geometry::query_accept_locked_bit, nullptr) != 1
            || DECheckObjectStateBits(object, lockedBit, lockedBit) == Lock)
            continue;
        DESetObjectStateBits(object, lockedBit, Lock ? lockedBit : 0);
        changed = true;
    }
    if (changed) {
        markRecoveryState(true);
        DEGraphicAttributesInfo refresh{};
        DEProcessMessage(ownerOf(mDocument), de::id::engine_message_2136, &refresh);
    }
    return 1;
}

int Document::toggleHistoryWindow(const MenuCall&)
{
    int visible = 0;
    if (mDocumentWindow && DEProcessMessage(mDocumentWindow, id::get_history_window_visibility, &visible) == 1) {
        int inverted = visible ? 0 : 1;
        DEProcessMessage(mDocumentWindow, id::set_history_window_visibility, &inverted);
    }
    return 1;
}

int Document::copySelection(const MenuCall& call)
{
    sDEObject* clipboard = call.clipboard;
    const std::set<sDEObject*>& selection = call.selection;
    const std::set<sDEObject*>& layoutSelection = call.layoutSelection;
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

int Document::copyActiveViewPicture(const MenuCall& call)
{
    const auto item = std::ranges::find(kPictureQualitySettings, call.key, &PictureQualitySetting::key);
    if (item == std::end(kPictureQualitySettings))
        return 0;
    const int quality = settingsInt(mDocument, item->setting, kDefaultBitmapQuality);
    sDEObject* clipboard = call.clipboard;
    sDEObject* view = getActiveView();
    DEClipboardData none{};
    if (!clipboard || !view || DEProcessMessage(clipboard, id::clear_clipboard, &none) != 1)
        return 0;
    copyPicture(clipboard, view, quality, 2, true);
    DEProcessMessage(clipboard, id::flush_clipboard, nullptr);
    return 1;
}

int Document::pasteClipboard(const MenuCall& call)
{
    sDEObject* clipboard = call.clipboard;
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

int Document::showHiddenLayer(const MenuCall& call)
{
    sDEObject* item = call.info->menu;
    sDEObject* view = getActiveView();
    // The view shows the layers of its own page. The active page may be another one, a page just
    // pasted or one clicked beside its views, whose layers go with it or that has none (a net page).
    DEPageInfo page{};
    if (!view || !getViewPageInfo(view, &page))
        return 0;
    DEMenuValue value{item, nullptr, 0};
    getMenuValue(&value);
    DEViewAttributes attributes{};
    attributes.layers[attributes.nLayers++] = page.defaultLayer;
    if (!(value.state & 2) && page.hiddenLayer)
        attributes.layers[attributes.nLayers++] = page.hiddenLayer;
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
