/*
 * Opens documents from files or dropped text, reads their previews and saves them. loadDocument
 * turns a parsed tree into a document with a window, upgrades it and then shows it; saveDocument
 * goes the other way, from object to tree to file. saveDocumentWithCheck wraps both ways of saving
 * and asks again after a failure. An untitled document is known by a marker in its file name,
 * which getDocumentFileName replaces for display.
 */
#include "app/application.h"

#include "encoders.h"
#include "helpers/engine-calls.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "recent-files.h"

#include "de/de-streams.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {

// Starts the file name of an untitled document: with the counter at 3 the name is "${0}3", shown
// as the localised word followed by 3.
constexpr wchar_t kUntitledMarker[] = L"${0}";
constexpr wchar_t kClipboardPath[] = L"__clipboard";
constexpr int kTaskBudgetInMS = 250;
// The engine's element of undo data inside a serialised document, which a file never keeps.
constexpr int kUndoElement = 1006;

// Unlinks and destroys the top-level children of tree whose element id is one of ids.
void removeChildren(sDETreeRep* tree, std::initializer_list<int> ids)
{
    // `slot` is the link that leads to the current child, so the first child needs no case of its
    // own. After a removal it stays put, since it already leads to the next one.
    for (sDETreeRep** slot = &tree->child; *slot;) {
        sDETreeRep* child = *slot;
        if (std::find(ids.begin(), ids.end(), child->id) == ids.end()) {
            slot = &child->next;
            continue;
        }
        *slot = child->next;
        // Cut off first, so that destroying this child cannot run on into its siblings.
        child->next = nullptr;
        DEDestroyTreeRep(child);
    }
}

bool isDirty(sDEObject* document)
{
    return send(document, id::is_document_dirty) == 1;
}

bool getWindowInfo(sDEObject* document, DEWindowInfo& info)
{
    info = DEWindowInfo{};
    return send(document, id::get_window_info, &info) == 1;
}

// The localised text of the key with its argument 0 replaced.
std::wstring localizedWithArgument(sDEObject* object, const wchar_t* key, const std::wstring& argument)
{
    std::wstring text = localized(object, key);
    de::setStringArg(text, 0, argument);
    return text;
}

// The ';'-separated file list of a drag, or false when it offers none.
bool draggedFiles(sDEObject* data, std::vector<std::wstring>& files)
{
    DEClipboardData list{DE_CLIPBOARD_FILES, nullptr};
    if (send(data, id::get_clipboard_data, &list) != 1)
        return false;
    std::wstring text;
    if (list.mData)
        utf8decode(text, list.mData);
    files = DEParseStringList(text, L';');
    return true;
}

bool isDocumentFile(const std::wstring& path)
{
    return path.find(L".kx3") != std::wstring::npos;
}

} // namespace

// Appends, so `name` should be empty on entry. Callers that use the result take true to mean that
// the document is untitled.
bool getDocumentFileName(sDEObject* document, std::wstring& name)
{
    name += fileNameOf(document);
    return de::setStringArg(name, 0, localized(document, L"document_string"));
}

