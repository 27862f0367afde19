/*
 * Works out how each menu item looks when it is shown, and rebuilds the submenus whose contents
 * change while the program runs. getMenuValue gathers what the controller knows into a
 * MenuStateQuery and walks kMenuStateRows; the first row that both matches and decides ends the
 * walk, and an item no row settles goes to the active document. setupApplicationMenu refills the
 * recent-file and window-list submenus and, with them, the maps from item id to path or document.
 * getMenuValue reads those maps later, so its answers rest on the last rebuild.
 */
#include "app/application.h"

#include "helpers/engine-calls.h"
#include "ids/ids.h"
#include "recent-files.h"

#include "de/de-streams.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace app {

namespace {

// Bits of an item's state word. They combine, as kGreyed | kHidden gives 9, and 0 is an enabled
// item without a tick.
constexpr unsigned kGreyed = 1;
constexpr unsigned kTicked = 2;
constexpr unsigned kHidden = 8;

int documentSetSize(sDEObject* document, int set)
{
    // A missing document counts as an empty set and a negative answer is raised to 0, so the rows
    // can test the result with > 0 and need no document check of their own.
    DEDocumentSetInfo info{set, 0, nullptr, nullptr};
    return document ? std::max(0, send(document, id::get_document_set_size, &info)) : 0;
}

int stackSize(sDEObject* document, int which)
{
    // Stack 1 is the one the undo item tests and 2 the one for redo. The count starts at 0, so a
    // document that does not fill it in reads as having an empty stack.
    DEUndoRedoData request{which, 0};
    send(document, id::get_document_stack_size, &request);
    return request.count;
}

sDEObject* activeElement(sDEObject* document, int attributeId, int classId)
{
    // Null without a document, which lets the rows use the result directly as an enabling
    // condition.
    return document ? DELookupAttributeElement(document, attributeId, 0, 1, classId) : nullptr;
}

bool holdsObjectTrace(sDEObject* document)
{
    // The document writes the set's objects into this vector through the stream, so the vector,
    // its adapter and the stream must all stay alive until the send returns.
    std::vector<sDEObject*> selected;
    DEObjectStreamToVector toSelected(selected);
    sDEObjectStream stream = toSelected.stream();
    DEDocumentSetInfo info{1, 0, nullptr, &stream};
    send(document, id::get_document_set, &info);
    // One trace is enough, but it has to be controlled by a trace_of_object3 relation; a trace3
    // made by another relation does not count.
    for (sDEObject* object : selected)
        if (DEIsA(object, id::trace3) > 0 && DEIsA(DEGetControllingRelation(object), id::trace_of_object3) > 0)
            return true;
    return false;
}

DEDocumentValues documentValuesOf(sDEObject* document)
{
    // Zeroed first, so values that nobody fills in read as scale 0, which ticks no zoom item.
    DEDocumentValues values{};
    send(document, id::get_document_values, &values);
    return values;
}

bool hasClipboardData(sDEObject* clipboard, DEClipboardDataType type)
{
    DEClipboardData data{type, nullptr};
    // Only the exact answer 1 means yes; an error answer of -1 counts as no data. Callers test the
    // clipboard for null before they come here.
    return send(clipboard, id::has_clipboard_data, &data) == 1;
}

// What the controller knows of an item being shown; state is the item's state word.
struct MenuStateQuery {
    sDEObject* application;
    sDEObject* document;
    // Only a view of the engine's text, empty for an item without a key, so that it equals none of
    // the keys in the rows.
    std::wstring_view key;
    // Refers to the state word in the caller's DEMenuValue: what a row writes here is the answer
    // itself, with no copying back.
    unsigned& state;
    bool hasRecentItems = false;
    // A palette's item, with the palette (null when it does not exist).
    bool paletteItem = false;
    sDEObject* palette = nullptr;
    // A window-list item's document.
    sDEObject* listedDocument = nullptr;

