// Where the frames of a run fall on a video's fixed rate of `fps` ticks a second: each on the tick
// nearest the time it was shown, counted from the first frame, or on the next free tick when that
// one is taken (after a late frame, the window's pace catches up), as long as that is less than
// two ticks after its time; a frame earlier still (frames coming faster than the rate) takes the
// place of the one on the last tick, so within a tick the last frame shown wins, and a tick that
// no frame reached repeats the one before. A frame is therefore written once the next frame's place
// is known, or at the end of the recording: the frame held through a pause, and the last one, are
// those that were on screen. Headless, frame N is shown at tick N - 1, so every frame is kept once.
#pragma once

#include "mode13h.h"

// The video's rate for a run at --fps `fps`: that, or the mode's refresh rate when the run goes as
// fast as it can (0) or at the display's refresh (vsync, 0 too).
constexpr int video_rate(int fps) {
    return fps > 0 ? fps : refresh_rate;
}

struct video_ticks {
    int fps;
    long long first_time_us = -1; // none yet
    long long next_tick = 0;      // the first free one
};

struct video_place {
    bool replaces;     // takes the place of the frame on the last tick, which is then not written
    long long tick;    // where the frame goes
    long long repeats; // for a frame on a tick of its own: the ticks before it, since the last
                       // frame's, that repeat that frame
};

// The place of the frame shown at `time_us` (microseconds from any fixed start, never before
// the last frame's).
video_place place_frame(video_ticks &ticks, long long time_us);