// `text`, when given, is parsed in place of the file. True also covers a path that was already
// open and is merely brought forward. On false no new document is left behind.
bool Application::loadDocument(const wchar_t* path, bool asTemplate, const char* text)
{
    DEWindowInfo activeInfo{};
    // Decided before the new document can become the active one. It is 2 when there is no active
    // document or no window info, or when that window's state is 2.
    const int mode = mActiveDocument && getWindowInfo(mActiveDocument, activeInfo) && activeInfo.state != 2 ? 1 : 2;
    if (!path)
        return false;
    sDEObject* replaced = nullptr;
    for (sDEObject* open : std::list<sDEObject*>(mDocuments)) {
        if (fileNameOf(open) != path)
            continue;
        if (isDirty(open)) {
            std::wstring name;
            getDocumentFileName(open, name);
            // Answer 2 loads the file again to replace the changed document; with other answers
            // the open one just comes forward.
            if (askUser(2 | 8, 2, localizedWithArgument(mObject, L"revert_document_from_file_string", name)) == 2) {
                replaced = open;
                break;
            }
        }
        send(open, id::activate_document);
        return true;
    }
    sDETreeRep* tree = text ? DEParseTreeRepFromString(text, std::strlen(text)) : DEParseTreeRepFromLocalFile(path);
    // For a file that could not be read or turned into a document: its path leaves the recent
    // list. A readable tree of another kind does not come through here.
    auto forget = [&] {
        updateRecentFiles(path, true);
        send(mObject, id::set_window_menu);
        return false;
    };
    if (!tree)
        return forget();
    if (tree->id != id::document) {
        DEDestroyTreeRep(tree);
        return false;
    }
    if (asTemplate)
        removeChildren(tree, {id::settings, id::display_scale});
    int status = 0;
    sDEObject* document = DEParseObjectChecked(tree, mObject, 0, &status);
    DEDestroyTreeRep(tree);
    if (!document)
        return forget();
    if (asTemplate) {
        const std::wstring name = kUntitledMarker + std::to_wstring(mUntitledCounter++);
        send(document, de::id::set_file_name, const_cast<wchar_t*>(name.c_str()));
    } else {
        if (status >= DE_PARSE_PARTIAL) {
            const std::wstring warning = localizedWithArgument(mObject, L"document_read_file_error_string", path);
            if (!localized(mObject, L"document_read_file_error_string").empty())
                askUser(1, 2, warning);
        }
        send(document, de::id::set_file_name, const_cast<wchar_t*>(path));
        updateRecentFiles(path, false);
    }
    send(document, id::set_document_toolbar);
    if (!DECreateObject(id::document_window, document, mApplicationWindow)) {
        DEDestroyObject(document);
        return false;
    }
    if (!asTemplate)
        replaceUntitledDocument(document);
    makeTooltipView(document);
    send(document, id::set_window_title);
    send(document, id::set_window_toolbar);
    // After the window exists and before the first undo mark, so the upgrade is not undoable.
    de::operateNewDocument(document);
    send(document, id::mark_document_recovery_state);
    send(document, id::load_window_info);
    if (replaced) {
        DEWindowInfo replacedInfo{};
        DEWindowInfo info{};
        if (getWindowInfo(replaced, replacedInfo) && getWindowInfo(document, info) && replacedInfo.state != info.state) {
            info.state = replacedInfo.state;
            send(document, id::set_window_info, &info);
        }
    }
    DEShowWindowInfo show{mode, true};
    send(document, id::show_window, &show);
    DEProcessTasks(kTaskBudgetInMS);
    send(mObject, id::set_window_menu);
    send(mObject, id::activate_tool);
    send(document, id::activate_document);
    DEProcessTasks(kTaskBudgetInMS);
    if (replaced) {
        // It stays a member until a later step destroys it, but from here on no list names it: the
        // menus rebuilt below list the new document alone.
        forgetDocument(replaced);
        send(replaced, id::hide_window);
        DEProcessTasks(kTaskBudgetInMS);
        DEDestroyObjectLater(replaced);
        send(mObject, id::set_window_menu);
    }
    return true;
}

// A file opened while only the untouched untitled document of the start is open takes its place.
void Application::replaceUntitledDocument(sDEObject* opened)
{
    // By now `opened` is in mDocuments too, so a size of 2 leaves exactly one other document.
    if (mUntitledCounter != 2 || mDocuments.size() != 2)
        return;
    sDEObject* other = mDocuments.front() != opened ? mDocuments.front() : mDocuments.back();
    std::wstring name;
    // The second test wants the untitled marker, so an unchanged document with a real file name
    // stays open.
    if (!isDirty(other) && getDocumentFileName(other, name))
        DEDestroyObject(other);
}

