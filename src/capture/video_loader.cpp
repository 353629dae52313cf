// Video in a build with it: the vuelo-video module, so that only a run that records .mp4 or .mkv
// loads FFmpeg's libraries.
#include "capture/video_recorder.h"

const video_recorder *open_video_recorder(std::string &why) {
    const auto *module =
        static_cast<const video_recorder *>(open_module("vuelo-video", "vuelo_video_module", why));
    if (!module)
        why = "video needs the vuelo-video package (" + why + "); .gif works without it";
    return module;
}