    bool is(std::initializer_list<std::wstring_view> keys) const
    {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // Replaces the whole state word rather than adding a bit. Like its two neighbours it returns
    // true, so a row can decide and end the search in one return statement.
    bool enabledWhen(bool condition)
    {
        state = condition ? 0 : kGreyed;
        return true;
    }
    // An unticked item stays enabled, as false gives 0 and not kGreyed. A row that may also have
    // to grey its item must test for that first.
    bool tickedWhen(bool condition)
    {
        state = condition ? kTicked : 0;
        return true;
    }
    // The parameter shown is the state for the offered case: with kTicked a true condition gives
    // 2, while a false one gives 9 whatever was passed.
    bool greyedAndHiddenUnless(bool condition, unsigned shown)
    {
        state = condition ? shown : kGreyed | kHidden;
        return true;
    }
};

// One row of the item states: the items it concerns and what it makes of them. Rows are tried in
// order; one that answers false leaves the item to those below it and finally to the document.
struct MenuStateRow {
    // Plain function pointers, so the rows' lambdas cannot capture anything and whatever they need
    // has to come in through the query. decide runs only after matches answered true and may rely
    // on what it tested.
    bool (*matches)(const MenuStateQuery&);
    bool (*decide)(MenuStateQuery&);
};

// The factors are powers of two, which a double holds exactly, so the zoom row can compare with
// ==. A display scale of 1.1 ticks none of the items.
constexpr std::pair<std::wstring_view, double> kZoomItems[] = {{L"document_scale_1_4_menu", 0.25},
                                                              {L"document_scale_1_2_menu", 0.5},
                                                              {L"document_scale_1_1_menu", 1.0},
                                                              {L"document_scale_2_1_menu", 2.0},
                                                              {L"document_scale_4_1_menu", 4.0}};
// Each value is a setting of the bits in kPageLayoutBits, with vertical pages as neither bit set.
constexpr std::pair<std::wstring_view, int> kLayoutItems[] = {
    {L"vertical_pages_layout_menu", 0}, {L"horizontal_pages_layout_menu", 0x8}, {L"two_pages_layout_menu", 0x10}};
// Drops the other bits of layoutMode before the comparison: 0x11 becomes 0x10 and ticks the
// two-pages item. With both bits set the result 0x18 equals no entry and nothing is ticked.
constexpr int kPageLayoutBits = 0x18;

// Serves both tables, as it reads only the first half of an entry. The end of the table means an
// unknown key; the decide functions dereference the result without a test because their matches
// has already found the same key.
template <class Table>
auto findItem(const Table& table, std::wstring_view key)
{
    return std::find_if(std::begin(table), std::end(table), [key](const auto& entry) { return entry.first == key; });
}

bool hasTwoPages(sDEObject* document)
{
    // Removing a page is offered from two pages up, so that one is left; the layout items share
    // the threshold.
    return document && membersOf(document, id::page).size() >= 2;
}

// Rows go by the item's key, except those for palettes and listed documents, which go by what
// getMenuValue put into the query. A key named in two rows is settled by the upper one unless that
// row answers false.
const MenuStateRow kMenuStateRows[] = {
    {[](const MenuStateQuery& q) {
         return q.is({L"file_save_menu", L"file_saveas_menu", L"file_print_menu", L"file_print_preview_menu",
                      L"file_close_menu", L"file_closeall_menu"});
     },
     [](MenuStateQuery& q) { return q.enabledWhen(q.document); }},
    {[](const MenuStateQuery& q) { return q.is({L"file_export_menu"}); },
     [](MenuStateQuery& q) {
         // Either class of view will do. Without a document both lookups are null and the item is
         // greyed.
         return q.enabledWhen(activeElement(q.document, id::active_view, id::gview3)
                              || activeElement(q.document, id::active_view, id::gnetview3));
     }},
    {[](const MenuStateQuery& q) { return q.is({L"file_revert_to_save_menu"}); },
     [](MenuStateQuery& q) {
         // The name itself is not used. What counts is the answer: true means an untitled
         // document, which has no file to go back to.
         std::wstring name;
         return q.enabledWhen(q.document && send(q.document, id::is_document_dirty) == 1
                              && !getDocumentFileName(q.document, name) && stackSize(q.document, 1) >= 1);
     }},
    {[](const MenuStateQuery& q) { return q.is({L"file_open_recent_menu"}); },
     [](MenuStateQuery& q) { return q.enabledWhen(q.hasRecentItems); }},
    {[](const MenuStateQuery& q) { return q.is({L"edit_hide_show_menu"}); },
     [](MenuStateQuery& q) { return q.enabledWhen(documentSetSize(q.document, 1) > 0); }},
    {[](const MenuStateQuery& q) { return q.is({L"edit_clear_trace_menu"}); },
     [](MenuStateQuery& q) { return q.greyedAndHiddenUnless(q.document && holdsObjectTrace(q.document), 0); }},
    // With a document the document decides these.
    {[](const MenuStateQuery& q) { return q.is({L"edit_copy_bitmap_menu", L"document_scale_fit_view_menu"}); },
     [](MenuStateQuery& q) { return !q.document && q.enabledWhen(false); }},
    {[](const MenuStateQuery& q) { return q.is({L"edit_copy_menu", L"edit_cut_menu", L"edit_delete_menu"}); },
     [](MenuStateQuery& q) {
         return q.enabledWhen(documentSetSize(q.document, 1) > 0 || documentSetSize(q.document, 3) > 0);
     }},
    {[](const MenuStateQuery& q) { return q.is({L"edit_paste_menu"}); },
     [](MenuStateQuery& q) {
         // Two clipboards can supply a paste: the application's own member and the one inside the
         // active document.
         sDEObject* clipboard = memberNamed(q.application, L"clipboard");
         // Copied construction objects never reach the system clipboard: they stay in the
         // clipboard of the document they were copied in, which is the one its Paste reads.
         sDEObject* documentClipboard = q.document ? memberNamed(q.document, L"clipboard") : nullptr;
         const auto pastesObjects = [](sDEObject* from) {
             return from
                 && (hasClipboardData(from, DE_CLIPBOARD_LAYOUT) || hasClipboardData(from, DE_CLIPBOARD_CONSTRUCTION));
         };
         // Construction objects and layouts need a document to go into, so they count only when
         // one is open.
         const bool objects = q.document && (pastesObjects(clipboard) || pastesObjects(documentClipboard));
         // A copied whole document needs no open document, so the item can be enabled with none.
         // The application's clipboard must exist in either case.
         return q.enabledWhen(clipboard && (objects || hasClipboardData(clipboard, DE_CLIPBOARD_DOCUMENT)));
     }},
    {[](const MenuStateQuery& q) { return q.is({L"edit_undo_menu", L"edit_redo_menu"}); },
     [](MenuStateQuery& q) {
         return q.enabledWhen(q.document && stackSize(q.document, q.key == L"edit_undo_menu" ? 1 : 2) > 0);
     }},
    {[](const MenuStateQuery& q) {
         return q.is({L"select_all_menu", L"select_none_menu", L"edit_toolbar_menu", L"toolbar_customize_menu",
                      L"document_scale_menu", L"document_insert_default_view_menu", L"normal_text_view_menu",
                      L"document_insert_view_menu", L"document_insert_page_menu"});
     },
     [](MenuStateQuery& q) { return q.enabledWhen(q.document); }},
    {[](const MenuStateQuery& q) { return q.is({L"toolbar_full_menu", L"toolbar_custom_menu"}); },
     [](MenuStateQuery& q) {
         DEDocumentToolbarsInfo toolbars{};
         send(q.document, id::get_toolbars_info, &toolbars);
         const bool full = q.key == L"toolbar_full_menu";
         // Both items need an embedded toolbar, and the full one a default toolbar too. With both
         // present and the embedded one in use, the custom item gets 2 and the full item 0; with
         // no embedded toolbar both get 9.
         const bool offered = q.document && toolbars.embeddedToolbar && (!full || toolbars.defaultToolbar);
         sDEObject* shown = full ? toolbars.defaultToolbar : toolbars.embeddedToolbar;
         return q.greyedAndHiddenUnless(offered, shown == toolbars.documentToolbar ? kTicked : 0);
     }},
    {[](const MenuStateQuery& q) { return findItem(kZoomItems, q.key) != std::end(kZoomItems); },
     [](MenuStateQuery& q) {
         // Settled before the tick, because tickedWhen would leave the item enabled.
         if (!q.document)
             return q.enabledWhen(false);
         return q.tickedWhen(documentValuesOf(q.document).displayScale == findItem(kZoomItems, q.key)->second);
     }},
    {[](const MenuStateQuery& q) { return q.is({L"document_scale_fit_page_menu", L"document_copy_page_menu"}); },
     [](MenuStateQuery& q) { return q.enabledWhen(activeElement(q.document, id::active_page, id::page)); }},
    {[](const MenuStateQuery& q) { return q.is({L"document_insert_net_page_menu"}); },
     [](MenuStateQuery& q) {
         // Only gives the message a place to write; the row goes by the answer. The page test
         // before the send also keeps a missing document away from it.
         sDEObject* net = nullptr;
         return q.enabledWhen(activeElement(q.document, id::active_page, id::page)
                              && send(q.document, id::get_target_net, &net) > 0);
     }},
    {[](const MenuStateQuery& q) { return q.is({L"document_remove_page_menu"}); },
     [](MenuStateQuery& q) {
         return q.enabledWhen(activeElement(q.document, id::active_page, id::page) && hasTwoPages(q.document));
     }},
    {[](const MenuStateQuery& q) { return findItem(kLayoutItems, q.key) != std::end(kLayoutItems); },
     [](MenuStateQuery& q) {
         if (!hasTwoPages(q.document))
             return q.enabledWhen(false);
         const int bits = documentValuesOf(q.document).layoutMode & kPageLayoutBits;
         return q.tickedWhen(bits == findItem(kLayoutItems, q.key)->second);
     }},
    {[](const MenuStateQuery& q) { return q.paletteItem; },
     [](MenuStateQuery& q) {
         // A palette that was not created greys its item; for an existing one the item stays
         // enabled and the tick follows its visibility.
         if (!q.palette)
             return q.enabledWhen(false);
         return q.tickedWhen(send(q.palette, id::is_window_shown) != 0);
     }},
    {[](const MenuStateQuery& q) { return q.listedDocument != nullptr && q.document != nullptr; },
     [](MenuStateQuery& q) { return q.tickedWhen(q.listedDocument == q.document); }},
    {[](const MenuStateQuery& q) {
         // The missing document is part of the match, so with one open these items fall through to
         // the document's own answer.
         return !q.document
             && q.is({L"context_show_hidden_menu", L"document_history_window_menu", L"context_show_locked_menu",
                      L"context_lock_menu"});
     },
     [](MenuStateQuery& q) { return q.enabledWhen(false); }},
    {[](const MenuStateQuery& q) { return !q.document && q.is({L"context_trace_size_menu"}); },
     [](MenuStateQuery& q) { return q.greyedAndHiddenUnless(false, 0); }},
    {[](const MenuStateQuery& q) { return !q.document && q.is({L"context_unlock_menu"}); },
     [](MenuStateQuery& q) {
         // Hidden but not greyed, which none of the query's helpers produces, so the word is
         // written directly.
         q.state = kHidden;
         return true;
     }},
};

// The menu's submenus that are menu items.
std::vector<sDEObject*> menuItems(sDEObject* menu)
{
    // Collected in full before returning, because fillSubmenu destroys the items and must not walk
    // the attribute while doing so.
    std::vector<sDEObject*> items;
    for (int i = 0, n = DEGetAttributeSize(menu, id::submenus); i < n; ++i)
        if (sDEObject* item = DEGetAttributeElement(menu, id::submenus, i); DEIsA(item, id::menu) > 0)
            items.push_back(item);
    return items;
}

// Destroys the menu's items and gives it a new item per text, in order; made receives each new
// item's id with the index of its text.
template <class Made>
void fillSubmenu(sDEObject* application, sDEObject* menu, const std::vector<std::wstring>& texts, Made made)
{
    for (sDEObject* old : menuItems(menu))
        DEDestroyObject(old);
    std::vector<sDEObject*> items;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sDEObject* item = DECreateObject(id::menu, application, nullptr);
        // A text whose item cannot be created is skipped, but i still counts it: if the second of
        // three fails, made receives the indexes 0 and 2, so the ids keep pointing at the right
        // texts.
        if (!item)
            continue;
        sDEObject* text = DECreateObject(de::id::string, item, nullptr);
        send(text, de::id::set_string_value, const_cast<wchar_t*>(texts[i].c_str()));
        DESetAttribute(item, id::menu_string, 1, &text);
        // The item needs its id before made runs, since the caller's map is keyed by it.
        DEAssignID(item);
        made(DEGetID(item), i);
        items.push_back(item);
    }
    if (items.empty())
        DEClearAttribute(menu, id::submenus);
    else
        DESetAttribute(menu, id::submenus, static_cast<int>(items.size()), items.data());
}

} // namespace

