// The bytes a change must not alter: the seed document of every registered class and the documents
// the window tests saved, as a build wrote them when they were recorded (recorded/). Each seed the
// build writes now must have its recorded seed's bytes; each recorded seed and each saved document,
// opened and recomputed, must save the bytes recorded for it (recorded/reopened/<name>, or, where
// there is none, the seed's own bytes). A change that means to write other documents records them
// again from what --write-to DIR leaves: the seeds and reopened documents it saved, named as in
// recorded/. Prints each document whose bytes differ, with the first line that does; answers 1 when
// one does, or when a recorded document has no seed or no saved document any more.
#include "document-engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::optional<std::string> load(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> documentsIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".kx3")
                files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

// The first line, counted from 1, where the texts part, with both versions of it.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "the same lines, other bytes";
        if (moreA != moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": recorded \"" + (moreA ? lineA : "(end)") + "\", now \""
                + (moreB ? lineB : "(end)") + "\"";
    }
}

struct Check {
    std::optional<fs::path> writeTo;
    int differing = 0;
    int compared = 0;

    void keep(const fs::path& relative, const std::string& text) const
    {
        if (!writeTo)
            return;
        fs::create_directories((*writeTo / relative).parent_path());
        std::ofstream(*writeTo / relative, std::ios::binary) << text;
    }

    void compare(const std::string& name, const std::string& recorded, const std::string& now)
    {
        ++compared;
        if (recorded == now)
            return;
        ++differing;
        std::printf("%s: %s\n", name.c_str(), firstDifference(recorded, now).c_str());
    }

    // The document opened, recomputed and saved once.
    void reopen(const fs::path& recordedFolder, const fs::path& document, const std::string& text,
                const std::string& fallback)
    {
        namespace engine = document_engine;
        bool settled = true;
        const engine::Read read = engine::read(text, settled);
        std::string saved;
        const bool written = read.document && engine::write(read.document, saved);
        if (read.document)
            engine::close(read.document);
        const std::string name = "reopened/" + document.filename().string();
        if (!written || !settled) {
            ++differing;
            std::printf("%s: %s\n", name.c_str(), !written ? "not read and written" : "its tasks do not end");
            return;
        }
        keep(name, saved);
        compare(name, load(recordedFolder / name).value_or(fallback), saved);
    }
};

} // namespace

int main(int argc, char** argv)
{
    namespace engine = document_engine;
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--write-to")) {
        std::fprintf(stderr, "usage: %s RECORDED SEEDS SAVED [--write-to DIR]\n", argv[0]);
        return 2;
    }
    const fs::path recorded = argv[1], seeds = argv[2], saved = argv[3];
    Check check;
    if (argc == 6)
        check.writeTo = fs::path(argv[5]);
    if (!engine::start(true)) {
        std::fprintf(stderr, "the engine does not start with the modules\n");
        return 1;
    }
    int missing = 0;
    for (const fs::path& file : documentsIn(recorded / "seeds"))
        if (!fs::exists(seeds / file.filename())) {
            std::printf("seeds/%s: recorded, but the build writes no such seed\n", file.filename().c_str());
            ++missing;
        }
    for (const fs::path& file : documentsIn(recorded / "reopened"))
        if (!fs::exists(seeds / file.filename()) && !fs::exists(saved / file.filename())) {
            std::printf("reopened/%s: recorded, but there is no such seed or saved document\n", file.filename().c_str());
            ++missing;
        }
    for (const fs::path& seed : documentsIn(seeds)) {
        const std::string name = "seeds/" + seed.filename().string();
        const std::string text = load(seed).value_or("");
        check.keep(name, text);
        const std::optional<std::string> before = load(recorded / name);
        if (!before) {
            // A class registered after the recording has nothing to be compared with.
            std::printf("%s: not recorded\n", name.c_str());
            continue;
        }
        check.compare(name, *before, text);
        check.reopen(recorded, seed, *before, *before);
    }
    for (const fs::path& document : documentsIn(saved))
        check.reopen(recorded, document, load(document).value_or(""), "");
    std::printf("%d documents compared, %d of them with other bytes than recorded, %d recorded without a document\n",
                check.compared, check.differing, missing);
    DETerminate();
    return check.differing == 0 && missing == 0 ? 0 : 1;
}
