// Finding and binding the NDI runtime: where to look, in which order, and the
// checks a library passes before its table is used. The station, the camera
// simulator and the benchmarks load the runtime through this one function.
#pragma once

#include "NDIRuntime.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace ndiruntime {

// The runtime's major versions, newest first, with the variable that names
// the directory of each and the library's file name there.
struct Version {
    const char* variable;
    const char* file;
};
inline const std::vector<Version>& Versions()
{
    static const std::vector<Version> versions = {
        {"NDI_RUNTIME_DIR_V6", "libndi.so.6"},
        {"NDI_RUNTIME_DIR_V5", "libndi.so.5"},
        {"NDI_RUNTIME_DIR_V4", "libndi.so.4"},
    };
    return versions;
}

// The paths to try, in order: each version's directory that is set in the
// environment, then the bare names for the system's library search.
inline std::vector<std::string> Candidates()
{
    std::vector<std::string> paths;
    for (const Version& v : Versions()) {
        const char* dir = getenv(v.variable);
        if (dir && *dir)
            paths.push_back(std::string(dir) + "/" + v.file);
    }
    for (const Version& v : Versions())
        paths.push_back(v.file);
    return paths;
}

struct Loaded {
    const NDIlib_runtime* table = nullptr; // null: nothing usable was found
    std::string path;                      // the library whose table it is
    std::string problems;                  // one line per library found but refused
};

// Opens the first candidate that exists and whose table has every slot the
// station calls. A library without the entry point or with empty slots is
// named in PROBLEMS and the search goes on. Libraries are never closed.
inline Loaded Load()
{
    Loaded result;
    for (const std::string& path : Candidates()) {
        void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            continue;
        auto load = reinterpret_cast<NDIlib_load_fn>(dlsym(library, NDILIB_ENTRY_POINT));
        if (!load) {
            result.problems += path + " has no entry point " NDILIB_ENTRY_POINT ".\n";
            continue;
        }
        const NDIlib_runtime* table = load();
        if (!NDIlib_table_is_usable(table)) {
            result.problems += path + " does not provide the expected function table.\n";
            continue;
        }
        result.table = table;
        result.path = path;
        return result;
    }
    return result;
}

} // namespace ndiruntime
