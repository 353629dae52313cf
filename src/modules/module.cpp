#include "modules/module.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace {

std::string module_file(const std::string &name) {
    return name + ".so";
}

struct opened {
    const void *table;
    std::string why;
};

opened open_file(const fs::path &file, const char *entry) {
    // Every symbol bound now, so that a module that does not fit this program fails here, in
    // one line, and not halfway through a run.
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {nullptr, dlerror()};
    const auto table_of = reinterpret_cast<const void *(*)()>(dlsym(handle, entry));
    if (!table_of)
        return {nullptr, file.string() + " has no " + entry};
    const void *table = table_of();
    const char *version = *static_cast<const char *const *>(table);
    if (std::strcmp(version, VUELO_VERSION) != 0)
        return {nullptr,
                file.string() + " is from vuelo " + version + ", this is vuelo " + VUELO_VERSION};
    return {table, ""};
}

opened find_and_open(const std::string &name, const char *entry) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {nullptr, "the program's own path cannot be read"};
    // A build tree has its modules beside the program; an install, in its library directory.
    const fs::path installed = (program.parent_path() / VUELO_MODULES_FROM_BIN).lexically_normal();
    for (const fs::path &dir : {program.parent_path(), installed}) {
        const fs::path file = dir / module_file(name);
        if (fs::exists(file, error))
            return open_file(file, entry);
    }
    return {nullptr,
            "no " + module_file(name) + " in " + installed.string() + " or beside the program"};
}

} // namespace

const void *open_module(const std::string &name, const char *entry, std::string &why) {
    static std::map<std::string, opened> modules;
    auto found = modules.find(name);
    if (found == modules.end())
        found = modules.emplace(name, find_and_open(name, entry)).first;
    why = found->second.why;
    return found->second.table;
}