// Called by setWindowMenu each time the window's menu is rebuilt. Answers the application menu, or
// null when the data files define none; the submenus are refilled either way.
sDEObject* Application::setupApplicationMenu()
{
    sDEObject* applicationMenu = memberNamed(mObject, L"application_menu");
    for (const wchar_t* key : {L"window_menu", L"view_menu", L"document_menu"})
        if (sDEObject* menu = memberNamed(mObject, key)) {
            DEMenuValue value{menu, nullptr, 0};
            send(menu, id::set_menu_value, &value);
        }
    std::wstring folder;
    settingsString(mObject, L"app_settings/recent_directory", folder);

    // Emptied even when the submenu does not exist, so that ids from an earlier build never lead
    // to an old path.
    mRecentFileItems.clear();
    if (sDEObject* recent = memberNamed(mObject, L"file_open_recent_menu")) {
        std::vector<std::wstring> paths;
        std::wstring list;
        if (settingsString(mObject, L"app_settings/recent_files", list)) {
            // The limit when the settings hold none. Six stored paths with a limit of 4 keep the
            // first four in their order.
            int count = 4;
            settingsInt(mObject, L"app_settings/max_recent_files", count);
            for (const std::wstring& path : DEParseStringList(list, L';'))
                if (static_cast<int>(paths.size()) < count)
                    paths.push_back(path);
        }
        std::vector<std::wstring> texts;
        for (const std::wstring& path : paths)
            texts.push_back(makePrettyRecentFileName(path, folder));
        // texts and paths run in parallel, so the index of a text is also the index of its full
        // path; the item shows the shortened name while the map keeps the real one.
        fillSubmenu(mObject, recent, texts, [&](int itemId, std::size_t i) { mRecentFileItems[itemId] = paths[i]; });
    }

    mWindowListItems.clear();
    if (sDEObject* windows = memberNamed(mObject, L"window_list_menu")) {
        // A copy of the list that can be indexed, because fillSubmenu reports each item by the
        // number of its text.
        const std::vector<sDEObject*> documents(mDocuments.begin(), mDocuments.end());
        std::vector<std::wstring> texts;
        for (sDEObject* document : documents) {
            std::wstring name;
            getDocumentFileName(document, name);
            texts.push_back(makePrettyRecentFileName(name, folder));
        }
        fillSubmenu(mObject, windows, texts, [&](int itemId, std::size_t i) { mWindowListItems[itemId] = documents[i]; });
    }
    return applicationMenu;
}

