/*
 * Drives the application's main window through engine messages and checks the answers, the widget,
 * the settings and the translators. The fixture creates the engine object and then takes its
 * widget from mainWidget(), so object and window are two ends of one thing: destroying the object
 * or deleting the widget ends both, and a test that does either clears object. The language tests
 * depend on order, since a translator is installed only between the class's start-up and unload
 * messages. The address cases send class messages and need no window, so they run on the plain
 * library fixture.
 */
#include "interface-qt-fixture.h"

#include "application/application-window.h"
#include "application/translator.h"
#include "interface-qt/menu-handler.h"
#include "utils/widgets.h"

#include "platform/platform.h"

#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace deqt::test {
namespace {

class ApplicationWindowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        int creation = 0;
        object = DECreateObject(id::application_window, application, &creation);
        ASSERT_NE(object, nullptr);
        window = static_cast<ApplicationWindow*>(mainWidget());
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        // Null when creation failed, since TearDown runs even after a fatal failure in SetUp, or
        // when the test has already ended the window.
        if (object)
            DEDestroyObject(object);
        platform::setUrlLauncher({});
        LibraryTest::TearDown();
    }

    // Data defaults to null, which some messages accept and others refuse with -1.
    int send(int message, void* data = nullptr) { return DEProcessMessage(object, message, data); }

    sDEObject* object = nullptr;
    ApplicationWindow* window = nullptr;
};

TEST_F(ApplicationWindowTest, ItsMenuBarIsTheApplicationsAndGoesWithIt)
{
    EXPECT_EQ(globalMenuBar, window->menuBarOfApplication());
    EXPECT_EQ(window->menuBar(), globalMenuBar);
    // The root has no text and stands for the bar itself, so only File becomes an action of the
    // bar; Open belongs to File's own menu.
    sDEObject* root = menu(nullptr, {menu(L"File", {menu(L"Open")})});
    EXPECT_EQ(send(id::set_window_menu, root), 0);
    ASSERT_NE(window->menuHandler(), nullptr);
    EXPECT_EQ(globalMenuBar->actions().size(), 1);
    // A null menu is a valid request: it removes the handler together with the actions it put on
    // the bar.
    EXPECT_EQ(send(id::set_window_menu, nullptr), 0);
    EXPECT_EQ(window->menuHandler(), nullptr);
    EXPECT_TRUE(globalMenuBar->actions().isEmpty());
    // The faulty item sits one level down, a menu object created without data, and still makes the
    // whole call fail.
    EXPECT_EQ(send(id::set_window_menu, menu(nullptr, {menu(L"Bad", {DECreateObject(id::menu, application, nullptr)})})), -1);

    DEDestroyObject(object);
    object = nullptr;
    EXPECT_EQ(globalMenuBar, nullptr);
    EXPECT_EQ(mainWidget(), nullptr);
}

