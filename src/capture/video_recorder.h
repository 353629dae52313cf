// The run as a video, with FFmpeg's libraries, its frames placed on a fixed rate of `fps` a second
// as video_ticks.h says.
#pragma once

#include "capture/recording_file.h"
#include "command_line/options.h"
#include "modules/module.h"

#include <cstdint>
#include <string>

enum class video_kind {
    // H.264 in yuv420p, which every browser and phone plays, scaled up to `width` x `height`
    // first, nearest-neighbour so that the pixels stay sharp or in the window's `look`; at most
    // 8 Mbit/s (the hd view's 11) unless `high_quality`.
    h264_mp4,
    // FFV1 in RGB at the frames' size (320 x 200, or the hd view's): every pixel the exact DAC
    // colour, widened as in the PNGs, shown in the window's shape (4:3 unless --no-aspect; the hd
    // view's pixels are square).
    ffv1_mkv,
};

struct video_settings {
    video_kind kind;
    int width, height; // of the picture in the file (the frames' for FFV1)
    // Of the frames given: video memory, 320 x 200, or the hd view's picture, rows `source_pitch`
    // bytes apart.
    int source_width, source_height, source_pitch;
    int fps;
    int threads;                   // for the codec and the conversion
    int shown_width, shown_height; // the shape a player shows it in: the window's
    bool high_quality;             // H.264 at its quality alone, with no cap on the rate
    picture_look look;             // H.264's scaling: pixels (nearest), or sharp or crt
    bool hd_view;                  // the frames are the hd view's pictures
};

// What the video module, vuelo-video.so (video_recorder.cpp, with FFmpeg's libraries), does: one
// video at a time, from its start to its finish.
struct video_recorder {
    const char *version;
    void (*start)(const recording_target &target, const video_settings &settings);
    // `time_us` is when the frame was shown, in microseconds from any fixed start.
    void (*frame)(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]);
    // Writes what the codec holds and completes the file (recording_end).
    void (*finish)();
    // For the progress line: the codec, its threads and the frames written so far.
    std::string (*progress)();
};

// Returns the module's video_recorder; of the one type every module entry has.
VUELO_MODULE_ENTRY const void *vuelo_video_module();

// The module, opened the first time it is asked for; or nullptr, with `why` saying in a few words
// why there is no video (video_loader.cpp; video_none.cpp in a build without video).
const video_recorder *open_video_recorder(std::string &why);