void Application::makeTooltipView(sDEObject* document)
{
    sDEObject* view = DECreateObject(id::tview, nullptr, nullptr);
    if (!view)
        return;
    DESetObjectStateBits(view, 1536, 1536);
    DESetOwner(view, document);
    sDEObject* text = DECreateObject(de::id::engine_class_2161, document, nullptr);
    if (text) {
        DESetObjectStateBits(text, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
        DESetAttribute(view, id::in_text, 1, &text);
    }
    DEAssignSpecificID(view, DEGetStringIndex(L"tooltip_view", 1));
    if (sDEObject* background = memberNamed(document, L"default_tooltip_background_color"))
        DESetAttribute(view, id::background_color, 1, &background);
}

// Gives the first bitmap among the top-level children of the tree, or null if there is no path, no
// readable tree or no bitmap.
sDEObject* Application::loadDocumentPreview(const wchar_t* path)
{
    sDETreeRep* tree = path ? DEParseTreeRepFromLocalFile(path) : nullptr;
    if (!tree)
        return nullptr;
    sDEObject* preview = nullptr;
    for (sDETreeRep* child = tree->child; child; child = child->next) {
        if (child->id != de::id::bitmap)
            continue;
        // Parsed alone: the element's siblings are not part of the picture.
        sDETreeRep* next = child->next;
        child->next = nullptr;
        preview = DEParseObject(child, nullptr, 0);
        // Linked again, so that destroying the tree also frees the siblings.
        child->next = next;
        break;
    }
    DEDestroyTreeRep(tree);
    return preview;
}

// Window info is stored before serialising so that the tree can include it. Undo data is cut from
// the tree alone, not from the open document. The dirty flag is cleared after a successful write,
// so a failed save does not pass for a saved one.
int Application::saveDocument(sDEObject* document)
{
    if (!document)
        return -1;
    send(document, id::reset_document_state);
    send(document, id::save_window_info);
    sDETreeRep* tree = DESerializeObject(document);
    if (!tree)
        return -1;
    removeChildren(tree, {kUndoElement});
    const std::wstring path = fileNameOf(document);
    const int written = DESerializeTreeRepToLocalFile(tree, path.c_str());
    DEDestroyTreeRep(tree);
    if (written != 1)
        return -1;
    send(document, id::set_document_dirty, nullptr);
    return 1;
}

// The dialog is destroyed before its status is judged, so a failure leaves none behind. Failures
// come out as -1, while 0 and above are passed on.
int Application::runDialog(int classId, void* data, const char* assertion)
{
    sDEObject* dialog = DECreateObject(classId, mObject, mApplicationWindow);
    if (DEFailsHere(dialog != nullptr, APP_SOURCE, __LINE__, assertion))
        return -1;
    const int status = send(dialog, id::run_modal_dialog, data);
    DEDestroyObject(dialog);
    if (APP_FAILS(status >= 0, "status >= 0"))
        return -1;
    return status;
}

int Application::saveasDocument(sDEObject* document)
{
    std::wstring defaultName;
    getDocumentFileName(document, defaultName);
    send(document, id::activate_document);
    for (;;) {
        std::wstring path;
        DEOutStreamToString toPath(path);
        sDEOutStream stream = toPath.stream();
        DEFileDialogData dialog{2, defaultName.c_str(), &stream, nullptr, 0, 0};
        const int status = runDialog(id::file_dialog, &dialog, "fileDialog != 0");
        if (status <= 0)
            return status;
        bool taken = false;
        // Two open documents must not share a file, so a path used by another one is refused; the
        // document's own path is accepted.
        for (sDEObject* open : std::list<sDEObject*>(mDocuments)) {
            if (open == document || fileNameOf(open) != path)
                continue;
            taken = true;
            const int answer = askUser(
                2 | 4, 3, localizedWithArgument(mObject, L"save_document_error_opened_retry_string", path));
            // No question could be asked: the user cannot say No, so do not ask for another name forever.
            if (answer == 4 || answer < 0)
                return 0;
        }
        if (taken)
            continue;
        // Set before saving, because saveDocument takes its path from the document. The new name
        // stays even if the write then fails.
        send(document, de::id::set_file_name, const_cast<wchar_t*>(path.c_str()));
        send(document, id::set_window_title);
        updateRecentFiles(path.c_str(), false);
        send(mObject, id::set_window_menu);
        return saveDocument(document);
    }
}

int Application::saveDocumentWithCheck(sDEObject* document, bool saveas)
{
    std::wstring name;
    const bool untitled = getDocumentFileName(document, name);
    int result = saveas || untitled ? saveasDocument(document) : saveDocument(document);
    // Only -1 leads to a question; a cancelled file dialog gives 0 and ends the loop. Answer 2
    // goes on to another file name, 8 cancels with 0, and 4 gives up with -1.
    while (result == -1) {
        const int answer = askUser(2 | 4 | 8, 3, localizedWithArgument(mObject, L"save_document_error_retry_string", name));
        if (answer == 8)
            return 0;
        // A question that could not be shown would otherwise be asked again forever.
        if (answer == 4 || answer < 0)
            return -1;
        if (answer == 2)
            result = saveasDocument(document);
    }
    return result;
}

int Application::loadDocumentMessage(const wchar_t* path)
{
    send(mApplicationWindow, id::show_window);
    if (loadDocument(path, false))
        return 1;
    std::wstring folder;
    settingsString(mObject, L"app_settings/recent_directory", folder);
    askUser(1, 3, localizedWithArgument(mObject, L"open_document_error_string", makePrettyRecentFileName(path, folder)));
    return 0;
}

// Kind 10 tests whether the drag would be taken and loads nothing; kind 11 carries it out. In
// both, dragData is set to null once the data is accepted.
int Application::processInputEvent(DEInputEvent* event)
{
    if (event->kind != 10 && event->kind != 11)
        return 0;
    std::vector<std::wstring> files;
    const bool hasFiles = draggedFiles(event->dragData, files);
    if (event->kind == 10) {
        // An empty list must not pass as all documents. One file of another type is enough to
        // refuse the list at this stage.
        bool allDocuments = !files.empty();
        for (const std::wstring& file : files)
            allDocuments = allDocuments && isDocumentFile(file);
        DEClipboardData document{DE_CLIPBOARD_DOCUMENT, nullptr};
        if ((hasFiles && allDocuments)
            || (!event->dragSource && send(event->dragData, id::has_clipboard_data, &document) == 1)) {
            event->dragData = nullptr;
            return 1;
        }
        return 0;
    }
    if (hasFiles) {
        event->dragData = nullptr;
        // Files of other types are skipped here, and the first load that fails ends the rest.
        for (const std::wstring& file : files)
            if (isDocumentFile(file) && send(mObject, id::load_document, const_cast<wchar_t*>(file.c_str())) < 1)
                return 0;
        return 1;
    }
    DEClipboardData document{DE_CLIPBOARD_DOCUMENT, nullptr};
    if (event->dragSource || send(event->dragData, id::get_clipboard_data, &document) != 1)
        return 0;
    event->dragData = nullptr;
    // Opened as a template, so the document gets an untitled name and not the placeholder path.
    // The text is never null, since null would make loadDocument look for a file of that name.
    loadDocument(kClipboardPath, true, document.mData ? document.mData : "");
    return 1;
}

} // namespace app
