// The check of an application directory: it reads every file of the directory's etc and templates
// folders back and applies them to an application as the application does, then reports what a
// user would miss: each colour cursor without its picture, each tool of the full toolbar without
// a help text or a picture of its own, each class made by picks on no tool, each key of
// looked-up-keys.def (and each key given) that no file gives a text unless the list gives the
// reason, each key the list gives a reason for that a file gives a text, and each letter two items
// of one menu a user opens share; with command sources, also each menu key a source carries out
// that no menu a user opens holds; with folders to look up keys in, also each text key their
// sources look up that looked-up-keys.def leaves out, and each listed key they look up nowhere.
#ifndef TIVRA_TOOLS_DATA_CHECK_H
#define TIVRA_TOOLS_DATA_CHECK_H

#include <filesystem>
#include <string>
#include <vector>

namespace host::data {

namespace fs = std::filesystem;

struct CheckRequest {
    fs::path folder;
    std::vector<std::wstring> keys;
    std::vector<fs::path> commandSources;
    std::vector<fs::path> lookUpFolders;
};

// The modules loaded from the library folder as the application loads them, and the registered
// classes that a user makes by picks, found before the toolkit's module is loaded, whose classes
// need the toolkit running.
bool loadModulesToCheck(const std::string& library, std::vector<int>& madeByPicks);

// 0 when nothing is missing; every problem is printed on the standard output.
int check(const CheckRequest& request, const std::vector<int>& madeByPicks);

} // namespace host::data

#endif
