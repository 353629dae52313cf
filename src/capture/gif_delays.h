// Which frames a GIF keeps and how long each shows, in hundredths of a second. Browsers stretch
// delays under 2/100 s, so a frame shown sooner than that after the last kept one is left out;
// a kept frame shows until the next kept one, its delay the difference of their times rounded to
// the nearest hundredth; the last kept frame, which nothing follows, shows as long as the one
// before it (2/100 s when it is the only one).
#pragma once

struct gif_delays {
    bool holding = false; // a kept frame waits for the next one to time it
    long long held_us = 0;
    int last_delay_cs = 2;
};

struct gif_step {
    bool kept;
    int held_delay_cs; // for a kept frame, the delay of the one kept before it; 0 for the first
};

// The frame shown at `time_us` (microseconds from any fixed start, never before the last
// frame's): kept or left out.
gif_step time_gif_frame(gif_delays &delays, long long time_us);
// The run ended: the delay of the last kept frame.
int gif_last_delay(const gif_delays &delays);
