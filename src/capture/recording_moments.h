// The hd view's recording at --record-fps: a picture at each moment i / rate s of demo time, where
// frame n of the run is shown from (n - 1) / fps s on. A moment between frames n and n + 1 is drawn
// from their states mixed (view/hd_frame.h), so the recording waits one frame for the next state;
// as view/hd_moment.h draws them. The demo's state is only read.
#pragma once

#include "view/hd_screen.h"

#include <cstdint>

// Moment i lies `fraction` / rate of a frame's time past the start of frame `frame`.
struct picture_moment {
    long frame;
    long fraction; // 0 <= fraction < rate
};

// The moment i of a recording at `rate` pictures a second for a run at `fps` frames a second.
constexpr picture_moment moment_of(long long i, int fps, int rate) {
    const long long place = i * fps; // in 1 / rate frames from frame 1's start
    return {static_cast<long>(place / rate + 1), static_cast<long>(place % rate)};
}
// The first moment at or after the start of frame `frame`.
constexpr long long first_moment(long frame, int fps, int rate) {
    return ((frame - 1) * static_cast<long long>(rate) + fps - 1) / fps;
}

using picture_sink = void (*)(long long time_us, const std::uint8_t *pixels,
                              const std::uint8_t dac[256][3]);

// Starts the moments of a recording into `sink`, each at its time in microseconds from the first.
void moments_start(int fps, int rate, picture_sink sink);
// Frame `frame` was shown, the first time, `hd` holding its picture and state: the moments before
// it go to the sink.
void moments_frame(long frame, const hd_screen &hd, const std::uint8_t dac[256][3]);
// The run ended: the moments of the last frame shown go to the sink. Returns when the recording
// ends on the moments' clock: the time of the moment after the last.
long long moments_end();
