/*
 * Receives the messages sent to the application object and manages its windows and open documents.
 * applicationMessageProc finds the Application kept behind the object and hands the message to
 * process, which answers it, sends it to the active document or leaves it to the settings class.
 * memberAdded and memberRemoved keep the window pointers and the document list in step with the
 * engine's members, and the other methods read them. Closing, activating and rebuilding the window
 * menu trigger one another through messages to mObject, so mActiveDocument has to be right before
 * each such send.
 */
#include "app/application.h"

#include "de/de-barrier.h"
#include "helpers/engine-calls.h"
#include "helpers/failure.h"
#include "ids/ids.h"
#include "settings-files.h"

#include "de/de-class-registration.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace app {

namespace {

// The message procedure of the settings class, obtained when the class is registered. passOn calls
// it without a test, so registerClass has to come before any application object.
DEMessageProc baseProc = nullptr;

int applicationMessageProc(sDEObject* object, int messageId, void* data)
{
    // The engine's storage for the class is one pointer wide and holds the address of the
    // Application, which this procedure creates and deletes.
    auto** rep = static_cast<Application**>(DEGetRep(object, id::application));
    if (APP_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // The controller is made before the message goes on, so process already handles create_rep and
    // passes it to the settings class. A constructor that fails leaves null, and the next test
    // answers -1.
    if (messageId == de::id::create_rep)
        *rep = de::barrier<Application*>(nullptr, [object] { return new Application(object); });
    Application* app = *rep;
    if (APP_FAILS(app != nullptr, "app != 0"))
        return -1;
    const int answer = de::barrier(-1, [&] { return app->process(messageId, data); });
    // Deleted only after process has run, because the settings class still has to receive
    // destroy_rep through the controller.
    if (messageId == de::id::destroy_rep) {
        delete app;
        *rep = nullptr;
    }
    return answer;
}

// The singleton windows in the order their classes are tested: the first match decides.
constexpr int kSingletonClasses[] = {id::application_window, id::style_box, id::view_palette,
                                     id::animation_palette, id::expression_palette,
                                     id::replay_construction_palette, id::coordinates_palette,
                                     id::help_window, id::printer_interface};

template <class T>
T* dataAs(void* data)
{
    // An unchecked cast: the message id alone says what data points to, so each case of process
    // must name the type its message is sent with.
    return static_cast<T*>(data);
}

} // namespace

bool Application::registerClass()
{
    return de::registerClassOnBase(id::application, id::settings, sizeof(Application*), applicationMessageProc,
                                   baseProc, APP_SOURCE, __LINE__);
}

Application* Application::of(sDEObject* object)
{
    auto** rep = object ? static_cast<Application**>(DEGetRep(object, id::application)) : nullptr;
    return rep ? *rep : nullptr;
}

Application::Application(sDEObject* object)
    : mObject(object)
{
    // Seeds std::rand from the clock in whole seconds, so two starts within the same second draw
    // the same sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

Application::~Application() = default;

int Application::passOn(int messageId, void* data)
{
    return baseProc(mObject, messageId, data);
}

int Application::forward(int messageId, void* data)
{
    return send(mActiveDocument, messageId, data);
}

void Application::refresh(sDEObject* window)
{
    send(window, id::refresh_window);
}

bool Application::isDocumentOpen(sDEObject* document) const
{
    // Compares addresses only and never looks into the object, so it can be asked about a document
    // that may already be gone.
    return document && std::ranges::find(mDocuments, document) != mDocuments.end();
}

// Cases that cannot work without data answer -1 when it is null. A case that returns without
// passOn keeps the message from the settings class, while member_added and member_removed are
// handled here and then passed on as well.
int Application::process(int messageId, void* data)
{
    switch (messageId) {
    case de::id::member_added:
        if (APP_FAILS(data != nullptr, "member != 0"))
            return -1;
        return memberAdded(dataAs<sDEObject>(data));
    case de::id::member_removed:
        if (APP_FAILS(data != nullptr, "member != 0"))
            return -1;
        return memberRemoved(dataAs<sDEObject>(data));
    case de::id::query_accept_member:
        if (APP_FAILS(data != nullptr, "qam != 0"))
            return -1;
        return queryAcceptMember(dataAs<const DEQueryAcceptMember>(data));
    case de::id::engine_message_2013: {
        if (!data)
            return 0;
        // Wraps the object in otherwise zeroed attributes and sends them to the application
        // itself, so the set_view_attributes case below does the forwarding and refreshes the view
        // palette.
        DEViewAttributes attributes{};
        attributes.autoRotation = dataAs<sDEObject>(data);
        return send(mObject, id::set_view_attributes, &attributes);
    }
    case de::id::animation_step:
    case de::id::auto_rotation_step:
    case id::get_document_replay_construction_info:
    case id::get_free_points_hilite_mode:
    case id::hilite_free_points:
    case id::notify_menu_dehighlighted:
    case id::notify_menu_highlighted:
    case id::replay_construction_process_action:
    case id::request_mouse_move_event:
    case id::set_free_points_hilite_mode:
        return forward(messageId, data);
    case de::id::engine_message_2136:
        if (!data || !mActiveDocument)
            return 0;
        // The document handles the message before its recovery state is marked, so the mark comes
        // after whatever the message changed.
        send(mActiveDocument, messageId, data);
        send(mActiveDocument, id::mark_document_recovery_state);
        refresh(mStyleBox);
        return 1;
    case id::activate_tool:
        return activateTool(dataAs<sDEObject>(data));
    case id::close_application:
        return closeApplication();
    case id::close_document:
        if (APP_FAILS(data != nullptr, "doc != 0"))
            return -1;
        return closeDocument(dataAs<sDEObject>(data));
    case id::get_active_document:
        // data may be null for a sender that only wants to know whether a document is active.
        if (data)
            *dataAs<sDEObject*>(data) = mActiveDocument;
        return mActiveDocument ? 1 : 0;
    case id::get_application_dir:
    case id::get_installed_plugin_info_string: {
        auto* os = dataAs<sDEOutStream>(data);
        if (APP_FAILS(os != nullptr && os->putString != nullptr, "os != 0"))
            return -1;
        const std::wstring& text = messageId == id::get_application_dir ? mApplicationDir : mPluginInfo;
        os->putString(os->data, text.c_str(), static_cast<int>(text.size()));
        return 1;
    }
    case id::get_application_mode:
        if (APP_FAILS(data != nullptr, "am != 0"))
            return -1;
        *dataAs<DEApplicationMode>(data) = DEApplicationMode{};
        return 1;
    case id::get_child_window_creation_data:
        return send(mApplicationWindow, messageId, data);
    case id::get_coordinates_window:
    case id::get_expression_window:
        // The answer is 1 even when the palette does not exist; the sender then finds null in its
        // result and has to test it.
        if (APP_FAILS(data != nullptr, "result != 0"))
            return -1;
        *dataAs<sDEObject*>(data) = messageId == id::get_coordinates_window ? mCoordinatesPalette : mExpressionPalette;
        return 1;
    case id::get_menu_value:
        if (APP_FAILS(data != nullptr, "value != 0"))
            return -1;
        return getMenuValue(dataAs<DEMenuValue>(data));
    case id::io_settings:
        return ioSettingsMessage();
    case id::load_document:
        if (APP_FAILS(data != nullptr, "s != 0"))
            return -1;
        return loadDocumentMessage(dataAs<const wchar_t>(data));
    case id::load_document_preview: {
        auto* preview = dataAs<DELoadDocumentPreview>(data);
        if (APP_FAILS(preview != nullptr, "docPreview != 0"))
            return -1;
        preview->preview = loadDocumentPreview(preview->path);
        return preview->preview ? 1 : 0;
    }
    case id::notify_animation_state_changed:
        refresh(mAnimationPalette);
        return 0;
    case id::notify_document_activated:
        return notifyDocumentActivated(dataAs<sDEObject>(data));
    case id::notify_language_changed:
        return languageChanged();
    case id::notify_layout_active_changed:
        refresh(mViewPalette);
        refresh(mAnimationPalette);
        return 0;
    case id::notify_menu_activated:
        if (APP_FAILS(data != nullptr, "info != 0"))
            return -1;
        return notifyMenuActivated(dataAs<const DEMenuActivated>(data));
    case id::notify_replay_construction_state_changed:
        refresh(mReplayConstructionPalette);
        return 0;
    case id::notify_selection_changed:
        refresh(mStyleBox);
        refresh(mAnimationPalette);
        refresh(mExpressionPalette);
        refresh(mCoordinatesPalette);
        // The document hears of the change after the palettes, without the sender's data, and its
        // answer is dropped.
        forward(messageId, nullptr);
        return 0;
    case id::notify_tool_activated:
        refresh(mHelpWindow);
        refresh(mAnimationPalette);
        refresh(mExpressionPalette);
        return 0;
    case id::notify_window_activated:
        return 0;
    case id::parse_application_file:
        if (APP_FAILS(data != nullptr, "s != 0"))
            return -1;
        return parseApplicationFile(dataAs<const wchar_t>(data));
    case id::process_input_event:
        if (APP_FAILS(data != nullptr, "event != 0"))
            return -1;
        return processInputEvent(dataAs<DEInputEvent>(data));
    case id::refresh_active_document_window:
        return refreshActiveDocumentWindow();
    case id::run_message_box_dialog:
        if (APP_FAILS(data != nullptr, "mbd != 0"))
            return -1;
        return runMessageBoxDialog(dataAs<DEMessageBoxData>(data));
    // The text is copied into the member string, so the sender may free its buffer afterwards.
    case id::set_application_dir:
    case id::set_installed_plugin_info_string:
        if (APP_FAILS(data != nullptr, "s != 0"))
            return -1;
        (messageId == id::set_application_dir ? mApplicationDir : mPluginInfo) = dataAs<const wchar_t>(data);
        return 1;
    case id::set_expression_window_visibility:
        if (mExpressionPalette) {
            sDEConsole console{};
            DEGetConsole(&console);
            // The console starts zeroed and either function may be absent, in which case the line
            // is left out and the palette is still updated.
            if (console.mark && console.write) {
                constexpr wchar_t line[] = L"EP: SET VISIBILITY";
                console.mark(console.user, DEDebug);
                // One less than the array size leaves out the closing zero: 19 elements, 18
                // characters written.
                console.write(console.user, line, static_cast<int>(std::size(line) - 1));
                console.mark(console.user, DEEnd);
            }
            refresh(mExpressionPalette);
            send(mExpressionPalette, messageId);
        }
        return 1;
    case id::set_view_attributes: {
        if (!mActiveDocument)
            return 0;
        const int answer = send(mActiveDocument, messageId, data);
        // Only the answer 1 redraws the palette; any other answer goes back to the sender
        // unchanged.
        if (answer == 1)
            refresh(mViewPalette);
        return answer;
    }
    case id::set_window_menu:
        return setWindowMenu(data);
    case id::set_window_title:
        return setWindowTitle();
    default:
        return passOn(messageId, data);
    }
}

// Answers the address of the matching window pointer, so the caller can read it as well as change
// it, or null for a member that is no singleton.
sDEObject** Application::singletonSlot(sDEObject* member)
{
    sDEObject** slots[] = {&mApplicationWindow, &mStyleBox, &mViewPalette, &mAnimationPalette, &mExpressionPalette,
                           &mReplayConstructionPalette, &mCoordinatesPalette, &mHelpWindow, &mPrinterInterface};
    // Checks the number of entries only. The order must also be that of kSingletonClasses, because
    // one index serves both arrays.
    static_assert(std::size(slots) == std::size(kSingletonClasses));
    for (std::size_t i = 0; i < std::size(kSingletonClasses); ++i)
        if (DEIsA(member, kSingletonClasses[i]) > 0)
            return slots[i];
    return nullptr;
}

// Runs when the engine has given the application a new member. queryAcceptMember refuses a second
// window of a singleton class, which keeps this assignment from replacing a live one.
int Application::memberAdded(sDEObject* member)
{
    if (sDEObject** slot = singletonSlot(member))
        *slot = member;
    else if (DEIsA(member, id::document) > 0)
        mDocuments.push_back(member);
    // Windows, documents, strings and menus are the application's, not the user's settings.
    DESetObjectStateBits(member, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    return passOn(de::id::member_added, member);
}

int Application::memberRemoved(sDEObject* member)
{
    // Cleared only when it names this very object, so the removal of another object of the same
    // class leaves the pointer to the current window alone.
    if (sDEObject** slot = singletonSlot(member); slot && *slot == member)
        *slot = nullptr;
    if (DEIsA(member, id::document) > 0)
        forgetDocument(member);
    forgetLanguageString(member);
    return passOn(de::id::member_removed, member);
}

// However a document goes, no list of the application names it afterwards: not the open documents,
// not the active one, and no window-list item reaches it until the next rebuild drops the item.
void Application::forgetDocument(sDEObject* document)
{
    mDocuments.remove(document);
    if (mActiveDocument == document)
        mActiveDocument = nullptr;
    std::erase_if(mWindowListItems, [document](const auto& item) { return item.second == document; });
}

// Answers 1 to accept and 0 to refuse. The query carries a class rather than an object: with a
// style box present another style box gets 0, while a document, being no singleton, gets 1.
int Application::queryAcceptMember(const DEQueryAcceptMember* query)
{
    // Must keep the order of kSingletonClasses, as the loop uses one index for both.
    const sDEObject* slots[] = {mApplicationWindow, mStyleBox, mViewPalette, mAnimationPalette, mExpressionPalette,
                                mReplayConstructionPalette, mCoordinatesPalette, mHelpWindow, mPrinterInterface};
    for (std::size_t i = 0; i < std::size(kSingletonClasses); ++i)
        if (DEIsClassA(query->classId, kSingletonClasses[i]) > 0)
            return slots[i] ? 0 : 1;
    return 1;
}

int Application::activateTool(sDEObject* tool)
{
    // No tool means the default one, which the member default_document_tool names through a
    // reference object; the reference is followed because the document needs the tool itself.
    if (!tool) {
        sDEObject* reference = memberNamed(mObject, L"default_document_tool");
        if (APP_FAILS(DEIsA(reference, DE_C_REF) > 0, "DEIsA(tool,DE_C_REF)>0"))
            return -1;
        tool = DEDereference(reference);
    }
    forward(id::activate_tool, tool);
    return 0;
}

int Application::notifyDocumentActivated(sDEObject* target)
{
    // Without a target one is chosen: the last document, or the first when the last is already
    // active. With A, B and C open and C active this picks A; with A active it picks C.
    if (!target && !mDocuments.empty())
        target = mDocuments.back() != mActiveDocument ? mDocuments.back() : mDocuments.front();
    // A document on its way out (replaced, destroyed in a later step) never becomes active again.
    if (target && !isDocumentOpen(target))
        return 0;
    // Done before the comparison below, so activating the document that is already active also
    // resets the clocks of its views.
    if (mActiveDocument)
        for (sDEObject* view : membersOf(mActiveDocument, id::view))
            send(view, de::id::reset_animation_clock);
    if (target == mActiveDocument)
        return 0;
    // Walks a copy of the list, since a document may answer by closing and so change mDocuments
    // under the loop.
    if (mActiveDocument)
        for (sDEObject* document : std::list<sDEObject*>(mDocuments))
            if (document != target)
                send(document, id::notify_document_deactivated);
    // Remembered before the assignment. The window menu is rebuilt only on the step from no active
    // document to one, and after mActiveDocument is set, because the item states depend on it.
    const bool noneBefore = mActiveDocument == nullptr;
    mActiveDocument = target;
    if (noneBefore)
        send(mObject, id::set_window_menu);
    // mActiveDocument already names the target, so if the document reports its activation back,
    // the comparison above ends that second call.
    send(mActiveDocument, id::activate_document);
    for (sDEObject* window : {mHelpWindow, mStyleBox, mViewPalette, mAnimationPalette, mExpressionPalette,
                              mReplayConstructionPalette, mCoordinatesPalette})
        refresh(window);
    return 0;
}

// Answers 1 when the document stays open and 0 when it is closed; closeApplication stops at a 1.
// Only a document with unsaved changes leads to a question, and only while the setting does not
// suppress it.
int Application::closeDocument(sDEObject* document)
{
    int dontAsk = 0;
    if (!(settingsInt(mObject, L"app_settings/dont_ask_for_save_on_close", dontAsk) && dontAsk != 0)
        && send(document, id::is_document_dirty) == 1) {
        // Activated first, so that the user sees the document the question is about.
        send(document, id::activate_document);
        std::wstring name;
        getDocumentFileName(document, name);
        const int choice = askUser(0, 5, name);
        // Answer 8 cancels: the document stays open and nothing more is done.
        if (choice == 8)
            return 1;
        // Answer 2 saves before closing, and a save that answers 0 stops the closing.
        if (choice == 2 && saveDocumentWithCheck(document, false) == 0)
            return 1;
    }
    // Cleared before the document is destroyed, so that messages forwarded in the meantime do not
    // reach it.
    if (document == mActiveDocument)
        mActiveDocument = nullptr;
    send(document, id::reset_document_state);
    send(document, id::notify_tool_activated);
    // Destroying it leads to memberRemoved, which takes it off mDocuments, so the choice of a
    // successor below cannot land on it.
    DEDestroyObject(document);
    // Only when the active document was the one closed. The message carries no document, which
    // makes notifyDocumentActivated choose one of those left; closing a document in the background
    // changes nothing here.
    if (!mActiveDocument)
        send(mObject, id::notify_document_activated);
    for (sDEObject* window : {mStyleBox, mViewPalette, mAnimationPalette, mExpressionPalette,
                              mReplayConstructionPalette, mCoordinatesPalette, mHelpWindow})
        refresh(window);
    // Rebuilds the window list without the closed document.
    send(mObject, id::set_window_menu);
    return 0;
}

int Application::closeApplication()
{
    // Each pass closes the active document and closeDocument activates another, so the loop ends
    // when none is left. A cancelled question ends it with 1: the application stays, but documents
    // closed in earlier passes remain closed.
    while (mActiveDocument)
        if (send(mObject, id::close_document, mActiveDocument) == 1)
            return 1;
    // The windows hand their state to the application object, which is also the settings object,
    // so this has to happen before ioSettings writes the file and while the windows still exist.
    for (sDEObject* window : {mApplicationWindow, mStyleBox, mViewPalette, mHelpWindow, mAnimationPalette,
                              mExpressionPalette, mReplayConstructionPalette, mCoordinatesPalette})
        send(window, id::save_window_info, mObject);
    ioSettings(true);
    if (sDEObject* clipboard = memberNamed(mObject, L"clipboard")) {
        send(clipboard, id::clear_clipboard);
        send(clipboard, id::flush_clipboard);
    }
    // Destroyed last, because the questions asked in the loop above cannot run without it.
    if (sDEObject* window = mApplicationWindow) {
        DEDestroyObject(window);
        mApplicationWindow = nullptr;
    }
    return 0;
}

int Application::runMessageBoxDialog(DEMessageBoxData* data)
{
    if (APP_FAILS(mApplicationWindow != nullptr, "mApplicationWindow != 0"))
        return -1;
    send(mApplicationWindow, id::close_splash_screen);
    // The application owns the dialog, and the application window is handed over as its creation
    // data. The dialog lasts for one question.
    sDEObject* messageBox = DECreateObject(id::message_box_dialog, mObject, mApplicationWindow);
    if (APP_FAILS(messageBox != nullptr, "messageBox != 0"))
        return -1;
    // The chosen button comes back in the caller's structure and not as the message's answer,
    // which is why it can still be read after the dialog is destroyed.
    send(messageBox, id::run_modal_dialog, data);
    DEDestroyObject(messageBox);
    DEProcessTasks(0);
    return data->result;
}

int Application::askUser(unsigned buttons, int kind, const std::wstring& text)
{
    DEMessageBoxData data{0, buttons, kind, 0, text.c_str()};
    // Sent as a message rather than called directly, so it takes the same path as requests from
    // documents and windows. The structure only points at text, which lives until the send
    // returns.
    return send(mObject, id::run_message_box_dialog, &data);
}

int Application::setWindowMenu(void* data)
{
    if (!mApplicationWindow)
        return 0;
    // The sense of data is easily misread: a non-null value sends the window no menu at all, while
    // null builds the current one and sets it.
    if (data)
        return send(mApplicationWindow, id::set_window_menu);
    sDEObject* menu = setupApplicationMenu();
    if (!menu)
        return 0;
    const int status = send(mApplicationWindow, id::set_window_menu, menu);
    if (APP_FAILS(status >= 0, "status >= 0"))
        return -1;
    return 1;
}

int Application::setWindowTitle()
{
    if (!mApplicationWindow)
        return 0;
    std::wstring title = localized(mObject, L"application_name");
    // Used when the language strings give no name, so the title is never blank.
    if (title.empty())
        title = L"Tivra 3D";
    return send(mApplicationWindow, id::set_window_title, const_cast<wchar_t*>(title.c_str()));
}

// Redraws the active document in any case; the answer tells whether something is pending in it: 1
// when one of the sets asked for is not empty or the text tool has a text to edit, else 0.
int Application::refreshActiveDocumentWindow()
{
    if (!mActiveDocument)
        return 0;
    bool pending = false;
    for (int set : {0, 1, 4}) {
        DEDocumentSetInfo info{set, 0, nullptr, nullptr};
        if (send(mActiveDocument, id::get_document_set_size, &info) > 0)
            pending = true;
    }
    sDEObject* tool = nullptr;
    // The tool is asked only when the sets have not settled the answer. An active text tool is not
    // enough by itself: it must have a text as its target.
    if (!pending && send(mActiveDocument, id::get_active_tool, &tool) > 0 && DEIsA(tool, id::text_tool) > 0) {
        sDEObject* target = nullptr;
        send(tool, id::get_text_editor_target, &target);
        pending = DEIsA(target, de::id::text) > 0;
    }
    send(mActiveDocument, id::refresh_window);
    return pending ? 1 : 0;
}

int Application::fillPrinterInterfaceData(DEPrinterInterfaceData* pid)
{
    if (APP_FAILS(pid != nullptr, "pid!=0"))
        return -1;
    *pid = DEPrinterInterfaceData{};
    // The record is already emptied here, so an answer of 0 leaves the caller with null pointers
    // and not with old ones.
    if (!mActiveDocument)
        return 0;
    pid->document = mActiveDocument;
    // An answer of 1 promises only the document. Page and view are null when the document has no
    // active one, so callers must test them separately.
    pid->page = DELookupAttributeElement(mActiveDocument, id::active_page, 0, 1, id::page);
    pid->view = DELookupAttributeElement(mActiveDocument, id::active_view, 0, 1, id::view);
    return 1;
}

} // namespace app
