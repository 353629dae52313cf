#include "host/pacing.h"

#include "mode13h.h"

namespace {

bool pacing;
pace_clock::duration period;
pace_clock::time_point next_frame;

} // namespace

void pace_start(int fps) {
    pacing = fps > 0;
    period = std::chrono::duration_cast<pace_clock::duration>(
        std::chrono::duration<double>(1.0 / (pacing ? fps : refresh_rate)));
    next_frame = pace_clock::now() + period;
}

void pace_frame(int slowdown, void (*wait_until)(pace_clock::time_point)) {
    if (!pacing && slowdown <= 1)
        return;
    wait_until(next_frame);
    const auto now = pace_clock::now();
    next_frame += period * slowdown;
    // A late frame starts the schedule afresh instead of being made up for by a burst of quick
    // ones.
    if (next_frame < now)
        next_frame = now + period * slowdown;
}
