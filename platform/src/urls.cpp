#include "platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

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

} // namespace

bool openUrl(std::string_view url)
{
    if (!isWebAddress(url))
        return false;
    std::string text(url);
    return launcher() ? launcher()(text) : startOpener(text);
}

void setUrlLauncher(std::function<bool(const std::string& url)> replacement)
{
    launcher() = std::move(replacement);
}

} // namespace platform
