/*
 * Google Test checks of the platform layer's URL opening, modal counter, window placement and
 * display resolution. One QApplication serves the whole suite, because the screen and widget
 * queries need it, while the launcher and the strip are reset after each test since those settings
 * outlive a test body. The URL tests install a recording launcher, so they can compare both
 * openUrl's answer and the exact strings that got through. The placement and resolution tests
 * compute their expectations from the primary screen at run time instead of assuming one display.
 */
#include "platform/platform.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PlatformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so they are static to outlive this
        // function.
        static int argc = 1;
        static char name[] = "platform-tests";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }

    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }

    void TearDown() override
    {
        // The recording launchers capture a test's local vector by reference, so none may stay
        // installed once that test has ended.
        platform::setUrlLauncher({});
        platform::setApplicationStrip(nullptr);
    }

    static QApplication* app;
};

QApplication* PlatformTest::app = nullptr;

TEST_F(PlatformTest, OnlyWebAddressesReachTheLauncher)
{
    std::vector<std::string> launched;
    platform::setUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/a?b=c", true},
        {"https://example.org/", true},
        {"HTTPS://example.org/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"-e http://example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/a\nb", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases)
        EXPECT_EQ(platform::openUrl(url), accepted) << url;
    // Accepted addresses arrive in call order with their spelling unchanged, so HTTPS stays in
    // capitals.
    EXPECT_EQ(launched, (std::vector<std::string>{"http://example.org/a?b=c", "https://example.org/", "HTTPS://example.org/x"}));
}

TEST_F(PlatformTest, FileAddressesReachTheLauncherOnlyForFilesInsideTheOpenableFolder)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path top = fs::temp_directory_path() / ("platform-test-" + std::to_string(::getpid()));
    const fs::path folder = top / "app dir";
    fs::create_directories(folder / "docs");
    fs::create_directories(top / "outside");
    // "app dir2.txt" starts with the openable folder's own name, so a bare string prefix
    // comparison would wrongly let it in.
    for (const fs::path& file : {folder / "docs" / "manual.pdf", top / "outside" / "secret.txt", top / "app dir2.txt"})
        std::ofstream(file) << "x";
    // The link's path lies inside the folder but its target does not, so the refusal below depends
    // on resolving links.
    fs::create_symlink(top / "outside", folder / "docs" / "link");
    std::vector<std::string> launched;
    platform::setUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    const std::string base = "file://" + top.string();
    const std::pair<std::string, bool> cases[] = {
        {base + "/app%20dir/docs/manual.pdf", true},
        {"FILE://" + top.string() + "/app%20dir/docs/manual.pdf", true},
        {base + "/app%20dir/docs/missing.pdf", false},
        {base + "/app%20dir/docs/../../outside/secret.txt", false},
        {base + "/app%20dir/docs/link/secret.txt", false},
        {base + "/app%20dir2.txt", false},
        {base + "/app%20dir", false},
        {base + "/app%20dir/docs/manual.pdf?page=2", false},
        {base + "/app%20dir/docs/manual.pdf#top", false},
        {"file://localhost" + top.string() + "/app%20dir/docs/manual.pdf", false},
        {base + "/app dir/docs/manual.pdf", false},
        {base + "/outside/secret.txt", false},
    };
    platform::setOpenableFolder((top / "app dir").string());
    for (const auto& [url, accepted] : cases)
        EXPECT_EQ(platform::openUrl(url), accepted) << url;
    // TearDown does not reset this folder, so it is cleared here, which also sets up the next
    // check.
    platform::setOpenableFolder({});
    EXPECT_FALSE(platform::openUrl(cases[0].first)) << "no openable folder";
    EXPECT_EQ(launched, (std::vector<std::string>{cases[0].first, cases[1].first}));
    fs::remove_all(top);
}

TEST_F(PlatformTest, AFailedLaunchIsReported)
{
    platform::setUrlLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(platform::openUrl("http://example.org/"));
}

TEST_F(PlatformTest, ModalDepthCountsDialogsAndNeverGoesBelowZero)
{
    // The depth outlasts a single test, so the counts below mean something only from a start of
    // zero.
    ASSERT_EQ(platform::modalDepth(), 0);
    platform::enterModal();
    platform::enterModal();
    EXPECT_EQ(platform::modalDepth(), 2);
    platform::leaveModal();
    platform::leaveModal();
    // This third leave has no matching enter: the depth goes 2, 1, 0 and then stays at 0.
    platform::leaveModal();
    EXPECT_EQ(platform::modalDepth(), 0);
}

TEST_F(PlatformTest, WindowsArePlacedBelowTheShownApplicationStrip)
{
    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    // Height the desktop reserves at the top: a screen starting at 0 with its available area
    // starting at 27 gives 27.
    const int panels = screenArea.top() - QGuiApplication::primaryScreen()->geometry().top();
    EXPECT_EQ(platform::availableWindowArea(nullptr), screenArea);
    EXPECT_EQ(platform::GetMBarHeight(), panels);

    QWidget strip;
    strip.setGeometry(screenArea.left(), screenArea.top(), 300, 40);
    platform::setApplicationStrip(&strip);
    // A hidden strip takes no room.
    EXPECT_EQ(platform::availableWindowArea(nullptr), screenArea);

    strip.show();
    const QRect frame = strip.frameGeometry();
    QRect expected = screenArea;
    // QRect::bottom() is top + height - 1, so a frame at 0 with height 40 has bottom 39 and
    // windows start at 40. setTop leaves the lower edge in place, so the area shrinks.
    expected.setTop(frame.bottom() + 1);
    EXPECT_EQ(platform::availableWindowArea(nullptr), expected);
    // The menu bar's height counts the strip, which holds the menu bar here.
    EXPECT_EQ(platform::GetMBarHeight(), panels + expected.top() - screenArea.top());

    // A strip that does not reach the top of the area takes no room either.
    strip.move(screenArea.left(), screenArea.top() + 200);
    EXPECT_EQ(platform::availableWindowArea(nullptr), screenArea);
    EXPECT_EQ(platform::GetMBarHeight(), panels);
}

TEST_F(PlatformTest, ResolutionComesFromTheDisplayOrNinetySixDotsPerInch)
{
    double x = 0, y = 0;
    platform::displayPixelsPerCm(&x, &y);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSizeF mm = screen->physicalSize();
    // A display may report no physical size, and dividing by it would be meaningless. Otherwise
    // millimetres become centimetres: 1920 pixels over 480 mm give 40 per cm.
    if (mm.width() > 0 && mm.height() > 0) {
        EXPECT_DOUBLE_EQ(x, screen->size().width() / (mm.width() / 10.0));
        EXPECT_DOUBLE_EQ(y, screen->size().height() / (mm.height() / 10.0));
    } else {
        EXPECT_DOUBLE_EQ(x, 96.0 / 2.54);
        EXPECT_DOUBLE_EQ(y, 96.0 / 2.54);
    }
    // Null outputs must be tolerated; the check is simply that the call returns.
    platform::displayPixelsPerCm(nullptr, nullptr);
}

} // namespace
