#include "application-fixture.h"

#include "recent-files.h"

namespace app::test {
namespace {

TEST(PathLists, AnElementShorterThanTwoCharactersEndsTheList)
{
    const struct {
        std::wstring text;
        std::vector<std::wstring> list;
    } cases[] = {
        {L"ab;c;de", {L"ab"}},
        {L"ab;cd;", {L"ab", L"cd"}},
        {L";ab", {}},
        {L"", {}},
        {L"/a/x.kx3", {L"/a/x.kx3"}},
        {L"ab;;cd", {L"ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DEParseStringList(c.text, L';'), c.list) << c.text;
}

TEST(PathLists, DisplayNamesAreRelativeShortAndSafeForMenus)
{
    const std::wstring longPath = L"/Users/someone/Documents/Geometry/Course/Week12/figure-0001.kx3";
    ASSERT_GT(longPath.size(), 40u);
    const struct {
        std::wstring path;
        std::wstring folder;
        std::wstring shown;
    } cases[] = {
        {L"/Users/x/Docs/f&g.kx3", L"/Users/x/Docs", L"f&&g.kx3"},
        {L"/Users/x/Docs/sub/f.kx3", L"/Users/x/Docs", L"/Users/x/Docs/sub/f.kx3"},
        {L"/Users/x/Docsother/f.kx3", L"/Users/x/Docs", L"/Users/x/Docsother/f.kx3"},
        {L"/short/path.kx3", L"", L"/short/path.kx3"},
        {longPath, L"", L"/Users/someone/Documents/.../figure-0001.kx3"},
        {std::wstring(L"/") + std::wstring(39, L'a'), L"", std::wstring(L"/") + std::wstring(39, L'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makePrettyRecentFileName(c.path, c.folder), c.shown) << c.path;
}

class RecentFilesTest : public ApplicationTest {
protected:
    void update(const wchar_t* path, bool remove)
    {
        Application* controller = *static_cast<Application**>(DEGetRep(application, id::application));
        controller->updateRecentFiles(path, remove);
    }
};

TEST_F(RecentFilesTest, AddingMovesThePathToTheFrontAndKeepsAtMostMaxOlderPaths)
{
    ASSERT_EQ(setSetting(L"app_settings/recent_files", L"/a/y.kx3;/a/x.kx3;/a/z.kx3"), 1);
    ASSERT_EQ(setSetting(L"app_settings/max_recent_files", 2), 1);
    update(L"/a/x.kx3", false);
    EXPECT_EQ(setting(L"app_settings/recent_files"), L"/a/x.kx3;/a/y.kx3;/a/z.kx3");
    EXPECT_EQ(setting(L"app_settings/recent_directory"), L"/a");

    update(L"/b/w.kx3", false);
    EXPECT_EQ(setting(L"app_settings/recent_files"), L"/b/w.kx3;/a/x.kx3;/a/y.kx3");
    EXPECT_EQ(setting(L"app_settings/recent_directory"), L"/b");

    update(L"/a/x.kx3", true);
    EXPECT_EQ(setting(L"app_settings/recent_files"), L"/b/w.kx3;/a/y.kx3");
    EXPECT_EQ(setting(L"app_settings/recent_directory"), L"/a") << "set on removal too";
}

TEST_F(RecentFilesTest, TheListStartsWithTheFirstPathAndEndsEmpty)
{
    update(L"/c/only.kx3", false);
    EXPECT_EQ(setting(L"app_settings/recent_files"), L"/c/only.kx3");
    update(L"/c/only.kx3", true);
    EXPECT_EQ(setting(L"app_settings/recent_files"), L"");
}

} // namespace
} // namespace app::test
