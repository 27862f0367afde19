// Prints which registered classes the documents in the folders given reach (document-reach.h), for
// the document fuzz target's corpus. Answers 1 when a class documents hold is not reached.
#include "document-reach.h"

#include <cstdio>
#include <filesystem>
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
    engine::Reach reach;
    reach.addFolders(std::vector<std::filesystem::path>(argv + 1, argv + argc));
    const bool all = reach.report("documents");
    DETerminate();
    return all ? 0 : 1;
}
