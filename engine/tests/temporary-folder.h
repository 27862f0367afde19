// A folder of its own for a test's files, removed with everything in it at the end of the test.
#ifndef KX3DE_TESTS_TEMPORARY_FOLDER_H
#define KX3DE_TESTS_TEMPORARY_FOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace de::test {

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx3de-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        root_ = pattern;
    }
    ~TemporaryFolder() { std::filesystem::remove_all(root_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path(const std::string& name) const { return (root_ / name).string(); }
    // File names of the tests are ASCII.
    std::wstring widePath(const std::string& name) const
    {
        std::string p = path(name);
        return std::wstring(p.begin(), p.end());
    }
    const std::filesystem::path& root() const { return root_; }

    static std::string contents(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::filesystem::path root_;
};

} // namespace de::test

#endif
