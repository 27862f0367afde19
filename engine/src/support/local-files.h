// Whole files read and written at once. Reading is bounded: a file larger than the limit, or one
// that is no regular file, is refused before anything is read.
#ifndef KX3DE_LOCAL_FILES_H
#define KX3DE_LOCAL_FILES_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace de {

// A file's bytes; they are not cleared before they are read, as a large document would make that
// a cost of its own.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// Paths are the bytes the file system takes (UTF-8 on the platforms the system runs on).
bool readLocalFile(const std::string& path, std::size_t limit, FileBytes& contents, std::wstring& error);
bool writeLocalFile(const std::string& path, std::string_view contents, std::wstring& error);

// The path of a file URL ("file:///p", "file://localhost/p" or "file:/p", percent-escapes
// decoded); false for any other URL.
bool localPathOfFileUrl(std::string_view url, std::string& path);

} // namespace de

#endif
