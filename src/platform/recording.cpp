/*
 * Chooses a recording format by the file name's extension and hands frames to the GIF recorder.
 * recording_start does not repeat the test in recording_format_error, so a path must pass that
 * first, which it does when the message is empty.
 */
#include "recording.h"

#include "gif_recorder.h"

#include <algorithm>
#include <cctype>

namespace {

enum class format { none, gif, mp4, mkv };

format chosen;

format format_of(const std::string &path) {
    // Looking for a slash as well keeps a dot in a directory name from counting: in "runs.gif/out"
    // the slash is found last, so there is no format.
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return format::none;
    std::string extension = path.substr(dot + 1);
    // Makes "A.GIF" count as gif; tolower needs a non-negative value, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "gif")
        return format::gif;
    if (extension == "mp4")
        return format::mp4;
    if (extension == "mkv")
        return format::mkv;
    return format::none;
}

} // namespace

std::string recording_format_error(const std::string &path) {
    const format wanted = format_of(path);
    if (wanted == format::none)
        return "cannot record '" + path +
               "': the name must end in .gif (animated GIF), .mp4 (H.264 video) or .mkv "
               "(lossless video)";
    if (wanted != format::gif)
        return "cannot record '" + path +
               "': this build of vuelo has no video recording; "
               "it records .gif only";
    return "";
}

void recording_start(const pc_options &options) {
    chosen = format_of(options.record);
    gif_start(options.record);
}

void record_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    gif_frame(time_us, pixels, dac);
}
