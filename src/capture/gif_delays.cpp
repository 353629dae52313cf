/*
 * Decides from the frames' times alone which are kept, with gif_delays carrying the last kept and
 * left out times from one call to the next.
 */
#include "capture/gif_delays.h"

namespace {

constexpr long long shortest_delay_us = 20000;

long long centiseconds(long long time_us) {
    return (time_us + 5000) / 10000;
}

} // namespace

gif_step time_gif_frame(gif_delays &delays, long long time_us) {
    const bool earlier_stays = gif_last_stays(delays, time_us);
    delays.left_out_us = -1;
    int held_delay_cs = 0;
    if (delays.holding) {
        if (time_us - delays.held_us < shortest_delay_us) {
            delays.left_out_us = time_us;
            return {earlier_stays, false, 0};
        }
        // Rounds both times, not their difference, so that rounding errors do not add up: frames
        // kept at 0, 33333 and 66667 us give delays of 3 and 4.
        held_delay_cs = static_cast<int>(centiseconds(time_us) - centiseconds(delays.held_us));
        delays.last_delay_cs = held_delay_cs;
    }
    delays.holding = true;
    delays.held_us = time_us;
    return {earlier_stays, true, held_delay_cs};
}

bool gif_last_stays(const gif_delays &delays, long long end_us) {
    return delays.left_out_us >= 0 && end_us - delays.left_out_us >= shortest_delay_us;
}

int gif_last_delay(const gif_delays &delays) {
    return delays.last_delay_cs;
}
