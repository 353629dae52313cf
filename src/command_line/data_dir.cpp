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

// What `dir` lacks, as the missing-data line says it.
std::string lack(const std::string &dir) {
    std::error_code error;
    return printable(dir) +
           (fs::is_directory(dir, error) ? " lacks " + first_missing(dir) : " does not exist");
}

} // namespace

bool holds_data_set(const std::string &dir) {
    return first_missing(dir).empty();
}

std::vector<std::string> data_dirs_beside_program() {
    std::error_code error;
    // The link names the file itself, not a symbolic link it was started through.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path bin = program.parent_path();
    return {(bin / "data").string(), (bin / VUELO_DATA_FROM_BIN).lexically_normal().string()};
}

std::string default_data_dir() {
    if (holds_data_set("."))
        return "";
    for (const std::string &dir : data_dirs_beside_program())
        if (holds_data_set(dir))
            return dir;
    return "";
}

std::string missing_data_message() {
    std::error_code error;
    if (holds_data_set("."))
        return "";
    std::string where = "no data set in reach: the current directory " +
                        printable(fs::current_path(error).string()) + " lacks " +
                        first_missing(".");
    const std::vector<std::string> beside = data_dirs_beside_program();
    for (std::size_t i = 0; i < beside.size(); ++i)
        where += (i + 1 == beside.size() ? ", and " : ", ") + lack(beside[i]);
    return where + "; make a set with 'vuelo-data DIR' and run 'vuelo --data DIR'";
}
