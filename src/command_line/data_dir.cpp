#include "command_line/data_dir.h"

#include "command_line/quoted.h"
#include "data_files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first of the eight files `dir` lacks, or empty when it holds them all.
std::string first_missing(const fs::path &dir) {
    for (const data_file &file : data_files) {
        std::error_code error;
        if (!fs::is_regular_file(dir / file.name, error))
            return file.name;
    }
    return "";
}

bool holds_data_set(const fs::path &dir) {
    return first_missing(dir).empty();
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

std::string missing_data_message() {
    std::error_code error;
    if (holds_data_set("."))
        return "";
    std::string where = "no data set in reach: the current directory " +
                        printable(fs::current_path(error).string()) + " lacks " +
                        first_missing(".");
    if (const std::string installed = installed_data_dir(); !installed.empty())
        where += ", and " + printable(installed) +
                 (fs::is_directory(installed, error) ? " lacks " + first_missing(installed)
                                                     : " does not exist");
    return where + "; make a set with 'vuelo-data DIR' and run 'vuelo --data DIR'";
}
