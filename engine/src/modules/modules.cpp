/*
 * Loads shared libraries by name and keeps an entry for each one mapped, with its handle and the
 * answer of its InitModule. A load first looks for an entry, then maps the library, records it and
 * runs InitModule, which may call back into the same table. Entries stay in load order, which the
 * destructor follows backwards.
 */
#include "modules/modules.h"

#include "de/de-barrier.h"
#include "support/console.h"
#include "support/utf8.h"

#include "de/de.h"

#include <algorithm>

#include <dlfcn.h>

namespace de {

namespace {

// The engine's own base library: its classes are the engine's, which DEInitialize registers, so
// loading it initialises nothing.
constexpr std::wstring_view baseModule = L"base";

// The name becomes part of a file path: a slash would lead out of the folder, and a null character
// would cut the path short at c_str.
bool isModuleName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos
        && name.find(L'\0') == std::wstring::npos;
}

// dlerror also clears the error, so a second call would find none.
std::wstring lastError()
{
    const char* error = dlerror();
    return error ? fromUtf8(error).value_or(L"") : L"";
}

} // namespace

ModuleTable::ModuleTable(std::string libraryFolder)
    : libraryFolder_(std::move(libraryFolder))
{
}

ModuleTable::~ModuleTable()
{
    for (auto m = modules_.rbegin(); m != modules_.rend(); ++m)
        dlclose(m->handle);
}

int ModuleTable::load(const std::wstring& name, const std::string& folder, void** handle)
{
    if (!isModuleName(name)) {
        report(DEError, L"DELoadModule: \"" + name + L"\" is no module name");
        return -1;
    }
    auto loaded = std::find_if(modules_.begin(), modules_.end(), [&](const Module& m) { return m.name == name; });
    if (loaded != modules_.end()) {
        if (handle)
            *handle = loaded->handle;
        return loaded->answer;
    }
    const std::string& in = folder.empty() ? libraryFolder_ : folder;
    if (in.empty()) {
        report(DEError, L"DELoadModule: no library folder for " + name);
        return -1;
    }
    const std::string path = in + "/libkx3de-" + toUtf8(name) + ".so";
    // RTLD_NOW makes a missing function symbol fail here and not at its first call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        report(DEError, L"DELoadModule: " + lastError());
        return -1;
    }
    int answer = 0;
    if (name != baseModule) {
        auto* initModule = reinterpret_cast<int (*)()>(dlsym(library, "InitModule"));
        if (!initModule) {
            report(DEError, L"DELoadModule: " + name + L" has no InitModule");
            dlclose(library);
            return -1;
        }
        // Recorded before InitModule runs, so a nested load of the same name finds the entry and
        // answers 0 instead of running InitModule again.
        modules_.push_back({name, library, 0});
        answer = barrier(-1, [&] { return initModule(); }) < 0 ? -1 : 0;
        if (answer < 0)
            report(DEError, L"DELoadModule: the InitModule of " + name + L" failed");
        // InitModule may have loaded or unloaded modules itself.
        auto entry = std::find_if(modules_.begin(), modules_.end(), [&](const Module& m) { return m.name == name; });
        if (entry != modules_.end())
            entry->answer = answer;
    } else {
        modules_.push_back({name, library, 0});
    }
    // Handed out even when InitModule failed, since the library is still mapped.
    if (handle)
        *handle = library;
    return answer;
}

int ModuleTable::unload(const std::wstring& name)
{
    auto loaded = std::find_if(modules_.begin(), modules_.end(), [&](const Module& m) { return m.name == name; });
    if (loaded == modules_.end())
        return -1;
    // Copied first, because erase invalidates the iterator.
    void* library = loaded->handle;
    modules_.erase(loaded);
    dlclose(library);
    return 0;
}

} // namespace de
