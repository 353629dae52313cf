// Frames at a steady rate on a machine that computes them far faster: the host waits until each
// frame's time is up, sleeping, not spinning.
#pragma once

#include <chrono>

using pace_clock = std::chrono::steady_clock;

// `fps` 0 leaves the frames unpaced.
void pace_start(int fps);
// Calls `wait_until` with the time the frame being shown is up, and sets the next one's `slowdown`
// periods later (from now when that is past); slowed, frames left unpaced go at the refresh rate
// of mode 13h. Unpaced and not slowed, it waits for nothing.
void pace_frame(int slowdown, void (*wait_until)(pace_clock::time_point));