// Built afresh at each call, so it holds the present window pointers, which change as palettes
// come and go.
std::array<std::pair<std::wstring_view, sDEObject*>, 7> Application::paletteItems() const
{
    return {{{L"view_style_palette_menu", mStyleBox},
             {L"view_view_palette_menu", mViewPalette},
             {L"view_animation_palette_menu", mAnimationPalette},
             {L"view_expression_palette_menu", mExpressionPalette},
             {L"view_replay_construction_palette_menu", mReplayConstructionPalette},
             {L"view_coordinates_palette_menu", mCoordinatesPalette},
             {L"view_help_palette_menu", mHelpWindow}}};
}

int Application::getMenuValue(DEMenuValue* value)
{
    // An enabled, unticked item is the starting point and remains the result when neither a row
    // nor a document decides.
    value->state = 0;
    // While a modal dialog is up every item is greyed, before any row is looked at.
    if (send(mApplicationWindow, id::has_modal_dialog) == 1) {
        value->state = kGreyed;
        return 1;
    }
    const int itemId = DEGetID(value->menu);
    const wchar_t* itemKey = DEGetString(itemId);
    MenuStateQuery query{mObject, mActiveDocument, itemKey ? itemKey : L"", value->state};
    query.hasRecentItems = !mRecentFileItems.empty();
    for (const auto& [key, window] : paletteItems())
        if (query.key == key) {
            query.paletteItem = true;
            query.palette = window;
        }
    // Looked up with find, since operator[] would add an empty entry for each item that is not in
    // the window list.
    if (auto listed = mWindowListItems.find(itemId); listed != mWindowListItems.end())
        query.listedDocument = listed->second;
    for (const MenuStateRow& row : kMenuStateRows)
        if (row.matches(query) && row.decide(query))
            return 1;
    return mActiveDocument ? forward(id::get_menu_value, value) : 0;
}

} // namespace app
