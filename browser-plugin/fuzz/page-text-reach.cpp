// Prints which registered classes the page texts in the folders given reach once the plug-in has
// unpacked them (document-reach.h), for the page text fuzz target's corpus. Answers 1 when a class
// documents hold is not reached.
#include "document-reach.h"
#include "page-text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    engine::Reach reach;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const std::optional<QByteArray> bytes = page_text::unpack(text);
            reach.add(bytes ? page_text::documentOf(*bytes) : std::string_view());
        }
    const bool all = reach.report("page-text");
    DETerminate();
    return all ? 0 : 1;
}
