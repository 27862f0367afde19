/*
 * Joins an engine window object to a Qt main window. Messages enter through
 * applicationWindowMessageProc: those without an object set up or tear down what the whole
 * application shares, the others reach the widget's process, which hands what it does not answer
 * to baseProc. The engine object and the widget point at each other through the rep and mObject,
 * and whichever ends first cuts the link, so that neither is destroyed twice. Closing, drops and
 * the frame-rate setting go the other way, as messages from the widget to its owner.
 */
#include "application/application-window.h"

#include "application/mac-style.h"
#include "application/translator.h"
#include "application/workspace.h"
#include "clipboard/system-clipboard.h"
#include "ids/ids.h"
#include "interface-qt/interface-qt.h"
#include "interface-qt/menu-handler.h"
#include "interface-qt/picture-resolver.h"
#include "interface-qt/pictures.h"
#include "registration/registration.h"
#include "utils/failure.h"
#include "utils/text.h"
#include "utils/widgets.h"

#include "de/de-class-registration.h"

#include "platform/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

QMenuBar* globalMenuBar = nullptr;

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

struct ApplicationWindowRep {
    ApplicationWindow* window;
};

constexpr int kDefaultSplashMs = 3000;
constexpr const wchar_t* kSplashTimeoutKey = L"app_settings/splash_screen_timeout";
constexpr const wchar_t* kShowFpsKey = L"default_app_settings/show_fps";

enum WorkspaceLayout { cascade = 1, tile = 2, tileHorizontally = 3 };

ApplicationWindowRep* repOf(sDEObject* object)
{
    return static_cast<ApplicationWindowRep*>(DEGetRep(object, id::application_window));
}

// The last path segment resolved against everything before it, with the text after the last "?"
// as the query; nothing is opened without a "/".
int openUrlInDefaultBrowser(const wchar_t* address)
{
    QString text;
    setTo(text, address);
    if (text.isEmpty())
        return 1;
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    const qsizetype question = text.lastIndexOf(QLatin1Char('?'));
    if (slash < 0)
        return 1;
    const QString base = text.left(slash);
    // For "docs/page?x=1" the base is "docs", the name "page" and the query "x=1". A "?" before
    // the last "/" does not end the name, which then runs to the end of the text.
    const QString name = question > slash ? text.mid(slash + 1, question - slash - 1) : text.mid(slash + 1);
    const QString query = question >= 0 ? text.mid(question + 1) : QString();
    QUrl url(base + QLatin1Char('/') + name);
    if (!query.isEmpty())
        url.setQuery(query);
    platform::openUrl(url.toString(QUrl::FullyEncoded).toStdString());
    return 1;
}

int classMessage(int messageId, void* data)
{
    // Holds the application only for the start-up and unload messages; open_url_in_default_browser
    // passes a wide string in data, so its case casts data afresh.
    auto* application = static_cast<sDEObject*>(data);
    switch (messageId) {
    case de::id::engine_message_2091: {
        // The help pages ship in the application's folder, and only its files may be opened.
        QString folder;
        DEOutStreamToQString toFolder(folder);
        sDEOutStream stream = toFolder.stream();
        if (DEProcessMessage(application, id::get_application_dir, &stream) == 1)
            platform::setOpenableFolder(folder.toStdString());
        KX3Translator::installAppTranslator(application);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
        clipboard_initialize();
        PictureResolver::installAppMimeSourceFactory(application);
        Tivra3MacStyle::installAppStyle();
        return 1;
    }
    // Undoes the start-up case and also drops the cached icons and cursors, which would otherwise
    // stay for the life of the library.
    case id::unload_application_constants:
        platform::setOpenableFolder({});
        KX3Translator::removeAppTranslator(application);
        clipboard_cleanup();
        PictureResolver::removeAppMimeSourceFactory(application);
        clearResourceCache();
        Tivra3MacStyle::removeAppStyle();
        return 1;
    case id::open_url_in_default_browser:
        return openUrlInDefaultBrowser(static_cast<const wchar_t*>(data));
    default:
        return 0;
    }
}

} // namespace

bool registerApplicationWindowClass()
{
    return ApplicationWindow::registerClass();
}

bool ApplicationWindow::registerClass()
{
    return de::registerClassOnBase(id::application_window, id::window, sizeof(ApplicationWindowRep),
                                   applicationWindowMessageProc, baseProc, DQ_SOURCE, __LINE__);
}

