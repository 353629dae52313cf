/*
 * Picks the directory that a screenshot or recording goes to and a name in it, keeping nothing
 * between calls. capture_folder() settles the directory; free_capture_name() and place_capture()
 * then try the names of capture_name() from copy 1 up, the first only looking whether a name is
 * free, the second taking it in the same step. Where the folder or the placing fails, the result
 * is empty and `error` says why.
 */
#include "capture/capture_folder.h"

#include "command_line/options.h"
#include "command_line/quoted.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The most captures of one frame.
constexpr int most_of_a_frame = 999;

struct kind_words {
    const char *noun;       // in messages
    const char *xdg_name;   // xdg-user-dir's name of the user's folder
    const char *home_child; // that folder in the home directory when xdg-user-dir has none
};

kind_words words(capture_kind kind) {
    if (kind == capture_kind::screenshot)
        return {"screenshot", "PICTURES", "Pictures"};
    return {"recording", "VIDEOS", "Videos"};
}

std::string home_dir() {
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    const passwd *user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// xdg-user-dir's answer for `name`, or empty where it is missing or says nothing.
std::string xdg_user_dir(const char *name) {
    // `name` goes unquoted into a shell command, so it has to be one of the fixed words from
    // words(); a missing tool just gives no output.
    FILE *answer = popen(("xdg-user-dir " + std::string(name) + " 2>/dev/null").c_str(), "r");
    if (!answer)
        return "";
    std::string dir;
    char part[256];
    while (std::fgets(part, sizeof part, answer))
        dir += part;
    pclose(answer);
    // Cuts the newline and closing slashes, so that "/home/u/\n" becomes "/home/u" and
    // user_folder() can compare it with the home directory.
    while (!dir.empty() && (dir.back() == '\n' || dir.back() == '/'))
        dir.pop_back();
    return dir;
}

// The vuelo folder of the user's folder for `kind`. xdg-user-dir answers the home directory
// itself when no such folder is set.
std::string user_folder(const kind_words &kind) {
    const std::string home = home_dir(), xdg = xdg_user_dir(kind.xdg_name);
    if (!xdg.empty() && xdg.front() == '/' && xdg != home)
        return xdg + "/vuelo";
    return home.empty() ? "" : home + "/" + kind.home_child + "/vuelo";
}

std::string capture_name(long frame, int copy, const std::string &extension) {
    char name[48];
    // Frame 42 with "png" gives vuelo-000042.png, and its second copy vuelo-000042-2.png.
    if (copy == 1)
        std::snprintf(name, sizeof name, "vuelo-%06ld.", frame);
    else
        std::snprintf(name, sizeof name, "vuelo-%06ld-%d.", frame, copy);
    return name + extension;
}

} // namespace

std::string capture_folder(capture_kind kind, std::string &error) {
    const kind_words named = words(kind);
    if (!options().capture_dir.empty())
        return options().capture_dir;
    if (isatty(STDIN_FILENO) || isatty(STDERR_FILENO)) {
        if (options().start_dir.empty())
            error = std::string("no ") + named.noun +
                    ": the directory vuelo was started from is gone; give --capture-dir DIR";
        return options().start_dir;
    }
    const std::string dir = user_folder(named);
    // create_directories() also returns false for a folder that is there already, so only `failed`
    // tells an error.
    std::error_code failed;
    if (dir.empty())
        error = std::string("no ") + named.noun + ": no home directory to keep " + named.noun +
                "s in; give --capture-dir DIR";
    else if (!fs::create_directories(dir, failed) && failed)
        error = std::string("cannot make the ") + named.noun + " folder " + in_quotes(dir) + ": " +
                failed.message();
    return error.empty() ? dir : "";
}

std::string free_capture_name(const std::string &dir, long frame, const std::string &extension) {
    // lstat() does not follow links, so a link whose target is gone still counts as taken.
    struct stat there;
    int copy = 1;
    while (copy < most_of_a_frame &&
           lstat(path_in(dir, capture_name(frame, copy, extension)).c_str(), &there) == 0)
        ++copy;
    return capture_name(frame, copy, extension);
}

std::string place_capture(output_file &file, const std::string &dir, long frame,
                          const std::string &extension, std::string &error) {
    // Each name is taken only if it is free, so two runs saving at once never overwrite.
    for (int copy = 1; copy <= most_of_a_frame; ++copy) {
        const std::string path = path_in(dir, capture_name(frame, copy, extension));
        // Only EEXIST goes on to the next copy; success or another failure, such as a directory
        // that cannot be written, ends the search, as another name would not help.
        if (const int failed = place_output_file(file, path, false); failed != EEXIST) {
            error = failed ? write_failure(path, failed) : "";
            return failed ? "" : path;
        }
    }
    error = "cannot save in " + in_quotes(dir) + ": " + capture_name(frame, 1, extension) +
            " and " + std::to_string(most_of_a_frame - 1) + " more of frame " +
            std::to_string(frame) + " are taken";
    return "";
}

std::string home_short(const std::string &path) {
    const char *home = std::getenv("HOME");
    // The closing slash keeps /home/user2 from matching a home of /home/user; the home directory
    // itself stays as it is.
    const std::string prefix = home && *home ? std::string(home) + "/" : "";
    return !prefix.empty() && path.rfind(prefix, 0) == 0 ? "~/" + path.substr(prefix.size()) : path;
}
