#include "platform/platform.h"

#include <QString>
#include <QUrl>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace platform {

namespace {

// The address goes to the opener as one argument, never through a shell, and the opener is not
// waited for beyond its start: it may keep running as the browser.
bool startOpener(const std::string& url)
{
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    // xdg-open hands the address over and ends; reaping it leaves no zombie behind.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::function<bool(const std::string&)>& launcher()
{
    static std::function<bool(const std::string&)> current;
    return current;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(),
                         [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

// An address of the web: a scheme of http or https followed by "://" and a host, and nothing a
// terminal or a command line would read as more than one word.
bool isWebAddress(std::string_view url)
{
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

std::string& openableFolder()
{
    static std::string folder;
    return folder;
}

// An address of an existing file inside the openable folder: "file://", no host, no query, and a
// path that stays inside once its links and "..", decoded, are followed.
bool isOpenableFile(std::string_view url)
{
    if (openableFolder().empty() || !startsWithNoCase(url, "file:///")
        || std::any_of(url.begin(), url.end(), [](char c) {
               auto u = static_cast<unsigned char>(c);
               return u <= 0x20 || u == 0x7F;
           }))
        return false;
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile() || !parsed.host().isEmpty() || parsed.hasQuery() || parsed.hasFragment())
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = fs::canonical(fs::path(parsed.toLocalFile().toStdString()), error);
    if (error)
        return false;
    const fs::path folder = fs::canonical(fs::path(openableFolder()), error);
    if (error)
        return false;
    const auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return inFolder == folder.end() && inFile != file.end();
}

} // namespace

bool openUrl(std::string_view url)
{
    if (!isWebAddress(url) && !isOpenableFile(url))
        return false;
    std::string text(url);
    return launcher() ? launcher()(text) : startOpener(text);
}

void setOpenableFolder(std::string folder)
{
    openableFolder() = std::move(folder);
}

void setUrlLauncher(std::function<bool(const std::string& url)> replacement)
{
    launcher() = std::move(replacement);
}

} // namespace platform
