// Which frames a GIF keeps and how long each shows, in hundredths of a second. Browsers stretch
// delays under 2/100 s, so a frame shown sooner than that after the last kept one is left out,
// unless it then stays on screen 2/100 s or more (until the next frame, or the recording's end):
// then it takes the place of the last kept one, at that one's time, so that the frame held
// through a pause and the last one are those that were on screen. A kept frame shows until the
// next kept one, its delay the difference of their times rounded to the nearest hundredth; the
// last kept frame, which nothing follows, shows as long as the one before it (2/100 s when it is
// the only one). Headless, a frame shows until the next at --fps, and the recording ends as its
// last frame is shown, so no frame left out stays.
#pragma once

struct gif_delays {
    bool holding = false; // a kept frame waits for the next one to time it
    long long held_us = 0;
    int last_delay_cs = 2;
    long long left_out_us = -1; // the last frame, when it was left out
};

struct gif_step {
    bool earlier_stays; // the frame before, left out, stayed: it takes the place of the kept one
    bool kept;
    int held_delay_cs; // for a kept frame, the delay of the one kept before it; 0 for the first
};

// The frame shown at `time_us` (microseconds from any fixed start, never before the last
// frame's): kept or left out.
gif_step time_gif_frame(gif_delays &delays, long long time_us);
// The recording ended at `end_us` (no earlier than the last frame's time): true when the last
// frame, left out, stayed and takes the place of the last kept one.
bool gif_last_stays(const gif_delays &delays, long long end_us);
// The run ended: the delay of the last kept frame.
int gif_last_delay(const gif_delays &delays);
