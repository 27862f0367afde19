/*
 * Runs the start-up and shut-down of Tivra3Instance against a recording engine and compares the
 * engine calls and console lines it leaves. A global environment holds the one application object,
 * and the fixture gives each test a fresh recording and its own application folder. A test first
 * sets the recording's answers, then starts the application, then reads the call list. The
 * edition, languages, folder and engine table are static settings of Tivra3Instance, so they have
 * to be in place before a start, and the fixture sets them again for each test.
 */
#include "recording-engine.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace tivra::test {
namespace {

// The instance's timers and event filter need the toolkit's application object.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals of SetUp.
        static int argc = 1;
        static char name[] = "app-instance-tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

// The initialiser registers the environment before the tests run. GoogleTest takes ownership of
// it, so nothing here deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording is shared by all tests, so it is replaced before anything can be noted in
        // it.
        recording() = Recording{};
        ASSERT_TRUE(dir.isValid());
        // Whether this folder exists decides how files are named: with it the engine is asked for
        // etc/settings, without it for settings.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("etc")));
        Tivra3Instance::setEngine(&RecordingEngine::calls);
        Tivra3Instance::setClassRegistration(RecordingEngine::registerClasses);
        Tivra3Instance::setApplicationDir(dir.path());
        Tivra3Instance::setEdition(Edition::standard);
        // This language leads to etc/strings_it_it, the name the expected call lists and the
        // failure cases rely on.
        Tivra3Instance::setPreferredLanguages({QStringLiteral("it")});
    }

    void TearDown() override
    {
        // A test may leave references behind, and each call drops one. The loop comes before the
        // engine table is taken away, because the last deletion still makes engine calls.
        while (Tivra3Instance::instance())
            Tivra3Instance::deleteInstance();
        Tivra3Instance::setEngine(nullptr);
        Tivra3Instance::setEdition(Edition::standard);
    }

    std::wstring path() const { return dir.path().toStdWString(); }

    // Matches the whole text of a call, arguments included.
    static bool called(const std::wstring& call)
    {
        const auto& calls = recording().calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // rfind with position 0 tests the start of the text only, so "load" does not find "unload
    // base". Order and repetitions are kept.
    static std::vector<std::wstring> callsStartingWith(const std::wstring& prefix)
    {
        std::vector<std::wstring> found;
        for (const std::wstring& call : recording().calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, removed again
    // with the fixture.
    QTemporaryDir dir;
};

TEST_F(StartUpTest, TheStandardEditionStartsInTheOrderOfItsSteps)
{
    EXPECT_EQ(Tivra3Instance::setupApplication(), fakeApplication());
    const std::vector<std::wstring> expected{
        L"setConsole default",
        L"initialize h64 " + path() + L"/lib",
        L"load base",
        L"load geometry3",
        L"load interface",
        L"load interface-qt",
        L"isClassA application application",
        L"register classes",
        L"create application",
        L"set_application_dir " + path(),
        L"parse etc/settings",
        L"io_settings",
        L"parse etc/strings_it_it",
        L"parse etc/colors",
        L"parse etc/constants",
        L"parse etc/nets",
        L"parse etc/tools",
        L"parse etc/styles",
        L"parse etc/images",
        L"class message engine_message_2091 to engine_class_2067",
        L"class message engine_message_2091 to application_window",
        L"parse etc/views",
        L"io_settings",
        L"set app_settings/workspace_layout_margin",
        L"set default_app_settings/plugin_limitation 1",
    };
    // The whole list is compared, so an added, missing or moved call fails the test. io_settings
    // is expected twice, after the settings file and after the views.
    EXPECT_EQ(recording().calls, expected);
    EXPECT_TRUE(recording().console.empty());
}

TEST_F(StartUpTest, AnApplicationClassAlreadyThereIsNotRegisteredAgain)
{
    recording().classRegistered = 1;
    EXPECT_NE(Tivra3Instance::setupApplication(), nullptr);
    EXPECT_FALSE(called(L"register classes"));
}

TEST_F(StartUpTest, FilesAreNamedWithoutTheFolderWhenTheApplicationHasNoEtc)
{
    // rmdir removes only an empty folder, which etc still is here.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("etc")));
    EXPECT_NE(Tivra3Instance::setupApplication(), nullptr);
    EXPECT_TRUE(called(L"parse settings"));
    EXPECT_TRUE(called(L"parse views"));
}

// A failed start is told on the console in the step's words and undone: what was loaded is
// unloaded and the engine ends, so that the next start begins afresh.
struct FailureCase {
    const char* name;
    // The cases' lambdas capture nothing, so they convert to this plain function pointer.
    void (*arrange)(Recording&);
    const wchar_t* text;
    // The unload calls expected, in order. A module that failed to load is not among them.
    std::vector<std::wstring> unloaded;
    // False only for the case in which no application object came into being.
    bool destroyed;
};

TEST_F(StartUpTest, AFailedStartIsReportedAndTornDown)
{
    // Modules are unloaded in the order they were loaded, not in reverse.
    const std::vector<std::wstring> all{L"unload base", L"unload geometry3", L"unload interface",
                                        L"unload interface-qt"};
    // Each case breaks one step. The strings case has to refuse three files, since after
    // etc/strings_it_it the start still tries French and then English.
    const FailureCase cases[] = {
        {"a module that does not load", [](Recording& r) { r.moduleAnswers[L"geometry3"] = -1; },
         L"Loading application modules.",
         {L"unload base", L"unload interface", L"unload interface-qt"}, true},
        {"a class registration refused", [](Recording& r) { r.registerAnswer = false; },
         L"Loading application modules.", all, true},
        {"no application object", [](Recording& r) { r.createsApplication = false; }, L"Creating application.", all,
         false},
        {"the directory refused", [](Recording& r) { r.setDirAnswer = -1; }, L"Setting application directory.", all,
         true},
        {"no strings file", [](Recording& r) { r.fileAnswers[L"etc/strings_it_it"] = 0; r.fileAnswers[L"etc/strings_fr_fr"] = 0; r.fileAnswers[L"etc/strings_en_us"] = 0; },
         L"Loading initialization files.", all, true},
        {"a missing initialisation file", [](Recording& r) { r.fileAnswers[L"etc/nets"] = 0; },
         L"Loading initialization files.", all, true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls pile up in the recording, so each case starts from an empty one, and its answers
        // are arranged after that.
        recording() = Recording{};
        c.arrange(recording());
        EXPECT_EQ(Tivra3Instance::setupApplication(), nullptr);
        EXPECT_EQ(recording().console, std::vector<std::wstring>{c.text});
        EXPECT_EQ(callsStartingWith(L"unload"), c.unloaded);
        EXPECT_EQ(called(L"destroy application"), c.destroyed);
        EXPECT_EQ(recording().calls.back(), L"terminate");
        EXPECT_FALSE(called(L"set default_app_settings/plugin_limitation 1"));
    }
    // A module that fails does not stop the others, nor the application's creation.
    recording() = Recording{};
    recording().moduleAnswers[L"base"] = -1;
    Tivra3Instance::setupApplication();
    // All four modules are still asked for although the first one fails.
    EXPECT_EQ(callsStartingWith(L"load").size(), 4u);
    EXPECT_TRUE(called(L"create application"));
}

TEST_F(StartUpTest, AnEngineThatDoesNotStartIsLeftAtOnce)
{
    recording().initializeAnswer = -1;
    EXPECT_EQ(Tivra3Instance::setupApplication(), nullptr);
    // After the refused initialize nothing follows, not even a terminate.
    EXPECT_EQ(recording().calls, (std::vector<std::wstring>{L"setConsole default", L"initialize h64 " + path() + L"/lib"}));
    EXPECT_FALSE(Tivra3Instance::createInstance());
    EXPECT_EQ(Tivra3Instance::instance(), nullptr);
}

struct LanguageCase {
    QStringList preferred;
    // The string files asked for, in order.
    std::vector<std::wstring> parsed;
    // Answers by file name. A 0 makes the start go on to the next candidate.
    std::map<std::wstring, int> answers;
};

TEST_F(StartUpTest, TheStringsFollowTheUsersLanguagesWithFrenchThenEnglishLast)
{
    // The region is kept for en-GB, giving en_gb, while de-AT asks for de_de. When that answers 0,
    // the next preferred language follows. For xx no file of its own is tried, so French comes
    // first and then English.
    const LanguageCase cases[] = {
        {{QStringLiteral("it")}, {L"etc/strings_it_it"}, {}},
        {{QStringLiteral("en-GB")}, {L"etc/strings_en_gb"}, {}},
        {{QStringLiteral("de-AT"), QStringLiteral("fr-FR")}, {L"etc/strings_de_de", L"etc/strings_fr_fr"},
         {{L"etc/strings_de_de", 0}}},
        {{QStringLiteral("xx")}, {L"etc/strings_fr_fr", L"etc/strings_en_us"}, {{L"etc/strings_fr_fr", 0}}},
        {{}, {L"etc/strings_fr_fr"}, {}},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.preferred.join(QLatin1Char(',')).toStdString());
        recording() = Recording{};
        recording().fileAnswers = c.answers;
        Tivra3Instance::setPreferredLanguages(c.preferred);
        EXPECT_NE(Tivra3Instance::setupApplication(), nullptr);
        std::vector<std::wstring> parsed;
        for (const std::wstring& call : callsStartingWith(L"parse etc/strings_"))
            parsed.push_back(call.substr(std::wstring(L"parse ").size()));
        EXPECT_EQ(parsed, c.parsed);
    }
}

// The language comes from the setting: es_es is read although the fixture prefers Italian. Without
// a size setting the pictures are those of bitmaps_48, and interface-qt is not loaded.
TEST_F(StartUpTest, TheOnlineEditionReadsItsLanguageMenusAndPicturesFromTheSettings)
{
    Tivra3Instance::setEdition(Edition::online);
    recording().settings[L"app_settings/language"] = L"es_es";
    EXPECT_NE(Tivra3Instance::setupApplication(), nullptr);
    EXPECT_EQ(callsStartingWith(L"load"), (std::vector<std::wstring>{L"load base", L"load geometry3", L"load interface"}));
    EXPECT_TRUE(called(L"parse etc/strings_es_es"));
    EXPECT_TRUE(called(L"parse etc/bitmaps_48"));
    EXPECT_TRUE(called(L"parse etc/menus"));
    EXPECT_FALSE(called(L"set default_app_settings/plugin_limitation 1"));

    // No language setting: the start fails.
    recording() = Recording{};
    // The fresh recording has no settings, while the edition is still the online one.
    EXPECT_EQ(Tivra3Instance::setupApplication(), nullptr);
    EXPECT_EQ(recording().console, std::vector<std::wstring>{L"Loading initialization files."});

    // A picture size whose file is empty neither falls back nor succeeds.
    recording() = Recording{};
    recording().settings[L"app_settings/language"] = L"en_us";
    recording().settings[L"app_settings/bitmaps_size"] = L"32";
    recording().fileAnswers[L"etc/bitmaps_32"] = 0;
    EXPECT_EQ(Tivra3Instance::setupApplication(), nullptr);
    EXPECT_FALSE(called(L"parse etc/bitmaps_48"));
}

// Two users share one engine start. The first deletion only lowers the count, and the second runs
// the shut-down.
TEST_F(StartUpTest, TheEngineStartsWithTheFirstUserAndEndsWithTheLast)
{
    EXPECT_TRUE(Tivra3Instance::createInstance());
    EXPECT_TRUE(Tivra3Instance::createInstance());
    EXPECT_EQ(Tivra3Instance::instance()->referenceCount(), 2);
    EXPECT_EQ(callsStartingWith(L"initialize").size(), 1u);
    Tivra3Instance::deleteInstance();
    EXPECT_FALSE(called(L"terminate"));
    EXPECT_EQ(Tivra3Instance::application(), fakeApplication());
    Tivra3Instance::deleteInstance();
    EXPECT_EQ(Tivra3Instance::instance(), nullptr);
    EXPECT_EQ(Tivra3Instance::application(), nullptr);
    // The last eight calls are the entire shut-down, from stopping the tasks to terminate.
    const std::vector<std::wstring> shutDown(recording().calls.end() - 8, recording().calls.end());
    EXPECT_EQ(shutDown, (std::vector<std::wstring>{
                            L"tasks 0", L"class message unload_application_constants to application_window",
                            L"destroy application", L"unload base", L"unload geometry3", L"unload interface",
                            L"unload interface-qt", L"terminate"}));
    // A deletion with no instance left has to pass quietly.
    Tivra3Instance::deleteInstance();
}

} // namespace
} // namespace tivra::test
