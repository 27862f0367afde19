#include "application-fixture.h"

#include "helpers/engine-calls.h"
#include "settings-files.h"

#include <sys/stat.h>

namespace app::test {
namespace {

class SettingsFilesTest : public ApplicationTest {
protected:
    std::vector<sDEObject*> strings() const
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(application, de::id::string, &stream);
        return found;
    }

    std::wstring text(const wchar_t* key)
    {
        std::wstring found;
        de::appendStringValue(application, key, found);
        return found;
    }

    // A language of the test's own in a copy of the application directory.
    std::filesystem::path copyApplicationFolder()
    {
        const auto folder = home / "app";
        std::filesystem::create_directories(folder / "etc");
        for (const char* name : {"strings_en_us.kx3", "tool_help_strings_en_us.kx3", "settings.kx3"})
            std::filesystem::copy_file(std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "etc" / name,
                                       folder / "etc" / name, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(folder / "etc" / "strings_xx.kx3")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><object><string><object_id>language_string</object_id>"
               "<value>Xx</value></string><string><object_id>only_in_xx_string</object_id><value>Zz</value></string>"
               "</object>";
        const std::wstring dir = folder.wstring();
        send(id::set_application_dir, const_cast<wchar_t*>(dir.c_str()));
        return folder;
    }
};

TEST_F(SettingsFilesTest, TheSettingsFileLivesInAPrivateFolderOfTheHomeFolder)
{
    const auto folder = home / ".Tivra3D-2.1";
    EXPECT_EQ(send(id::io_settings), 1) << "the first start";
    EXPECT_TRUE(console.errors().empty()) << "a first start has no settings file to report";
    ASSERT_EQ(setSetting(L"app_settings/recent_directory", L"/a"), 1);
    sDEObject* window = makeApplicationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(send(id::close_application), 0);
    ASSERT_TRUE(std::filesystem::exists(folder / "settings.kx3"));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_NE(contents(folder / "settings.kx3").find("/a"), std::string::npos);

    // Read back at the next start, through io_settings, which also sets the default folders.
    DEDestroyObject(application);
    application = DECreateObject(id::application, nullptr, nullptr);
    ASSERT_NE(application, nullptr);
    const std::wstring dir = L"/opt/t3";
    send(id::set_application_dir, const_cast<wchar_t*>(dir.c_str()));
    EXPECT_EQ(send(id::io_settings), 1);
    EXPECT_EQ(setting(L"app_settings/recent_directory"), L"/a");
    EXPECT_EQ(setting(L"app_settings/template_directory"), L"/opt/t3/templates");
    EXPECT_EQ(setting(L"app_settings/language_directory"), L"/opt/t3/etc");
}

TEST_F(SettingsFilesTest, WithoutAHomeFolderNothingIsReadOrWritten)
{
    ::unsetenv("HOME");
    makeApplicationWindow();
    EXPECT_EQ(send(id::close_application), 0);
    EXPECT_EQ(send(id::io_settings), 1) << "a start without settings is normal";
    EXPECT_FALSE(std::filesystem::exists(home / ".Tivra3D-2.1"));
    EXPECT_FALSE(console.reported(L"")) << "nothing is reported";
}

TEST_F(SettingsFilesTest, LoadingALanguageTwiceLeavesOneCopyOfItsStrings)
{
    copyApplicationFolder();
    const std::size_t before = strings().size();
    ASSERT_TRUE(loadStringFiles(application, L"xx"));
    const std::size_t once = strings().size();
    EXPECT_EQ(once, before + 1) << "the string only the language has; the other one replaces its English text";
    EXPECT_EQ(text(L"only_in_xx_string"), L"Zz");
    ASSERT_TRUE(loadStringFiles(application, L"xx"));
    EXPECT_EQ(strings().size(), once);
    EXPECT_EQ(text(L"only_in_xx_string"), L"Zz");
}

TEST_F(SettingsFilesTest, AnUnknownLanguageFallsBackToEnglishAfterDroppingThePreviousStrings)
{
    copyApplicationFolder();
    ASSERT_TRUE(loadStringFiles(application, L"xx"));
    ASSERT_EQ(setSetting(L"app_settings/language", L"qq"), 1);
    EXPECT_EQ(send(id::notify_language_changed), 1);
    EXPECT_EQ(text(L"only_in_xx_string"), L"");
    EXPECT_EQ(text(L"document_string"), L"Untitled ");
    EXPECT_TRUE(console.errors().empty()) << "a language without texts falls back quietly";

    EXPECT_FALSE(loadStringFiles(application, L"qq"));
}

TEST_F(SettingsFilesTest, ALanguageChangeReachesTheWindowsAndEveryDocument)
{
    sDEObject* window = makeApplicationWindow();
    sDEObject* document = DECreateObject(kRecordedDocument, application, nullptr);
    EXPECT_EQ(send(id::notify_language_changed), 1);
    EXPECT_EQ(count(window, id::notify_language_changed), 1);
    EXPECT_EQ(count(document, id::set_window_toolbar), 1);
    EXPECT_EQ(count(document, id::notify_language_changed), 1);
    EXPECT_EQ(count(document, id::set_window_title), 1);
}

TEST_F(SettingsFilesTest, ApplicationFilesAreNamedRelativeToTheApplicationFolder)
{
    const auto folder = copyApplicationFolder();
    std::ofstream(folder / "etc" / "mac_specific.kx3")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><object><string><object_id>mac_only_string</object_id>"
           "<value>Mac</value></string></object>";
    std::ofstream(folder / "etc" / "broken.kx3") << "<object><string>";
    EXPECT_EQ(parse(L"etc/mac_specific"), 1);
    EXPECT_EQ(text(L"mac_only_string"), L"Mac");
    // A file looked for and not there is normal (a language without texts); one that is there
    // but damaged is reported.
    EXPECT_EQ(parse(L"etc/missing"), 0);
    EXPECT_TRUE(console.errors().empty());
    EXPECT_EQ(parse(L"etc/broken"), 0);
    EXPECT_FALSE(console.errors().empty());
}

// The stored picture size becomes part of a file name: only a number is taken, and a value that
// would name a file elsewhere keeps the usual pictures, however the size reaches the application.
TEST_F(SettingsFilesTest, AStoredPictureSizeThatIsNoNumberKeepsTheUsualPictures)
{
    const auto folder = copyApplicationFolder();
    const auto picturesFile = [](const char* key) {
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><object><string><object_id>") + key
               + "</object_id><value>x</value></string></object>";
    };
    std::ofstream(folder / "etc" / "bitmaps_48.kx3") << picturesFile("usual_pictures_string");
    std::ofstream(folder / "etc" / "bitmaps_32.kx3") << picturesFile("small_pictures_string");
    // The files the hostile values below would reach if they were taken as they stand.
    std::filesystem::create_directories(folder / "etc" / "bitmaps_..");
    std::filesystem::create_directories(folder / "etc" / "bitmaps_32");
    std::ofstream(folder / "etc" / "bitmaps_.." / "x.kx3") << picturesFile("elsewhere_pictures_string");
    std::ofstream(folder / ".kx3") << picturesFile("elsewhere_pictures_string");
    std::ofstream(folder / "etc" / "bitmaps_.kx3") << picturesFile("elsewhere_pictures_string");

    const struct {
        const wchar_t* stored;
        const wchar_t* size;
        const wchar_t* loaded;
    } cases[] = {
        {L"32", L"32", L"small_pictures_string"},
        {L"../x", L"", L"usual_pictures_string"},
        {L"32/../../", L"", L"usual_pictures_string"},
        {L"", L"", L"usual_pictures_string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.stored)));
        ASSERT_EQ(setSetting(L"app_settings/bitmaps_size", c.stored), 1);
        EXPECT_EQ(storedPictureSize(application), c.size);
        for (const wchar_t* key : {L"usual_pictures_string", L"small_pictures_string", L"elsewhere_pictures_string"})
            if (sDEObject* string = memberNamed(application, key))
                DEDestroyObject(string);
        EXPECT_EQ(send(id::notify_language_changed), 1);
        EXPECT_EQ(text(c.loaded), L"x");
        EXPECT_EQ(text(L"elsewhere_pictures_string"), L"");
    }
}

} // namespace
} // namespace app::test

namespace app::test {
namespace {

TEST_F(SettingsFilesTest, AnApplicationMadeAfterTheFirstLoadsItsLanguageAfresh)
{
    copyApplicationFolder();
    ASSERT_TRUE(loadStringFiles(application, L"xx"));
    DEDestroyObject(application);
    application = DECreateObject(id::application, nullptr, nullptr);
    ASSERT_NE(application, nullptr);
    copyApplicationFolder();
    ASSERT_TRUE(loadStringFiles(application, L"xx"));
    EXPECT_EQ(text(L"only_in_xx_string"), L"Zz");
}

} // namespace
} // namespace app::test