// A null object marks a class message. With an object, create_rep must come first: until it has
// set rep->window, and again after destroy_rep has cleared it, other messages fail with -1.
int applicationWindowMessageProc(sDEObject* object, int messageId, void* data)
{
    if (!object)
        return classMessage(messageId, data);
    ApplicationWindowRep* rep = repOf(object);
    if (DQ_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (messageId) {
    case de::id::create_rep:
        if (DQ_FAILS(data != nullptr, "wcd != 0"))
            return -1;
        rep->window = new ApplicationWindow(object);
        // The base proc gets the new widget as its data, not the creation data that came with the
        // message.
        return baseProc(object, messageId, rep->window);
    case de::id::destroy_rep: {
        ApplicationWindow* window = rep->window;
        // Cleared before the release, so that a message sent meanwhile fails with -1 and does not
        // reach a window being taken down. It is already null when the widget's destructor started
        // the destruction; then nothing is left to release.
        rep->window = nullptr;
        if (window)
            window->releaseLater();
        return 0;
    }
    default:
        if (DQ_FAILS(rep->window != nullptr, "aw != 0"))
            return -1;
        return rep->window->process(messageId, data);
    }
}

ApplicationWindow::ApplicationWindow(sDEObject* object)
    : QMainWindow(nullptr)
    , mObject(object)
    , mMenubar(new QMenuBar(nullptr))
{
    // The docks' own menu would offer to hide the bars the application shows.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMainWidget(this);
    // On Linux the bar lives in the window, which owns it from here on.
    setMenuBar(mMenubar);
    globalMenuBar = mMenubar;
    platform::setApplicationStrip(this);
    setAcceptDrops(true);
}

// Called when the engine object ends first. A null mObject tells the destructor not to destroy
// that object again, and a null mOwner makes late drops and close requests do without an owner.
// Deletion waits for the event loop because one of the widget's own methods may still be running.
void ApplicationWindow::releaseLater()
{
    // What others reach through the window goes now; the widget itself goes later.
    delete mMenuHandler;
    mMenuHandler = nullptr;
    if (globalMenuBar == mMenubar)
        globalMenuBar = nullptr;
    if (mainWidget() == this)
        setMainWidget(nullptr);
    mObject = nullptr;
    mOwner = nullptr;
    hide();
    deleteLater();
}

ApplicationWindow::~ApplicationWindow()
{
    // The handler is a child of the bar: it goes first, while the bar is whole.
    delete mMenuHandler;
    mMenuHandler = nullptr;
    delete mSplash;
    mSplash = nullptr;
    if (globalMenuBar == mMenubar)
        globalMenuBar = nullptr;
    if (mObject) {
        // Reached only when the engine did not release the window first. With rep->window cleared,
        // the destroy_rep that follows finds no window and does not call releaseLater on a widget
        // already in its destructor.
        ApplicationWindowRep* rep = repOf(mObject);
        if (rep && rep->window) {
            // Deleted from the toolkit's side: the engine object ends too, exactly once.
            rep->window = nullptr;
            sDEObject* object = mObject;
            mObject = nullptr;
            DEDestroyObject(object);
        }
    }
}

int ApplicationWindow::process(int messageId, void* data)
{
    switch (messageId) {
    case de::id::set_owner:
        // Kept here and still passed on to the base proc, so both know the owner.
        mOwner = static_cast<sDEObject*>(data);
        break;
    case id::attach_splash_screen:
        return attachSplashScreen(static_cast<QWidget*>(data));
    case id::close_splash_screen:
        closeSplashScreen();
        return 0;
    case id::get_child_window_creation_data: {
        auto* creation = static_cast<DEWindowCreationData*>(data);
        if (DQ_FAILS(creation != nullptr, "wcd != 0"))
            return -1;
        creation->reserved = 0;
        creation->parent = mWorkspace;
        return 0;
    }
    case id::has_modal_dialog:
        // Qt reports only its own modal widgets, so the platform layer's depth is asked as well.
        return QApplication::activeModalWidget() || platform::modalDepth() > 0 ? 1 : 0;
    case id::layout_workspace: {
        auto* mode = static_cast<const int*>(data);
        if (DQ_FAILS(mode != nullptr, "dlw != 0"))
            return -1;
        // Without a workspace, or with a mode other than 1, 2 or 3, nothing is arranged and the
        // answer is still 1.
        if (mWorkspace) {
            if (*mode == cascade)
                mWorkspace->cascadeSubWindows();
            else if (*mode == tile)
                mWorkspace->tileSubWindows();
            else if (*mode == tileHorizontally)
                mWorkspace->tileHorizontal();
        }
        return 1;
    }
    case id::notify_language_changed: {
        // The table of Qt's texts is read when a translator is installed. Only the translator of
        // the application's start-up is replaced: one installed before it or after its shut-down
        // would outlive the application object it asks for every text.
        const bool installed = KX3Translator::removeAppTranslator(mOwner);
        clearResourceCache();
        if (installed)
            KX3Translator::installAppTranslator(mOwner);
        return 1;
    }
    case id::set_window_info:
    case id::show_window:
        // The host places and shows the application window itself.
        return 0;
    case id::set_window_menu:
        return setWindowMenu(static_cast<sDEObject*>(data));
    case id::set_window_title:
        return setWindowCaption(this, data, DQ_SOURCE);
    default:
        break;
    }
    return baseProc(mObject, messageId, data);
}

int ApplicationWindow::setWindowMenu(sDEObject* menu)
{
    if (DQ_FAILS(mMenubar != nullptr, "mMenubar != 0"))
        return -1;
    // The old handler goes first because it takes its items out of the bar that the new one fills.
    // If building then fails, the answer is -1 and the old menu is already gone. The new handler
    // is given the present owner as its target, so set_owner must come before this message.
    delete mMenuHandler;
    mMenuHandler = nullptr;
    if (!menu) {
        QApplication::processEvents();
        return 0;
    }
    mMenuHandler = MenuHandler::createMenuBarHandler(mOwner, menu, mMenubar);
    return mMenuHandler ? 0 : -1;
}

int ApplicationWindow::attachSplashScreen(QWidget* splash)
{
    // Only one splash is held at a time; a refused one stays with the caller.
    if (mSplash || !splash)
        return -1;
    mSplash = splash;
    DESettingsIntData timeout{kSplashTimeoutKey, 0};
    const bool stored = DEProcessMessage(DEGetOwner(mObject), id::get_settings_int_value, &timeout) == 1;
    // A short stored delay means that the splash stays until it is closed.
    if (stored && timeout.value < kDefaultSplashMs)
        return 1;
    // Without a stored value the splash closes after 3000 ms, with 5000 stored after 5000 ms; 2000
    // has already returned above with no timer. The splash is the timer's context, so a splash
    // deleted earlier is not called.
    QTimer::singleShot(stored ? timeout.value : kDefaultSplashMs, splash, &QWidget::close);
    return 1;
}

void ApplicationWindow::closeSplashScreen()
{
    if (!mSplash)
        return;
    // The window owns the splash: once closed and forgotten it goes.
    QWidget* splash = mSplash;
    // Forgotten before the events below run, so a second close request arriving among them returns
    // at once.
    mSplash = nullptr;
    splash->close();
    splash->deleteLater();
    QApplication::processEvents();
}

void ApplicationWindow::slotShowFPS()
{
    if (!mOwner)
        return;
    // Only an answer of 1 counts as shown and is turned to 0; any other answer stores 1.
    int shown = DEProcessMessage(mOwner, id::check_settings_bool_value, const_cast<wchar_t*>(kShowFpsKey));
    DESettingsIntData value{kShowFpsKey, shown == 1 ? 0 : 1};
    DEProcessMessage(mOwner, id::set_settings_int_value, &value);
}

void ApplicationWindow::closeEvent(QCloseEvent* event)
{
    // Inside a nested loop (a modal dialog's) the application cannot end.
    const bool topLevelLoop = QThread::currentThread()->loopLevel() == 1;
    // In a nested loop the owner is not even asked. At the top level a window without an owner
    // closes at once; otherwise only an answer of 0 from close_application lets it close.
    if (topLevelLoop && (!mOwner || DEProcessMessage(mOwner, id::close_application, nullptr) == 0))
        event->accept();
    else
        event->ignore();
}

void ApplicationWindow::dragEnterEvent(QDragEnterEvent* event)
{
    offerDrop(event, true);
}

void ApplicationWindow::dragMoveEvent(QDragMoveEvent* event)
{
    offerDrop(event, true);
}

void ApplicationWindow::dropEvent(QDropEvent* event)
{
    offerDrop(event, false);
}

// Serves entering, moving and dropping alike; only the kind differs, 10 while the pointer moves
// and 11 for the drop. The owner accepts by setting input.dragData to null. That is an answer and
// not a transfer: the clipboard object is destroyed here in both cases, so the owner must not keep
// the pointer.
void ApplicationWindow::offerDrop(QDropEvent* event, bool isMove)
{
    sDEObject* data = mOwner ? createDEClipboardObject(event->mimeData()) : nullptr;
    if (!data) {
        event->ignore();
        return;
    }
    DEInputEvent input{};
    input.kind = isMove ? 10 : 11;
    const QPoint position = event->position().toPoint();
    input.x = position.x();
    input.y = position.y();
    input.dragData = data;
    DEProcessMessage(mOwner, id::process_input_event, &input);
    if (input.dragData == nullptr) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    DEDestroyObject(data);
}

} // namespace deqt
