/*
 * Finds or writes the data set of a seed, trying the per-user cache first and a fresh temporary
 * directory second. The fallback's path is kept in a file-wide variable because the exit handler
 * takes no arguments.
 */
#include "command_line/seed_set.h"

#include "command_line/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string temporary_set; // removed when the program ends

void remove_temporary_set() {
    std::error_code error;
    fs::remove_all(temporary_set, error);
}

// The user's cache directory of vuelo, empty without a home directory.
std::string cache_dir() {
    // A relative XDG_CACHE_HOME is passed over in favour of HOME.
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::string(cache) + "/vuelo";
    if (const char *home = std::getenv("HOME"); home && home[0] != '\0')
        return std::string(home) + "/.cache/vuelo";
    return "";
}

} // namespace

std::string seed_data_dir(std::uint64_t seed, std::string &dir) {
    const std::string name = "seed-" + std::to_string(seed);
    if (const std::string cache = cache_dir(); !cache.empty()) {
        dir = cache + "/" + name;
        if (holds_data_set(dir) || write_seed_set(seed, dir).empty())
            return "";
    }
    std::error_code error;
    // mkdtemp replaces the six X's in place, so pattern then names the new directory.
    std::string pattern = (fs::temp_directory_path(error) / ("vuelo-" + name + "-XXXXXX")).string();
    if (error || !mkdtemp(pattern.data()))
        return "cannot make the data set of seed " + std::to_string(seed) +
               ": neither the cache directory nor a temporary one can be written";
    temporary_set = dir = pattern;
    // Registered before the set is written, so what a failed write leaves is removed at exit too.
    std::atexit(remove_temporary_set);
    return write_seed_set(seed, dir);
}
