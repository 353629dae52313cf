#include "capture/screenshot.h"

#include "command_line/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The most screenshots of one frame.
constexpr int most_of_a_frame = 999;

std::string home_dir() {
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    const passwd *user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// xdg-user-dir's answer, or empty where it is missing or says nothing.
std::string xdg_pictures_dir() {
    FILE *answer = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!answer)
        return "";
    std::string dir;
    char part[256];
    while (std::fgets(part, sizeof part, answer))
        dir += part;
    pclose(answer);
    while (!dir.empty() && (dir.back() == '\n' || dir.back() == '/'))
        dir.pop_back();
    return dir;
}

// The vuelo folder of the user's pictures folder. xdg-user-dir answers the home directory itself
// when no pictures folder is set.
std::string pictures_dir() {
    const std::string home = home_dir(), xdg = xdg_pictures_dir();
    if (!xdg.empty() && xdg.front() == '/' && xdg != home)
        return xdg + "/vuelo";
    return home.empty() ? "" : home + "/Pictures/vuelo";
}

std::string frame_name(long frame, int copy) {
    char name[48];
    if (copy == 1)
        std::snprintf(name, sizeof name, "/vuelo-%06ld.png", frame);
    else
        std::snprintf(name, sizeof name, "/vuelo-%06ld-%d.png", frame, copy);
    return name;
}

} // namespace

std::string screenshot_dir(std::string &error) {
    if (!options().capture_dir.empty())
        return options().capture_dir;
    if (isatty(STDIN_FILENO) || isatty(STDERR_FILENO)) {
        if (options().start_dir.empty())
            error = "no screenshot: the directory vuelo was started from is gone; give "
                    "--capture-dir DIR";
        return options().start_dir;
    }
    const std::string dir = pictures_dir();
    std::error_code failed;
    if (dir.empty())
        error = "no screenshot: no home directory to keep pictures in; give --capture-dir DIR";
    else if (!fs::create_directories(dir, failed) && failed)
        error = "cannot make the screenshot folder '" + dir + "': " + failed.message();
    return error.empty() ? dir : "";
}

std::string save_screenshot(const std::string &dir, long frame, const std::uint8_t *pixels,
                            const std::uint8_t dac[256][3], const std::vector<text_chunk> &texts,
                            std::string &error) {
    const std::string first = dir + frame_name(frame, 1);
    output_file file;
    if (error = open_output_file(first, file); !error.empty())
        return "";
    put_indexed_png(file, pixels, dac, texts);
    if (file.error) {
        discard_output_file(file);
        error = write_failure(first, file.error);
        return "";
    }
    // Each name is taken only if it is free, so two runs saving at once never overwrite.
    for (int copy = 1; copy <= most_of_a_frame; ++copy) {
        const std::string path = dir + frame_name(frame, copy);
        if (const int failed = place_output_file(file, path, false); failed != EEXIST) {
            discard_output_file(file);
            error = failed ? write_failure(path, failed) : "";
            return failed ? "" : path;
        }
    }
    discard_output_file(file);
    error = "cannot save a screenshot in '" + dir + "': " + frame_name(frame, 1).substr(1) +
            " and " + std::to_string(most_of_a_frame - 1) + " more of frame " +
            std::to_string(frame) + " are taken";
    return "";
}
