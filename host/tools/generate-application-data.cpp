// Writes the application's data files (settings, strings, initialisation files, templates) into an
// application directory, from the tables of application-data.def (data-writer.h); with --check,
// checks the files of a directory instead (data-check.h): with --commands SOURCE, also the menu
// commands the source carries out, and with --looked-up-in FOLDER, also the text keys the sources
// under the folder look up.
#include "data-check.h"
#include "data-text.h"
#include "data-writer.h"
#include "de/de.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

host::data::CheckRequest checkRequest(int argc, char** argv)
{
    host::data::CheckRequest request{argv[2], {}, {}, {}};
    for (int i = 3; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--commands" && i + 1 < argc)
            request.commandSources.emplace_back(argv[++i]);
        else if (std::string_view(argv[i]) == "--looked-up-in" && i + 1 < argc)
            request.lookUpFolders.emplace_back(argv[++i]);
        else
            request.keys.push_back(host::data::widen(argv[i]));
    }
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    const bool checking = argc >= 3 && std::string_view(argv[1]) == "--check";
    if (argc < 2 || (!checking && argc != 2)) {
        std::fprintf(stderr,
                     "usage: %s APPLICATION_DIRECTORY\n       %s --check APPLICATION_DIRECTORY [KEY | --commands SOURCE | --looked-up-in FOLDER]...\n",
                     argv[0], argv[0]);
        return 2;
    }
    // Writing needs only the engine; checking reads the files with the modules' own classes, as
    // the application does.
    const std::string library = checking ? (fs::path(argv[2]) / "lib").string() : std::string();
    std::vector<int> madeByPicks;
    const bool started = DEInitialize(L"h64", library.c_str()) >= 0
                         && (checking ? host::data::loadModulesToCheck(library, madeByPicks) : host::data::registerDataClasses());
    if (!started) {
        std::fprintf(stderr, "the engine does not start\n");
        return 1;
    }
    const int result = checking ? host::data::check(checkRequest(argc, argv), madeByPicks) : host::data::generate(argv[1]);
    DETerminate();
    return result;
}