TEST_F(ApplicationWindowTest, DeletedFromTheToolkitItEndsItsEngineObject)
{
    int destroyed = 0;
    ASSERT_TRUE(registerScripted<9105>(de::id::object));
    // Created under the window's object, so it ends when that object ends; its destroy count shows
    // whether deleting the widget reached the engine side.
    sDEObject* watcher = DECreateObject(9105, object, nullptr);
    // A watcher the window failed to take with it is destroyed with the engine, after the test.
    const ScopedAnswer counting(9105, de::id::destroy_rep, [&destroyed](sDEObject*, void*) { return ++destroyed; });
    ASSERT_NE(watcher, nullptr);
    delete window;
    // The engine object went with the widget, so the pointer dangles and TearDown must not destroy
    // it again.
    object = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ApplicationWindowTest, WindowProtocolMessages)
{
    // One wide character holds the whole code point 0x1F600. The title must hold it as the
    // surrogate pair D83D DE00, so two wide characters become three UTF-16 units.
    const wchar_t title[] = {L'T', 0x1F600, 0};
    EXPECT_EQ(send(id::set_window_title, const_cast<wchar_t*>(title)), 0);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"T\U0001F600"));
    EXPECT_EQ(send(id::set_window_title, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/application-window", L"title != 0"));

    // Both fields start with values the window must overwrite: 7 becomes 0 and the parent becomes
    // null, so children of the main window get no parent widget from it.
    DEWindowCreationData creation{7, window};
    EXPECT_EQ(send(id::get_child_window_creation_data, &creation), 0);
    EXPECT_EQ(creation.reserved, 0);
    EXPECT_EQ(creation.parent, nullptr);

    int mode = 2;
    EXPECT_EQ(send(id::layout_workspace, &mode), 1);
    EXPECT_EQ(send(id::layout_workspace, nullptr), -1);

    // Geometry and visibility are the host's.
    DEWindowInfo info{10, 10, 300, 200, 1, 0, 0};
    // Taken before the messages, as the reference for showing that setting, showing and loading
    // leave the widget where it was.
    const QRect before = window->geometry();
    EXPECT_EQ(send(id::set_window_info, &info), 0);
    EXPECT_EQ(send(id::show_window), 0);
    EXPECT_EQ(window->geometry(), before);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(send(id::load_window_info, application), 0);
    EXPECT_EQ(window->geometry(), before);
    // The interface module binds the class's key.
    ASSERT_GT(DESetStringIndex(L"application_window", id::application_window), 0);
    // Saving works although loading answers 0. Only the presence of the key is checked, as the
    // stored width depends on the host.
    EXPECT_EQ(send(id::save_window_info, application), 1);
    EXPECT_EQ(settings.count(L"app_settings/application_window/width"), 1u);

    EXPECT_EQ(send(id::has_modal_dialog), 0);
    // Entering and leaving are paired, so that the modal state does not outlast the test.
    platform::enterModal();
    EXPECT_EQ(send(id::has_modal_dialog), 1);
    platform::leaveModal();
    EXPECT_EQ(send(id::notify_language_changed), 1);
}

TEST_F(ApplicationWindowTest, TheSplashStaysForAShortStoredDelayAndIsRefusedTwice)
{
    settings[L"app_settings/splash_screen_timeout"] = 2999;
    auto* splash = new QWidget;
    splash->show();
    EXPECT_EQ(send(id::attach_splash_screen, nullptr), -1);
    ASSERT_EQ(send(id::attach_splash_screen, splash), 1);
    // Lives on the stack, so the refusal matters: the window deletes the splash it holds.
    QWidget other;
    EXPECT_EQ(send(id::attach_splash_screen, &other), -1);
    EXPECT_EQ(window->splash(), splash);
    QTest::qWait(50);
    EXPECT_TRUE(splash->isVisible());

    // Closing hides the splash at once but only schedules its deletion. The pointer can therefore
    // still be read for visibility, and the guard turns null only after the deferred deletes are
    // sent.
    QPointer<QWidget> guard(splash);
    EXPECT_EQ(send(id::close_splash_screen), 0);
    EXPECT_EQ(window->splash(), nullptr);
    EXPECT_FALSE(splash->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // Closing with no splash attached is no error and gives the same answer.
    EXPECT_EQ(send(id::close_splash_screen), 0);
}

TEST_F(ApplicationWindowTest, TheSplashClosesByItselfAfterTheDefaultDelay)
{
    auto* splash = new QWidget;
    splash->show();
    ASSERT_EQ(send(id::attach_splash_screen, splash), 1);
    // With no delay stored, the splash must still show after 2500 ms and be hidden within 2000 ms
    // more, so the default lies between about 2.5 and 4.5 seconds.
    QTest::qWait(2500);
    EXPECT_TRUE(splash->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 2000);
    // Hidden, not forgotten: a second one is still refused, and the window deletes it.
    QWidget other;
    EXPECT_EQ(send(id::attach_splash_screen, &other), -1);
}

TEST_F(ApplicationWindowTest, TheFrameRateSwitchTogglesTheSetting)
{
    int shown = 1;
    // The lambda captures shown by reference, so assigning it below changes what the window reads
    // at its next toggle.
    answer(id::application, id::check_settings_bool_value, [&shown](sDEObject*, void* data) {
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(data)), L"default_app_settings/show_fps");
        return shown;
    });
    window->slotShowFPS();
    EXPECT_EQ(settings[L"default_app_settings/show_fps"], 0);
    shown = 0;
    window->slotShowFPS();
    EXPECT_EQ(settings[L"default_app_settings/show_fps"], 1);
    // A negative answer is neither on nor off. The 1 written by the toggle before must stay;
    // taking -1 for on would have written 0.
    shown = -1;
    window->slotShowFPS();
    EXPECT_EQ(settings[L"default_app_settings/show_fps"], 1);
}

