// The round trip of the documents users saved: each file of the folders given is opened as the
// application opens a file, saved, opened again and saved again, and its second save must have
// the bytes of the first (document_engine::requireRoundTrip, SameBytes::always). The folders hold
// what the window tests saved through the application, kept beside the fuzz target's seeds.
// Prints each document that breaks a rule with the rule; answers 1 when one does.
#include "document-engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    namespace engine = document_engine;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>...\n", argv[0]);
        return 2;
    }
    if (!engine::start(true)) {
        std::fprintf(stderr, "the engine does not start with the modules\n");
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            files.push_back(entry.path());
    std::ranges::sort(files);
    int broken = 0;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            engine::requireRoundTrip(text, engine::write, engine::SameBytes::always);
        } catch (const engine::Broken& rule) {
            std::printf("%s: %s\n", file.filename().c_str(), rule.what());
            ++broken;
        }
    }
    std::printf("%zu saved documents, %d of them broke a rule of the round trip\n", files.size(), broken);
    DETerminate();
    return broken == 0 ? 0 : 1;
}
