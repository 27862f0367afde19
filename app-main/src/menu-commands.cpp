/*
 * Carries out the application's menu commands. notifyMenuActivated turns the activated item's id
 * into its key, looks the key up in the sorted MenuCommands table and calls the Application method
 * listed there with a MenuCall. Items without a row are tried as recent files, then as listed
 * windows, and what is left is forwarded. Zoom and page layout commands share one path: read the
 * document's values, change them, write them back and update the workspace. Several commands are
 * templates, so the table row itself fixes their scale, message or mode.
 */
#include "app/application.h"

#include "helpers/engine-calls.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-sorted-table.h"
#include "de/de-streams.h"

#include <array>
#include <string_view>

namespace app {

namespace {

// The maker's update server; only the script's path and its query are fixed.
constexpr wchar_t kUpdateServer[] = L"https://update.tivra3d.example";

// Both masks cut fields out of layoutMode. They share no bit, so the zoom commands leave the page
// layout alone and the layout commands leave the zoom mode alone.
constexpr int kZoomModeBits = 0x7;
constexpr int kPageLayoutBits = 0x18;

DEDocumentValues documentValues(sDEObject* document)
{
    // Zeroed first, so a document that fills in nothing yields zeros and not stray memory.
    DEDocumentValues values{};
    send(document, id::get_document_values, &values);
    return values;
}

void applyDocumentValues(sDEObject* document, DEDocumentValues& values)
{
    // The values go in before the update, which lays the workspace out from the document's new
    // state.
    send(document, id::set_document_values, &values);
    DEWorkspaceUpdate update{true, false, 0, 0};
    send(document, id::update_workspace_layout, &update);
}

void setDirty(sDEObject* document)
{
    // The pointer itself is the flag.
    send(document, id::set_document_dirty, reinterpret_cast<void*>(1));
}

// The document's zoom fitted to the page or view, then kept as a fixed zoom.
void fit(sDEObject* document, sDEObject* page, sDEObject* view)
{
    // Works in two passes. The first names the target and sets zoom mode 3, so that the document
    // is fitted; the second reads the values back, with the scale they now hold, and clears the
    // target and the mode. A layoutMode of 0x11 becomes 0x13 and then 0x10, its page layout bit
    // untouched.
    DEDocumentValues values = documentValues(document);
    values.fitPage = page;
    values.fitView = view;
    values.displayScale = 0.0;
    values.layoutMode = (values.layoutMode & ~kZoomModeBits) | 3;
    applyDocumentValues(document, values);
    // Read again, not reused: the local copy still has the displayScale of 0.0 set above, and
    // writing that back would lose the fitted scale.
    values = documentValues(document);
    values.fitPage = nullptr;
    values.fitView = nullptr;
    values.layoutMode &= ~kZoomModeBits;
    applyDocumentValues(document, values);
    setDirty(document);
}

void writeOnConsole(const sDEConsole& console, const std::wstring& text)
{
    console.write(console.user, text.c_str(), static_cast<int>(text.size()));
}

// Adapts the console to an sDEOutStream: data is the sDEConsole given as the stream's user
// pointer, which must outlive the stream's use. Null and empty pieces are dropped.
void consoleWriteString(void* data, const wchar_t* text, int length)
{
    auto* console = static_cast<const sDEConsole*>(data);
    if (text && length > 0)
        console->write(console->user, text, length);
}

// Writes a heading with the document's id, address, class and owner, then its serialized tree. The
// text stands between the marks DEDebug and DEEnd, so a return added between them would leave the
// block open.
void dumpDocument(sDEObject* document)
{
    sDEConsole console{};
    DEGetConsole(&console);
    // The console was zeroed, so a callback that was not supplied is null here and the dump is
    // skipped.
    if (!console.mark || !console.write)
        return;
    console.mark(console.user, DEDebug);
    writeOnConsole(console, L"ACTIVE DOCUMENT [object ");
    // Negative ids are printed as numbers, so -12 gives "%12 "; positive ones are printed by name,
    // and 0 prints nothing.
    const int objectId = DEGetID(document);
    if (objectId < 0) {
        // Widened before the sign change, because negating the smallest int would overflow.
        writeOnConsole(console, L"%" + std::to_wstring(-static_cast<long long>(objectId)) + L" ");
    } else if (objectId > 0) {
        const wchar_t* name = DEGetString(objectId);
        writeOnConsole(console, std::wstring(name ? name : L"(null)") + L" ");
    }
    writeOnConsole(console, L"(");
    de::put(console, static_cast<void*>(document));
    const wchar_t* className = DEGetString(DEGetClass(document));
    writeOnConsole(console, L") of class '" + std::wstring(className ? className : L"(null)") + L"' ");
    if (sDEObject* owner = DEGetOwner(document))
        de::put(console, static_cast<void*>(owner));
    else
        writeOnConsole(console, L"not owned");
    writeOnConsole(console, L"]:\n");
    if (sDETreeRep* tree = DESerializeObject(document)) {
        sDEOutStream out{consoleWriteString, &console};
        DESerializeTreeRep(tree, &out);
        // The tree belongs to this function once DESerializeObject has returned it, and is
        // released after the last write.
        DEDestroyTreeRep(tree);
    }
    console.mark(console.user, DEEnd);
}

} // namespace

// What a command is given: the activated item, its key and the active document (null without one).
struct Application::MenuCall {
    const DEMenuActivated* info;
    // A view, not a copy: it points into the engine's key string or at an empty literal, and is
    // meant to be used only during the call.
    std::wstring_view key;
    sDEObject* document;
};

// Nested in Application so that the rows can name its methods. A new command needs one row, placed
// in key order, and a method taking a MenuCall; methods serving several rows, such as
// togglePalette, tell them apart by call.key.
struct Application::MenuCommands {
    struct Entry {
        std::wstring_view key;
        int (Application::*run)(const MenuCall& call);
    };
    static constexpr Entry table[] = {
        {L"document_scale_1_1_menu", &Application::zoom<4>},
        {L"document_scale_1_2_menu", &Application::zoom<2>},
        {L"document_scale_1_4_menu", &Application::zoom<1>},
        {L"document_scale_2_1_menu", &Application::zoom<8>},
        {L"document_scale_4_1_menu", &Application::zoom<16>},
        {L"document_scale_fit_page_menu", &Application::fitToActive<true>},
        {L"document_scale_fit_view_menu", &Application::fitToActive<false>},
        {L"edit_paste_menu", &Application::pasteDocument},
        {L"edit_preferences_menu", &Application::editPreferences},
        {L"edit_redo_menu", &Application::stepDocumentStack<2>},
        {L"edit_toolbar_menu", &Application::configureToolbar},
        {L"edit_undo_menu", &Application::stepDocumentStack<1>},
        {L"file_close_menu", &Application::closeActiveDocument},
        {L"file_closeall_menu", &Application::closeAllDocuments},
        {L"file_consoledump_menu", &Application::dumpActiveDocument},
        {L"file_exit_menu", &Application::exitApplication},
        {L"file_export_menu", &Application::exportActiveDocument},
        {L"file_new_menu", &Application::newDocument},
        {L"file_new_template_menu", &Application::newDocumentFromTemplate},
        {L"file_open_menu", &Application::openDocument},
        {L"file_page_setup_menu", &Application::runPrinterDialog<id::run_page_setup_dialog>},
        {L"file_print_menu", &Application::runPrinterDialog<id::run_print_dialog>},
        {L"file_print_preview_menu", &Application::runPrinterDialog<id::run_preview_dialog>},
        {L"file_revert_to_save_menu", &Application::revertToSaved},
        {L"file_save_menu", &Application::saveActiveDocument<false>},
        {L"file_saveas_menu", &Application::saveActiveDocument<true>},
        {L"help_about_menu_mac", &Application::showAbout},
        {L"help_quick_start_menu", &Application::openHelpPage<HelpPage::quickStart>},
        {L"help_tutorial_menu", &Application::openHelpPage<HelpPage::tutorial>},
        {L"help_update_menu", &Application::openHelpPage<HelpPage::update>},
        {L"horizontal_pages_layout_menu", &Application::setPageLayout<0x8>},
        {L"toolbar_custom_menu", &Application::chooseToolbar<false>},
        {L"toolbar_customize_menu", &Application::configureToolbar},
        {L"toolbar_full_menu", &Application::chooseToolbar<true>},
        {L"two_pages_layout_menu", &Application::setPageLayout<0x10>},
        {L"vertical_pages_layout_menu", &Application::setPageLayout<0>},
        {L"view_animation_palette_menu", &Application::togglePalette},
        {L"view_coordinates_palette_menu", &Application::togglePalette},
        {L"view_expression_palette_menu", &Application::togglePalette},
        {L"view_help_palette_menu", &Application::togglePalette},
        {L"view_replay_construction_palette_menu", &Application::togglePalette},
        {L"view_style_palette_menu", &Application::togglePalette},
        {L"view_view_palette_menu", &Application::togglePalette},
        {L"window_cascade_menu", &Application::layoutWorkspace<1>},
        {L"window_tile_horizontal_menu", &Application::layoutWorkspace<3>},
        {L"window_tile_vertical_menu", &Application::layoutWorkspace<2>},
    };
    // The search relies on this order, and a misplaced or repeated key stops the build. The
    // comparison goes by character code: "file_save_menu" precedes "file_saveas_menu" because '_'
    // (0x5F) is less than 'a' (0x61).
    static_assert(de::isStrictlyAscending(table, &Entry::key), "the application's menu commands are out of order");
};

int Application::notifyMenuActivated(const DEMenuActivated* info)
{
    // While a modal dialog is open no command runs, not even a forwarded one. Without an
    // application window send gives 0 and the command goes on.
    if (send(mApplicationWindow, id::has_modal_dialog) == 1)
        return 0;
    const int itemId = DEGetID(info->menu);
    const wchar_t* itemKey = DEGetString(itemId);
    // An id without a key string becomes the empty key, which matches no row, so the item falls
    // through to the lookups by id below.
    const MenuCall call{info, itemKey ? itemKey : L"", mActiveDocument};
    if (const auto* command = de::findInSortedTable(MenuCommands::table, call.key, &MenuCommands::Entry::key))
        return (this->*command->run)(call);
    // The recent files and the open windows are items made as the menu is set up: their ids are
    // their own, none a key's.
    if (auto recent = mRecentFileItems.find(itemId); recent != mRecentFileItems.end()) {
        // A copy, so the path stays valid even if loading changes mRecentFileItems.
        const std::wstring path = recent->second;
        return send(mObject, id::load_document, const_cast<wchar_t*>(path.c_str()));
    }
    if (auto listed = mWindowListItems.find(itemId); listed != mWindowListItems.end()) {
        send(listed->second, id::activate_document);
        return 1;
    }
    return forward(id::notify_menu_activated, const_cast<DEMenuActivated*>(info));
}

int Application::exitApplication(const MenuCall&)
{
    return send(mObject, id::close_application);
}

int Application::newDocument(const MenuCall&)
{
    std::wstring name;
    if (DEFails(settingsString(mObject, L"app_settings/default_template", name)))
        return -1;
    // With default_template set to "basic" this loads "/templates/basic.kx3" below the
    // application's folder. The bool result is mapped to the 1 or -1 that menu commands answer.
    return loadDocument((mApplicationDir + L"/templates/" + name + L".kx3").c_str(), true) ? 1 : -1;
}

int Application::newDocumentFromTemplate(const MenuCall&)
{
    // The dialog writes the chosen path into this fixed buffer and is told its size.
    std::array<wchar_t, 1024> path{};
    const std::wstring folder = mApplicationDir + L"/templates";
    DETemplateSelectionData choice{folder.c_str(), path.data(), static_cast<int>(path.size())};
    const int status = runDialog(id::template_selection_dialog, &choice, "selectionDialog != 0");
    if (status <= 0)
        return status;
    // Ends the path even if the dialog filled all 1024 characters, since loadDocument reads up to
    // the terminator.
    path.back() = L'\0';
    return loadDocument(path.data(), true) ? 1 : -1;
}

int Application::openDocument(const MenuCall&)
{
    std::wstring path;
    DEOutStreamToString toPath(path);
    sDEOutStream stream = toPath.stream();
    DEFileDialogData dialog{1, nullptr, &stream, nullptr, 0, 0};
    const int status = runDialog(id::file_dialog, &dialog, "fileDialog != 0");
    if (status <= 0)
        return status;
    // Messages take a void pointer, hence the cast; path stays alive until send returns.
    return send(mObject, id::load_document, const_cast<wchar_t*>(path.c_str()));
}

int Application::revertToSaved(const MenuCall& call)
{
    std::wstring name;
    // The tests run in this order: a document must exist, it must be dirty, and
    // getDocumentFileName must answer false. Only then is the name it filled in loaded again.
    if (!call.document || send(call.document, id::is_document_dirty) != 1 || getDocumentFileName(call.document, name))
        return 0;
    return send(mObject, id::load_document, const_cast<wchar_t*>(name.c_str()));
}

int Application::closeActiveDocument(const MenuCall& call)
{
    return call.document ? send(mObject, id::close_document, call.document) : 0;
}

int Application::closeAllDocuments(const MenuCall&)
{
    // The loop counts on close_document to change mActiveDocument. An answer of 1 ends it early
    // with the remaining documents still open, and the command answers 1 either way.
    while (mActiveDocument)
        if (send(mObject, id::close_document, mActiveDocument) == 1)
            break;
    return 1;
}

template <bool SaveAs>
int Application::saveActiveDocument(const MenuCall& call)
{
    return call.document ? saveDocumentWithCheck(call.document, SaveAs) : 0;
}

int Application::exportActiveDocument(const MenuCall& call)
{
    return call.document ? exportDocument(call.document) : 0;
}

int Application::dumpActiveDocument(const MenuCall& call)
{
    if (!call.document)
        return 0;
    dumpDocument(call.document);
    return 1;
}

template <int Message>
int Application::runPrinterDialog(const MenuCall& call)
{
    // Page setup works without a document; printing and the preview need one.
    if (Message != id::run_page_setup_dialog && !call.document)
        return 0;
    DEPrinterInterfaceData printing{};
    fillPrinterInterfaceData(&printing);
    if (APP_FAILS(send(mPrinterInterface, Message, &printing) >= 0, "status >= 0"))
        return -1;
    return 1;
}

int Application::editPreferences(const MenuCall&)
{
    // Only a negative status skips ioSettings; a status of 0 still reaches it.
    if (runDialog(id::settings_dialog, nullptr, "settingsDialog != 0") < 0)
        return -1;
    ioSettings(true);
    return 1;
}

int Application::configureToolbar(const MenuCall& call)
{
    if (!call.document)
        return 0;
    sDEObject* dialog = DECreateObject(id::toolbar_configuration_dialog, mObject, mApplicationWindow);
    if (APP_FAILS(dialog != nullptr, "configToolbarDialog != 0"))
        return -1;
    // The dialog's answer is not used: once the dialog could be created, the command answers 1.
    // The dialog belongs to this method, which destroys it after the modal run.
    send(dialog, id::run_modal_dialog, call.document);
    DEDestroyObject(dialog);
    return 1;
}

// A document on the clipboard opens as a new document; anything else the active document pastes.
int Application::pasteDocument(const MenuCall& call)
{
    sDEObject* clipboard = memberNamed(mObject, L"clipboard");
    DEClipboardData layout{DE_CLIPBOARD_LAYOUT, nullptr};
    DEClipboardData data{DE_CLIPBOARD_DOCUMENT, nullptr};
    // The layout format is asked for first and must answer 0. A clipboard that offers a layout
    // therefore goes to the forwarded path even if it could also give document text.
    if (clipboard && send(clipboard, id::get_clipboard_data, &layout) == 0
        && send(clipboard, id::get_clipboard_data, &data) == 1) {
        loadDocument(L"__clipboard", true, data.mData ? data.mData : "");
        return 1;
    }
    return forward(id::notify_menu_activated, const_cast<DEMenuActivated*>(call.info));
}

// Points the document's document_toolbar reference at the application's default toolbar (Full) or
// at the toolbar embedded in the document. The missing reference answers 0, a missing target -1.
template <bool Full>
int Application::chooseToolbar(const MenuCall& call)
{
    sDEObject* document = call.document;
    if (!document)
        return 0;
    DEDocumentToolbarsInfo toolbars{};
    send(document, id::get_toolbars_info, &toolbars);
    sDEObject* reference = memberNamed(document, L"document_toolbar");
    if (APP_FAILS(reference != nullptr, "ref!=0"))
        return 0;
    // The 1 lets the engine bind the key if it is unknown, whereas memberNamed passes 0 and binds
    // nothing.
    sDEObject* wanted = Full ? DEGetMemberByID(mObject, DEGetStringIndex(L"default_document_toolbar", 1))
                             : memberNamed(document, L"embedded_toolbar");
    if (APP_FAILS(wanted != nullptr, "x!=0"))
        return -1;
    // The application's toolbar is a reference to it.
    if (DEDereference(wanted) == toolbars.documentToolbar)
        return 1;
    // The reference must change first: the two messages after it reload the toolbar and put it in
    // the window, and the arrow tool is activated after that.
    DESetAttribute(reference, de::id::reference_target, 1, &wanted);
    send(document, id::reload_document_toolbar);
    send(document, id::set_window_toolbar);
    send(document, id::activate_tool, DEGetMemberByID(mObject, id::arrow_tool));
    setDirty(document);
    return 1;
}

// The zoom and page layout items answer 0 even when they change the document.
template <int Quarters>
int Application::zoom(const MenuCall& call)
{
    if (call.document) {
        DEDocumentValues values = documentValues(call.document);
        // Quarters counts fourths of full size: 1 gives 0.25, 4 gives 1.0 and 16 gives 4.0.
        // Dividing by the integer 4 would turn 1 into 0.
        values.displayScale = Quarters / 4.0;
        // The fit targets and the zoom mode are cleared together, as in the second pass of fit, so
        // that displayScale is what counts.
        values.fitPage = nullptr;
        values.fitView = nullptr;
        values.layoutMode &= ~kZoomModeBits;
        applyDocumentValues(call.document, values);
        setDirty(call.document);
    }
    return 0;
}

template <bool Page>
int Application::fitToActive(const MenuCall& call)
{
    sDEObject* document = call.document;
    sDEObject* target = document ? DELookupAttributeElement(document, Page ? id::active_page : id::active_view, 0, 1,
                                                            Page ? id::page : id::view)
                                 : nullptr;
    // Without a document both forms answer 0. With a document but no target, the page form answers
    // 0 and the view form 1.
    if (!target)
        return Page || !document ? 0 : 1;
    fit(document, Page ? target : nullptr, Page ? nullptr : target);
    return 1;
}

template <int Bits>
int Application::setPageLayout(const MenuCall& call)
{
    if (call.document) {
        DEDocumentValues values = documentValues(call.document);
        // Clears both layout bits before setting the new ones: 0x13 with Bits 0x8 becomes 0x03 and
        // then 0x0B, so the zoom mode 3 survives.
        values.layoutMode = (values.layoutMode & ~kPageLayoutBits) | Bits;
        applyDocumentValues(call.document, values);
    }
    return 0;
}

// Operation is 1 for undo and 2 for redo, as the table rows give it.
template <int Operation>
int Application::stepDocumentStack(const MenuCall& call)
{
    if (!call.document)
        return 0;
    DEUndoRedoData operation{Operation, 1};
    send(call.document, id::operate_document_stack, &operation);
    send(call.document, id::queue_document_tasks);
    // Of these two windows, only those on screen are refreshed; a missing one is skipped too,
    // because send answers 0 for null.
    for (sDEObject* window : {mStyleBox, mAnimationPalette})
        if (send(window, id::is_window_shown) == 1)
            refresh(window);
    return 1;
}

int Application::togglePalette(const MenuCall& call)
{
    // The key of the activated item picks the window from paletteItems(). A listed key answers 1
    // even when its window does not exist; a key not in the list answers 0.
    for (const auto& [paletteKey, window] : paletteItems()) {
        if (call.key != paletteKey)
            continue;
        if (window)
            send(window, send(window, id::is_window_shown) != 0 ? id::hide_window : id::show_window);
        return 1;
    }
    return 0;
}

template <int Mode>
int Application::layoutWorkspace(const MenuCall&)
{
    // A local copy, because the message takes the mode's address and a template argument has none.
    int mode = Mode;
    send(mApplicationWindow, id::layout_workspace, &mode);
    return 1;
}

int Application::showAbout(const MenuCall&)
{
    std::wstring text = localized(mObject, L"about_string");
    // Preset to 0, so the full VersionString appears unless the setting is exactly 1.
    int shortVersion = 0;
    settingsInt(mObject, L"app_settings/dont_display_build_number", shortVersion);
    de::setStringArg(text, 0, shortVersion == 1 ? ShortVersionString : VersionString);
    // The marker is replaced by an empty text when there is no plug-in information; left alone, it
    // would show in the dialog.
    de::setStringArg(text, 1, mPluginInfo.empty() ? L"" : L"<i>Plug-in " + mPluginInfo + L"</i><br>");
    de::setStringArg(text, 2, L"Internal version");
    askUser(1, 4, text);
    return 1;
}

template <Application::HelpPage Page>
int Application::openHelpPage(const MenuCall&)
{
    send(mApplicationWindow, id::close_splash_screen);
    std::wstring url;
    if constexpr (Page == HelpPage::quickStart) {
        url = L"file://" + mApplicationDir + L"/docs/user_manual.pdf";
    } else if constexpr (Page == HelpPage::tutorial) {
        url = L"file://" + mApplicationDir + L"/tutorials/index.html";
    } else {
        url = std::wstring(kUpdateServer) + L"/cgi-local/tivra3D-update.pl?version=" + VersionString;
        // The language is added only when it is set; otherwise the query ends with the version.
        if (std::wstring language; settingsString(mObject, L"app_settings/language", language))
            url += L"&lang=" + language;
    }
    // Sent to the window class and not to mApplicationWindow, so no window object has to exist.
    return DEProcessClassMessage(id::application_window, id::open_url_in_default_browser,
                                 const_cast<wchar_t*>(url.c_str()));
}

} // namespace app
