#include "host/pacing.h"

#include <chrono>
#include <thread>

namespace {

using clock_type = std::chrono::steady_clock;

bool pacing;
clock_type::duration period;
clock_type::time_point next_frame;

} // namespace

void pace_start(int fps) {
    pacing = fps > 0;
    if (!pacing)
        return;
    period =
        std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(1.0 / fps));
    next_frame = clock_type::now() + period;
}

void pace_frame() {
    if (!pacing)
        return;
    std::this_thread::sleep_until(next_frame);
    const auto now = clock_type::now();
    next_frame += period;
    // A late frame starts the schedule afresh instead of being made up for by a burst of quick
    // ones.
    if (next_frame < now)
        next_frame = now + period;
}
