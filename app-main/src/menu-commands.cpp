#include "app/application.h"

#include "helpers/engine-calls.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-streams.h"

#include <array>
#include <string_view>

namespace app {

namespace {

// The maker's update server; only the script's path and its query are fixed.
constexpr wchar_t kUpdateServer[] = L"https://update.tivra3d.example";

struct Zoom {
    std::wstring_view key;
    double value;
};

constexpr std::array kZooms{Zoom{L"document_scale_1_4_menu", 0.25}, Zoom{L"document_scale_1_2_menu", 0.5},
                            Zoom{L"document_scale_1_1_menu", 1.0}, Zoom{L"document_scale_2_1_menu", 2.0},
                            Zoom{L"document_scale_4_1_menu", 4.0}};

struct PageLayout {
    std::wstring_view key;
    int bits;
};

constexpr int kZoomModeBits = 0x7;
constexpr int kPageLayoutBits = 0x18;
constexpr std::array kPageLayouts{PageLayout{L"vertical_pages_layout_menu", 0},
                                  PageLayout{L"horizontal_pages_layout_menu", 0x8},
                                  PageLayout{L"two_pages_layout_menu", 0x10}};

struct WorkspaceLayout {
    std::wstring_view key;
    int mode;
};

constexpr std::array kWorkspaceLayouts{WorkspaceLayout{L"window_cascade_menu", 1},
                                       WorkspaceLayout{L"window_tile_horizontal_menu", 3},
                                       WorkspaceLayout{L"window_tile_vertical_menu", 2}};

DEDocumentValues documentValues(sDEObject* document)
{
    DEDocumentValues values{};
    send(document, id::get_document_values, &values);
    return values;
}

void applyDocumentValues(sDEObject* document, DEDocumentValues& values)
{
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
    DEDocumentValues values = documentValues(document);
    values.fitPage = page;
    values.fitView = view;
    values.displayScale = 0.0;
    values.layoutMode = (values.layoutMode & ~kZoomModeBits) | 3;
    applyDocumentValues(document, values);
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

void consoleWriteString(void* data, const wchar_t* text, int length)
{
    auto* console = static_cast<const sDEConsole*>(data);
    if (text && length > 0)
        console->write(console->user, text, length);
}

void dumpDocument(sDEObject* document)
{
    sDEConsole console{};
    DEGetConsole(&console);
    if (!console.mark || !console.write)
        return;
    console.mark(console.user, DEDebug);
    writeOnConsole(console, L"ACTIVE DOCUMENT [object ");
    const int objectId = DEGetID(document);
    if (objectId < 0) {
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
        DEDestroyTreeRep(tree);
    }
    console.mark(console.user, DEEnd);
}

} // namespace

int Application::notifyMenuActivated(const DEMenuActivated* info)
{
    if (send(mApplicationWindow, id::has_modal_dialog) == 1)
        return 0;
    const int itemId = DEGetID(info->menu);
    const wchar_t* itemKey = DEGetString(itemId);
    const std::wstring_view key = itemKey ? itemKey : L"";
    sDEObject* document = mActiveDocument;

    if (key == L"file_exit_menu")
        return send(mObject, id::close_application);
    if (key == L"file_new_menu") {
        std::wstring name;
        if (DEFails(settingsString(mObject, L"app_settings/default_template", name)))
            return -1;
        return loadDocument((mApplicationDir + L"/templates/" + name + L".kx3").c_str(), true) ? 1 : -1;
    }
    if (key == L"file_new_template_menu") {
        std::array<wchar_t, 1024> path{};
        const std::wstring folder = mApplicationDir + L"/templates";
        DETemplateSelectionData choice{folder.c_str(), path.data(), static_cast<int>(path.size())};
        const int status = runDialog(id::template_selection_dialog, &choice, "selectionDialog != 0");
        if (status <= 0)
            return status;
        path.back() = L'\0';
        return loadDocument(path.data(), true) ? 1 : -1;
    }
    if (key == L"file_open_menu") {
        std::wstring path;
        DEOutStreamToString toPath(path);
        sDEOutStream stream = toPath.stream();
        DEFileDialogData dialog{1, nullptr, &stream, nullptr, 0, 0};
        const int status = runDialog(id::file_dialog, &dialog, "fileDialog != 0");
        if (status <= 0)
            return status;
        return send(mObject, id::load_document, const_cast<wchar_t*>(path.c_str()));
    }
    if (key == L"file_revert_to_save_menu") {
        std::wstring name;
        if (!document || send(document, id::is_document_dirty) != 1 || getDocumentFileName(document, name))
            return 0;
        return send(mObject, id::load_document, const_cast<wchar_t*>(name.c_str()));
    }
    if (auto recent = mRecentFileItems.find(itemId); recent != mRecentFileItems.end()) {
        const std::wstring path = recent->second;
        return send(mObject, id::load_document, const_cast<wchar_t*>(path.c_str()));
    }
    if (key == L"file_close_menu")
        return document ? send(mObject, id::close_document, document) : 0;
    if (key == L"file_closeall_menu") {
        while (mActiveDocument)
            if (send(mObject, id::close_document, mActiveDocument) == 1)
                break;
        return 1;
    }
    if (key == L"file_save_menu" || key == L"file_saveas_menu")
        return document ? saveDocumentWithCheck(document, key == L"file_saveas_menu") : 0;
    if (key == L"file_export_menu")
        return document ? exportDocument(document) : 0;
    if (key == L"file_consoledump_menu") {
        if (!document)
            return 0;
        dumpDocument(document);
        return 1;
    }
    if (key == L"file_page_setup_menu" || key == L"file_print_menu" || key == L"file_print_preview_menu") {
        const int message = key == L"file_page_setup_menu" ? id::run_page_setup_dialog
                            : key == L"file_print_menu"    ? id::run_print_dialog
                                                           : id::run_preview_dialog;
        if (message != id::run_page_setup_dialog && !document)
            return 0;
        DEPrinterInterfaceData printing{};
        fillPrinterInterfaceData(&printing);
        if (APP_FAILS(send(mPrinterInterface, message, &printing) >= 0, "status >= 0"))
            return -1;
        return 1;
    }
    if (key == L"edit_preferences_menu") {
        if (runDialog(id::settings_dialog, nullptr, "settingsDialog != 0") < 0)
            return -1;
        ioSettings(true);
        return 1;
    }
    if (key == L"edit_toolbar_menu" || key == L"toolbar_customize_menu") {
        if (!document)
            return 0;
        sDEObject* dialog = DECreateObject(id::toolbar_configuration_dialog, mObject, mApplicationWindow);
        if (APP_FAILS(dialog != nullptr, "configToolbarDialog != 0"))
            return -1;
        send(dialog, id::run_modal_dialog, document);
        DEDestroyObject(dialog);
        return 1;
    }
    if (key == L"edit_paste_menu") {
        sDEObject* clipboard = memberNamed(mObject, L"clipboard");
        DEClipboardData layout{DE_CLIPBOARD_LAYOUT, nullptr};
        DEClipboardData data{DE_CLIPBOARD_DOCUMENT, nullptr};
        if (clipboard && send(clipboard, id::get_clipboard_data, &layout) == 0
            && send(clipboard, id::get_clipboard_data, &data) == 1) {
            loadDocument(L"__clipboard", true, data.mData ? data.mData : "");
            return 1;
        }
    }
    if (key == L"toolbar_full_menu" || key == L"toolbar_custom_menu") {
        if (!document)
            return 0;
        DEDocumentToolbarsInfo toolbars{};
        send(document, id::get_toolbars_info, &toolbars);
        sDEObject* reference = memberNamed(document, L"document_toolbar");
        if (APP_FAILS(reference != nullptr, "ref!=0"))
            return 0;
        sDEObject* wanted = key == L"toolbar_full_menu"
            ? DEGetMemberByID(mObject, DEGetStringIndex(L"default_document_toolbar", 1))
            : memberNamed(document, L"embedded_toolbar");
        if (APP_FAILS(wanted != nullptr, "x!=0"))
            return -1;
        // The application's toolbar is a reference to it.
        if (DEDereference(wanted) == toolbars.documentToolbar)
            return 1;
        DESetAttribute(reference, de::id::reference_target, 1, &wanted);
        send(document, id::reload_document_toolbar);
        send(document, id::set_window_toolbar);
        send(document, id::activate_tool, DEGetMemberByID(mObject, id::arrow_tool));
        setDirty(document);
        return 1;
    }
    for (const Zoom& zoom : kZooms) {
        if (key != zoom.key)
            continue;
        if (document) {
            DEDocumentValues values = documentValues(document);
            values.displayScale = zoom.value;
            values.fitPage = nullptr;
            values.fitView = nullptr;
            values.layoutMode &= ~kZoomModeBits;
            applyDocumentValues(document, values);
            setDirty(document);
        }
        return 0;
    }
    if (key == L"document_scale_fit_view_menu" || key == L"document_scale_fit_page_menu") {
        const bool page = key == L"document_scale_fit_page_menu";
        sDEObject* target = document ? DELookupAttributeElement(document, page ? id::active_page : id::active_view, 0,
                                                                1, page ? id::page : id::view)
                                     : nullptr;
        if (!target)
            return page || !document ? 0 : 1;
        fit(document, page ? target : nullptr, page ? nullptr : target);
        return 1;
    }
    for (const PageLayout& layout : kPageLayouts) {
        if (key != layout.key)
            continue;
        if (document) {
            DEDocumentValues values = documentValues(document);
            values.layoutMode = (values.layoutMode & ~kPageLayoutBits) | layout.bits;
            applyDocumentValues(document, values);
        }
        return 0;
    }
    if (key == L"edit_undo_menu" || key == L"edit_redo_menu") {
        if (!document)
            return 0;
        DEUndoRedoData operation{key == L"edit_undo_menu" ? 1 : 2, 1};
        send(document, id::operate_document_stack, &operation);
        send(document, id::queue_document_tasks);
        for (sDEObject* window : {mStyleBox, mAnimationPalette})
            if (send(window, id::is_window_shown) == 1)
                refresh(window);
        return 1;
    }
    for (const auto& [paletteKey, window] : paletteItems()) {
        if (key != paletteKey)
            continue;
        if (window)
            send(window, send(window, id::is_window_shown) != 0 ? id::hide_window : id::show_window);
        return 1;
    }
    for (const WorkspaceLayout& layout : kWorkspaceLayouts) {
        if (key != layout.key)
            continue;
        int mode = layout.mode;
        send(mApplicationWindow, id::layout_workspace, &mode);
        return 1;
    }
    if (auto listed = mWindowListItems.find(itemId); listed != mWindowListItems.end()) {
        send(listed->second, id::activate_document);
        return 1;
    }
    if (key == L"help_about_menu_mac") {
        std::wstring text = localized(mObject, L"about_string");
        int shortVersion = 0;
        settingsInt(mObject, L"app_settings/dont_display_build_number", shortVersion);
        de::setStringArg(text, 0, shortVersion == 1 ? ShortVersionString : VersionString);
        de::setStringArg(text, 1, mPluginInfo.empty() ? L"" : L"<i>Plug-in " + mPluginInfo + L"</i><br>");
        de::setStringArg(text, 2, L"Internal version");
        askUser(1, 4, text);
        return 1;
    }
    if (key == L"help_quick_start_menu" || key == L"help_tutorial_menu" || key == L"help_update_menu") {
        send(mApplicationWindow, id::close_splash_screen);
        std::wstring url;
        if (key == L"help_quick_start_menu") {
            url = L"file://" + mApplicationDir + L"/docs/user_manual.pdf";
        } else if (key == L"help_tutorial_menu") {
            url = L"file://" + mApplicationDir + L"/tutorials/index.html";
        } else {
            url = std::wstring(kUpdateServer) + L"/cgi-local/tivra3D-update.pl?version=" + VersionString;
            if (std::wstring language; settingsString(mObject, L"app_settings/language", language))
                url += L"&lang=" + language;
        }
        return DEProcessClassMessage(id::application_window, id::open_url_in_default_browser,
                                     const_cast<wchar_t*>(url.c_str()));
    }
    return forward(id::notify_menu_activated, const_cast<DEMenuActivated*>(info));
}

} // namespace app
