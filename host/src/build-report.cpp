// Lists the libraries in the build's library folder and starts and stops the kernel, loaded the
// way the engine loads it: by name from that folder.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Exits with 2 for a wrong argument count, 1 when the folder or the kernel fails, and 0 when the
// kernel both starts and stops.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    std::vector<std::string> libraries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".so")
            libraries.push_back(entry.path().filename().string());
    // A folder that cannot be opened yields an empty loop, so the error is looked at only here.
    if (error) {
        std::fprintf(stderr, "cannot read %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting keeps the listing the same from run to run.
    std::sort(libraries.begin(), libraries.end());
    std::printf("Libraries built in %s:\n", folder.c_str());
    for (const auto& name : libraries)
        std::printf("  %s\n", name.c_str());

    const fs::path kernelPath = folder / "libkx3mk.so";
    // RTLD_NOW resolves undefined functions here, so a missing dependency is reported by dlerror
    // instead of surfacing at a later call.
    void* kernel = dlopen(kernelPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!kernel) {
        std::fprintf(stderr, "cannot load the math kernel: %s\n", dlerror());
        return 1;
    }
    using Start = int (*)(void*);
    using Stop = int (*)();
    using Version = int (*)();
    auto start = reinterpret_cast<Start>(dlsym(kernel, "MKInitLibraryInternal"));
    auto stop = reinterpret_cast<Stop>(dlsym(kernel, "MKFreeLibraryInternal"));
    auto version = reinterpret_cast<Version>(dlsym(kernel, "MKGetLibraryVersion"));
    // All three are checked before the first call, so the kernel is never started without a way to
    // stop it.
    if (!start || !stop || !version) {
        std::fprintf(stderr, "the math kernel lacks its life-cycle functions\n");
        dlclose(kernel);
        return 1;
    }
    int console = 0;
    const int started = start(&console);
    std::printf("Math kernel: MKInitLibraryInternal answered %d, version %d\n", started, version());
    const int stopped = stop();
    std::printf("Math kernel: MKFreeLibraryInternal answered %d\n", stopped);
    dlclose(kernel);
    // Both answers have to be 1: a start of 1 followed by a stop of 0 still exits with 1.
    return started == 1 && stopped == 1 ? 0 : 1;
}
