#include "capture/recording.h"

#include "capture/gif_recorder.h"
#include "capture/output_jobs.h"
#include "command_line/window_size.h"
#if VUELO_VIDEO
#include "capture/video_recorder.h"
#endif

#include <algorithm>
#include <cctype>

namespace {

enum class format { none, gif, mp4, mkv };

format chosen = format::none;

format format_of(const std::string &path) {
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return format::none;
    std::string extension = path.substr(dot + 1);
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
    if (wanted != format::gif && !VUELO_VIDEO)
        return "cannot record '" + path +
               "': this build of vuelo has no video recording (it was built without FFmpeg); "
               ".gif still works";
    return "";
}

void recording_start() {
    const pc_options &options = ::options();
    chosen = format_of(options.record);
    if (chosen == format::gif) {
        gif_start(options.record);
        return;
    }
#if VUELO_VIDEO
    // Headless frames are timed at --fps; a window that runs as fast as it can, or at the
    // display's refresh, is recorded at the mode's refresh rate.
    video_settings video{video_kind::h264_mp4, screen_width, screen_height,
                         options.fps > 0 ? options.fps : refresh_rate, output_jobs_workers()};
    if (chosen == format::mp4) {
        const picture_size size = window_size();
        video.width = size.width;
        video.height = size.height;
    } else {
        video.kind = video_kind::ffv1_mkv;
    }
    video_start(options.record, video);
#endif
}

void record_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    if (chosen == format::gif)
        gif_frame(time_us, pixels, dac);
#if VUELO_VIDEO
    else
        video_frame(time_us, pixels, dac);
#endif
}

std::string recording_progress() {
#if VUELO_VIDEO
    if (chosen == format::mp4 || chosen == format::mkv)
        return video_progress();
#endif
    return "";
}