// A language change reads the texts of the start-up's translator again. Before the start-up or
// after the shut-down it installs none: that one would outlive the application object and answer
// the texts of whatever comes next from the object's freed memory.
TEST_F(ApplicationWindowTest, ALanguageChangeReplacesOnlyTheTranslatorOfTheStartUp)
{
    const QString name = KX3Translator::nameOf(application);
    // Counts the translators by object name among the application's children, so a second one left
    // beside the first would show as 2.
    auto translators = [&name] { return QCoreApplication::instance()->findChildren<QTranslator*>(name).size(); };
    // Without a translator, translate gives back its source text, so "OK" means that none
    // answered.
    auto ok = [] { return QCoreApplication::translate("QPlatformTheme", "OK"); };
    sDEObject* okText = setString(L"ok_button_string", L"Gut");

    EXPECT_EQ(send(id::notify_language_changed), 1);
    EXPECT_EQ(translators(), 0);

    // The class's start-up message installs the translator, which from here on takes the button
    // text from the engine string.
    ASSERT_EQ(DEProcessClassMessage(id::application_window, de::id::engine_message_2091, application), 1);
    EXPECT_EQ(ok(), QStringLiteral("Gut"));
    // Changing the string alone is not enough: the language change has to read it again, and must
    // replace the translator, so the count stays 1.
    setStringValue(okText, L"Prima");
    EXPECT_EQ(send(id::notify_language_changed), 1);
    EXPECT_EQ(translators(), 1);
    EXPECT_EQ(ok(), QStringLiteral("Prima"));

    ASSERT_EQ(DEProcessClassMessage(id::application_window, id::unload_application_constants, application), 1);
    EXPECT_EQ(send(id::notify_language_changed), 1);
    EXPECT_EQ(translators(), 0);
    EXPECT_EQ(ok(), QStringLiteral("OK"));
}

// The window's language change, then its application gone and another one's text asked: nothing
// reads the first application object any more.
TEST_F(ApplicationWindowTest, TextsAskedAfterAnApplicationThatChangedLanguageIsGone)
{
    setString(L"help_window_title_string", L"Hilfe");
    EXPECT_EQ(send(id::notify_language_changed), 1);
    // The window goes before its application, and the fixture's pointer then takes the new
    // application instead of keeping the destroyed one.
    DEDestroyObject(object);
    object = nullptr;
    DEDestroyObject(application);
    application = DECreateObject(id::application, nullptr, nullptr);
    ASSERT_NE(application, nullptr);
    // The new application has no such string. Getting the key back, and not "Hilfe", shows that no
    // translator of the first one still answers.
    EXPECT_EQ(QCoreApplication::translate("HelpWindowUI", "help_window_title_string"),
              QStringLiteral("help_window_title_string"));
}

using UrlTest = LibraryTest;

TEST_F(UrlTest, AddressesAreResolvedAndOnlyWebAddressesOpened)
{
    std::vector<std::string> opened;
    platform::setUrlLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A null second member means that nothing may be opened. Spaces become %20, while a slash
    // inside a query stays as it is.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"http://example.org/docs/page.html?x=1&y=2", "http://example.org/docs/page.html?x=1&y=2"},
        {L"https://example.org/a b/c d", "https://example.org/a%20b/c%20d"},
        {L"http://example.org/q?a/b", "http://example.org/q?a/b"},
        {L"no-slash-here", nullptr},
        {L"", nullptr},
        {L"file:///etc/passwd", nullptr},
        {L"javascript:alert(1)//x", nullptr},
    };
    for (const auto& [address, expected] : cases) {
        opened.clear();
        // The answer is 1 whether or not an address is opened, so only the recorded launches tell
        // the cases apart.
        EXPECT_EQ(DEProcessClassMessage(id::application_window, id::open_url_in_default_browser, const_cast<wchar_t*>(address)), 1);
        if (expected) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], expected);
        } else {
            // The streamed front() is evaluated only when the expectation fails, which is when the
            // vector has an element.
            EXPECT_TRUE(opened.empty()) << opened.front();
        }
    }
    EXPECT_EQ(DEProcessClassMessage(id::application_window, id::show_window, nullptr), 0);
    // The launcher refers to the local vector and must be dropped before that goes out of scope.
    platform::setUrlLauncher({});
}

} // namespace
} // namespace deqt::test
