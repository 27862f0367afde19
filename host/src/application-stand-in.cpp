/*
 * Supplies the engine's `application` class as a message procedure layered over the settings
 * class. Registration saves the settings procedure first. From then on applicationProc creates and
 * destroys the C++ state with the engine's rep, and process answers the messages handled here and
 * passes the rest to the saved procedure. The state is one directory, one application window and
 * the list of open documents. The directory has to be set before files are parsed, since their
 * paths are built from it.
 */
#include "application-stand-in.h"

#include "host-ids.h"

#include "de/de-records.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace host {

namespace {

DEMessageProc baseProc = nullptr;

struct Application {
    std::wstring directory;
    sDEObject* window = nullptr;
    std::vector<sDEObject*> documents;
    int untitled = 0;
};

// The engine is told only the size of this record, so it holds a bare pointer. The string and
// vector, which need constructors and destructors, live in the Application behind it.
struct ApplicationRep {
    Application* application;
};

std::wstring localized(sDEObject* object, const wchar_t* key, const wchar_t* fallback)
{
    std::wstring text;
    return de::appendStringValue(object, key, text) && !text.empty() ? text : fallback;
}

// 1 when the file was read whole, 0 when there is no such file, -1 when it could not apply.
int parseApplicationFile(sDEObject* object, const Application& application, const wchar_t* name)
{
    const std::wstring path = application.directory + L"/" + name + L".kx3";
    if (!QFileInfo::exists(QString::fromStdWString(path)))
        return 0;
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
    if (!tree)
        return -1;
    // The tree is released before the status is judged, so a parse that ends incomplete frees it
    // too and then answers -1.
    const int status = DEParseObjectElements(tree, object, nullptr);
    DEDestroyTreeRep(tree);
    return status == DE_PARSE_COMPLETE ? 1 : -1;
}

// The document of the file, in a window over the application window; 1 when it is shown.
int loadDocument(sDEObject* object, Application& application, const wchar_t* path)
{
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path);
    if (!tree)
        return 0;
    int status = DE_PARSE_PARTIAL;
    sDEObject* document = DEParseObjectChecked(tree, object, 0, &status);
    DEDestroyTreeRep(tree);
    if (!document || DEIsA(document, id::document) <= 0) {
        DEDestroyObject(document);
        return 0;
    }
    sDEObject* window = DECreateObject(id::document_window, document, application.window);
    if (!window) {
        DEDestroyObject(document);
        return 0;
    }
    // New documents go to the end of the list, so back() is the one opened last. The refresh
    // message relies on that.
    application.documents.push_back(document);
    // A file under the templates folder starts an untitled document.
    const QString file = QString::fromWCharArray(path);
    // With the directory /opt/app, /opt/app/templates/Empty.kx3 has the folder /opt/app/templates
    // and matches, so the first such document is titled "Untitled 1" by default. A file in a
    // subfolder of templates does not match and shows its path. The counter only rises, so closing
    // a document does not free its number.
    const bool fromTemplate = QFileInfo(file).absolutePath()
                              == QDir(QString::fromStdWString(application.directory + L"/templates")).absolutePath();
    const std::wstring title = fromTemplate
                                   ? localized(object, L"document_string", L"Untitled ")
                                         + std::to_wstring(++application.untitled)
                                   : std::wstring(path);
    // The record borrows the characters of title, which therefore has to outlive the message
    // below.
    DEWindowTitleInfo info{title.c_str(), false};
    DEProcessMessage(window, id::set_window_title, &info);
    DEWindowInfo shown{};
    DEProcessMessage(window, id::show_window, &shown);
    DEProcessMessage(document, id::activate_document, nullptr);
    return 1;
}

int closeDocument(Application& application, sDEObject* document)
{
    auto found = std::find(application.documents.begin(), application.documents.end(), document);
    if (found == application.documents.end())
        return -1;
    // The entry goes before the object does: if destruction sends member_removed, that case erases
    // from this same vector, and found would no longer be valid.
    application.documents.erase(found);
    DEDestroyObject(document);
    return 0;
}

int runMessageBox(sDEObject* object, Application& application, void* data)
{
    if (!application.window)
        return -1;
    sDEObject* box = DECreateObject(id::message_box_dialog, object, application.window);
    if (!box)
        return -1;
    const int status = DEProcessMessage(box, id::run_modal_dialog, data);
    DEDestroyObject(box);
    return status;
}

int process(sDEObject* object, Application& application, int messageId, void* data)
{
    switch (messageId) {
    case id::set_application_dir:
        if (!data)
            return -1;
        application.directory = static_cast<const wchar_t*>(data);
        return 0;
    case id::get_application_dir: {
        auto* out = static_cast<sDEOutStream*>(data);
        if (!out)
            return -1;
        out->putString(out->data, application.directory.c_str(), int(application.directory.size()));
        return 1;
    }
    case id::parse_application_file:
        return data ? parseApplicationFile(object, application, static_cast<const wchar_t*>(data)) : -1;
    case id::io_settings:
        // No settings of the user's are kept yet.
        return 0;
    case id::load_document:
        return data ? loadDocument(object, application, static_cast<const wchar_t*>(data)) : -1;
    case id::close_document:
        return closeDocument(application, static_cast<sDEObject*>(data));
    case id::close_application:
        // Each pass shortens the list by one, from the last opened to the first, so the loop ends.
        while (!application.documents.empty())
            closeDocument(application, application.documents.back());
        return 0;
    case id::get_child_window_creation_data:
        return application.window ? DEProcessMessage(application.window, messageId, data) : -1;
    case id::refresh_active_document_window:
        if (!application.documents.empty())
            DEProcessMessage(application.documents.back(), id::refresh_window, nullptr);
        return 0;
    case id::run_message_box_dialog:
        return runMessageBox(object, application, data);
    // The window is learned from this message, not from the code that creates it. Until it
    // arrives, message boxes and child window requests answer -1. Both member cases break instead
    // of returning, so the settings class sees the message as well.
    case de::id::member_added:
        if (data && DEIsA(static_cast<sDEObject*>(data), id::application_window) > 0)
            application.window = static_cast<sDEObject*>(data);
        break;
    case de::id::member_removed:
        if (data == application.window)
            application.window = nullptr;
        std::erase(application.documents, static_cast<sDEObject*>(data));
        break;
    default:
        // This index is looked up by name at run time, so it cannot be a case label.
        if (messageId == DEGetStringIndex(L"get_application_mode", 0))
            return 1;
        break;
    }
    return baseProc(object, messageId, data);
}

int applicationProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<ApplicationRep*>(DEGetRep(object, id::application));
    if (DEFails(rep != nullptr))
        return -1;
    // The state has to exist before process runs, because create_rep itself goes on through
    // process to the settings class.
    if (messageId == de::id::create_rep)
        rep->application = new Application;
    Application* application = rep->application;
    if (!application)
        return baseProc(object, messageId, data);
    if (messageId != de::id::destroy_rep)
        return process(object, *application, messageId, data);
    // The state stays alive until the settings class has finished its own teardown. The rep's
    // pointer is already null by then, so a message arriving meanwhile goes straight to baseProc.
    std::unique_ptr<Application> dying(application);
    rep->application = nullptr;
    return baseProc(object, messageId, data);
}

} // namespace

bool registerApplicationStandIn()
{
    baseProc = DEGetClassMessageProc(id::settings);
    if (DEFails(baseProc != nullptr))
        return false;
    return DERegisterClass(id::application, id::settings, sizeof(ApplicationRep), applicationProc) > 0;
}

} // namespace host
