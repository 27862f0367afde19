// Modules: shared libraries that the engine maps by name from a library folder, binding every
// symbol at once, and whose InitModule it runs once per engine start, however often the library
// stays mapped in between. A module stays mapped until it is unloaded or the engine stops, also
// when its InitModule failed, since classes it registered may point into it.
#ifndef KX3DE_MODULES_H
#define KX3DE_MODULES_H

#include <string>
#include <vector>

namespace de {

class ModuleTable {
public:
    explicit ModuleTable(std::string libraryFolder);
    // Unmaps the modules still mapped, the last loaded first.
    ~ModuleTable();
    ModuleTable(const ModuleTable&) = delete;
    ModuleTable& operator=(const ModuleTable&) = delete;

    // 0, or below 0 when the library cannot be mapped or its InitModule fails; a module already
    // loaded answers as it did then.
    int load(const std::wstring& name, const std::string& folder, void** handle);
    // 0, or below 0 when no module of that name is loaded.
    int unload(const std::wstring& name);

private:
    struct Module {
        std::wstring name;
        void* handle;
        int answer;
    };

    std::string libraryFolder_;
    std::vector<Module> modules_;
};

} // namespace de

#endif
