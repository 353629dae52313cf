#include "capture/recording.h"

#include "capture/gif_recorder.h"
#include "capture/output_jobs.h"
#include "capture/recording_moments.h"
#include "capture/video_recorder.h"
#include "capture/video_ticks.h"
#include "command_line/quoted.h"
#include "command_line/window_size.h"
#include "pc/machine.h"
#include "view/hd_screen.h"

#include <algorithm>
#include <cctype>

namespace {

enum class format { none, gif, mp4, mkv };

format chosen = format::none;       // of the recording that runs
const video_recorder *video_module; // when recording .mp4 or .mkv
long last_frame;                    // the last frame recorded
long long last_time_us;             // when it was shown
long frames_recorded;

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

// A GIF shows its pixels square: in the window's shape (4:3 unless --no-aspect) its rows are
// repeated whole, 6 for every 5 at 320 x 240, and at --scale 2 or more its columns doubled too.
picture_size gif_size() {
    const pc_options &options = ::options();
    const int scale = options.scale >= 2 ? 2 : 1;
    if (!options.aspect)
        return {screen_width, screen_height};
    return {screen_width * scale, shown_height(true) * scale};
}

// A recording runs; one at run time that failed (said so already) ends here.
bool running() {
    if (chosen != format::none && recording_lost())
        recording_stop(last_time_us);
    return chosen != format::none;
}

void record_picture(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    if (chosen == format::gif)
        gif_frame(time_us, pixels, dac);
    else
        video_module->frame(time_us, pixels, dac);
}

bool look_recorded(format chosen) {
    return chosen == format::mp4 && options().record_look;
}

// Starts the file of a recording in format `wanted` into `target`: false when it could not start.
bool start_file(const recording_target &target, format wanted) {
    const pc_options &options = ::options();
    // The frames: video memory, or in the hd view its picture, at its size with square pixels.
    const hd_screen *hd = run_hd_screen();
    const int width = hd ? hd->view.width : screen_width;
    const int height = hd ? hd->view.height : screen_height;
    const int pitch = hd ? hd->view.pitch : screen_width;
    if (wanted == format::gif) {
        const picture_size size = hd ? picture_size{width, height} : gif_size();
        try {
            gif_start(target, size.width, size.height, width, height, pitch);
        } catch (const recording_refused &) {
            return false;
        }
        return true;
    }
    std::string why;
    video_module = open_video_recorder(why); // there, as recording_format_error found
    const picture_size size = hd ? picture_size{width, height} : window_size();
    video_settings video{video_kind::h264_mp4,
                         width,
                         height,
                         width,
                         height,
                         pitch,
                         hd ? options.record_fps : video_rate(options.fps),
                         output_jobs_workers(),
                         size.width,
                         size.height,
                         options.high_quality,
                         look_recorded(wanted) ? options.look : picture_look::pixels,
                         hd != nullptr};
    if (wanted == format::mp4) {
        // 4:2:0 colour takes whole pairs of pixels: an odd hd size gains a row or column, its
        // pixels still square.
        video.width = (size.width + 1) / 2 * 2;
        video.height = (size.height + 1) / 2 * 2;
        if (hd) {
            video.shown_width = video.width;
            video.shown_height = video.height;
        }
    } else {
        video.kind = video_kind::ffv1_mkv;
    }
    try {
        video_module->start(target, video);
    } catch (const recording_refused &) {
        return false;
    }
    return true;
}

} // namespace

std::string recording_format_error(const std::string &path) {
    const format wanted = format_of(path);
    const std::string cannot = "cannot record " + in_quotes(path) + ": ";
    if (wanted == format::none)
        return cannot + "the name must end in .gif (animated GIF), .mp4 (H.264 video) or .mkv "
                        "(lossless video)";
    if (options().record_look && options().hd)
        return cannot + "--record-look draws the exact view's .mp4 only; the hd view's recordings "
                        "are its pictures as they are";
    if (options().record_look && wanted != format::mp4)
        return cannot + "--record-look draws a .mp4 only; a .gif and a .mkv keep the screen's "
                        "pixels";
    std::string why;
    if (wanted != format::gif && !open_video_recorder(why))
        return cannot + why;
    return "";
}

std::string run_time_extension() {
    if (!options().record.empty())
        return options().record.substr(options().record.rfind('.') + 1);
    std::string why;
    return open_video_recorder(why) ? "mp4" : "gif";
}

bool recording_start(const recording_target &target) {
    const format wanted = format_of(target.path);
    last_frame = target.first_frame - 1;
    frames_recorded = 0;
    if (!start_file(target, wanted))
        return false;
    chosen = wanted;
    if (run_hd_screen())
        moments_start(video_rate(options().fps), options().record_fps, record_picture);
    return true;
}

void record_frame(long frame, long long time_us, const std::uint8_t dac[256][3]) {
    if (!running() || frame <= last_frame)
        return;
    last_frame = frame;
    last_time_us = time_us;
    ++frames_recorded;
    if (const hd_screen *hd = run_hd_screen())
        moments_frame(frame, *hd, dac);
    else
        record_picture(time_us, machine.video_memory, dac);
}

bool recording_takes(long frame) {
    return chosen != format::none && frame > last_frame;
}

void recording_stop(long long end_us) {
    // The hd view's last moments wait for a frame that will not come; its pictures are timed on
    // their own clock, the demo's.
    if (chosen != format::none && run_hd_screen())
        end_us = moments_end();
    if (chosen == format::gif)
        gif_finish(end_us);
    else if (chosen != format::none)
        video_module->finish();
    chosen = format::none;
}

long recording_frames() {
    return running() ? frames_recorded : -1;
}

std::string recording_progress() {
    return chosen == format::mp4 || chosen == format::mkv ? video_module->progress() : "";
}

std::string recording_look_note() {
    if (options().look != picture_look::crt || look_recorded(chosen))
        return "";
    return " (the crt look is the window's only)";
}
