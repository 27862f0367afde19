// Writes the seeds of the page text fuzz target: each seed document of the document target (the
// folder given first), opened and handed back as the plug-in hands a document to a page, into the
// folder given second. Answers 1 when a seed document does not open.
#include "document-engine.h"
#include "page-text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    namespace engine = document_engine;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <document seeds> <folder>\n", argv[0]);
        return 2;
    }
    if (!engine::start(true)) {
        std::fprintf(stderr, "the engine does not start with the modules\n");
        return 1;
    }
    const std::filesystem::path to = argv[2];
    std::filesystem::create_directories(to);
    int failed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bool settled = true;
        const engine::Read read = engine::read(text, settled);
        std::string saved;
        const bool written = read.document && page_text::save(read.document, saved);
        if (read.document)
            engine::close(read.document);
        if (!written) {
            std::fprintf(stderr, "no page text of %s\n", entry.path().filename().c_str());
            failed = 1;
            continue;
        }
        std::ofstream(to / entry.path().stem().concat(".txt"), std::ios::binary) << page_text::pack(saved);
    }
    DETerminate();
    return failed;
}
