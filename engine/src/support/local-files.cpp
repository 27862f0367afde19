/*
 * Reads and writes whole local files and turns file URLs into paths. The read and write functions
 * answer false on failure and put the path and the cause into error. The URL function only works
 * on the text and does not look at the disk.
 */
#include "support/local-files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace de {

namespace {

std::wstring reason(const std::string& path, int error)
{
    std::string text = path + ": " + std::strerror(error);
    return std::wstring(text.begin(), text.end());
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only text is folded to lower case, by setting bit 0x20, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (static_cast<char>(text[i] | 0x20) != prefix[i])
            return false;
    return true;
}

} // namespace

bool readLocalFile(const std::string& path, std::size_t limit, FileBytes& contents, std::wstring& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = reason(path, errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = reason(path, errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = reason(path, EINVAL);
        // Only regular files have a size that tells how much to read.
        ok = false;
    } else if (static_cast<unsigned long long>(info.st_size) > limit) {
        error = std::wstring(path.begin(), path.end()) + L": larger than " + std::to_wstring(limit >> 20) + L" MB";
        ok = false;
    }
    if (ok) {
        // The size is fixed here: bytes appended later are not read, and a file that shrinks
        // meanwhile ends in EIO below.
        contents.size = static_cast<std::size_t>(info.st_size);
        contents.data = std::make_unique_for_overwrite<char[]>(contents.size);
        std::size_t done = 0;
        while (done < contents.size) {
            ssize_t n = ::read(fd, contents.data.get() + done, contents.size - done);
            // A signal interrupted the call before any byte came, so it is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = reason(path, n < 0 ? errno : EIO);
                ok = false;
                break;
            }
            // read may deliver less than was asked for, so the loop goes on from there.
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

bool writeLocalFile(const std::string& path, std::string_view contents, std::wstring& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = reason(path, errno);
        return false;
    }
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // Saved at once, because fclose may change errno.
    int writeError = errno;
    // The data reach the file only when it closes without error.
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written)
        error = reason(path, writeError);
    return written;
}

bool localPathOfFileUrl(std::string_view url, std::string& path)
{
    if (!startsWithNoCase(url, "file:"))
        return false;
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return false;
        std::string_view host = rest.substr(0, slash);
        // The length check makes this a match of the whole host, so "localhost.example" is
        // refused.
        if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost")))
            return false;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with("/"))
        return false;
    // Cut before decoding, so an escaped "%3F" stays in the path as a question mark.
    rest = rest.substr(0, rest.find_first_of("?#"));
    path.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // For "%41" the digits 4 and 1 give 65, the letter A. The second digit is read only when
        // the first was valid, which also keeps the index in range.
        int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        int low = high >= 0 ? hexValue(rest[i + 2]) : -1;
        // "%00" is refused because a null character would end the path early in the system calls.
        if (low < 0 || (high == 0 && low == 0))
            return false;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

} // namespace de
