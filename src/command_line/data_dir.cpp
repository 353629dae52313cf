#include "command_line/data_dir.h"

#include "data_files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool holds_data_set(const fs::path &dir) {
    for (const data_file &file : data_files) {
        std::error_code error;
        if (!fs::is_regular_file(dir / file.name, error))
            return false;
    }
    return true;
}

} // namespace

std::string installed_data_dir() {
    std::error_code error;
    // The link names the file itself, not a symbolic link it was started through.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    return (program.parent_path() / VUELO_DATA_FROM_BIN).lexically_normal().string();
}

std::string default_data_dir() {
    if (holds_data_set("."))
        return "";
    const std::string installed = installed_data_dir();
    if (!installed.empty() && holds_data_set(installed))
        return installed;
    return "";
}
