/*
 * Turns shown frames into pictures at a fixed rate. Each call of moments_frame records the moments
 * from `next_moment` up to the new frame's start, drawn from the kept frame and the new one, then
 * keeps the new one; moments_end records those of the frame still kept. moments_start must come
 * first, as it sets the rates and the sink.
 */
#include "capture/recording_moments.h"

#include "view/hd_moment.h"

#include <cstring>
#include <vector>

namespace {

int frame_rate = 1, picture_rate = 1;
picture_sink sink;
long long next_moment; // the first not yet recorded

// The last frame shown, whose moments wait for the next one, and its colours.
hd_kept last;
std::uint8_t last_dac[256][3];
std::vector<std::uint8_t> drawn;

void record(long long i, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    // Worked out from i each time, so the rounding down does not add up: at 60 a second, moment 1
    // is at 16666 and moment 3 at 50000.
    sink(i * 1000000 / picture_rate, pixels, dac);
}

} // namespace

void moments_start(int fps, int rate, picture_sink to) {
    frame_rate = fps;
    picture_rate = rate;
    sink = to;
    next_moment = 0;
    last = {};
}

// At 20 frames and 50 pictures a second, frame 3 after frame 2 records moments 3 and 4 (60 and 80
// ms), since first_moment gives 3 and 5. With fewer pictures than frames, some frames record none.
void moments_frame(long frame, const hd_screen &hd, const std::uint8_t dac[256][3]) {
    // A recording started at run time begins with its first frame's moments.
    if (!last.have)
        next_moment = first_moment(frame, frame_rate, picture_rate);
    else
        for (const long long end = first_moment(frame, frame_rate, picture_rate); next_moment < end;
             ++next_moment) {
            const picture_moment at = moment_of(next_moment, frame_rate, picture_rate);
            bool of_kept;
            const std::uint8_t *picture = hd_moment_picture(
                last, hd, frame, at.frame, double(at.fraction) / picture_rate, drawn, of_kept);
            record(next_moment, picture, of_kept ? last_dac : dac);
        }
    // Only after the loop, which still draws from the frame before.
    hd_keep(last, hd, frame);
    std::memcpy(last_dac, dac, sizeof last_dac);
}

// No next state will come to mix with, so the kept picture is repeated as it is. With nothing
// kept, no picture is recorded.
long long moments_end() {
    if (last.have)
        for (const long long end = first_moment(last.frame + 1, frame_rate, picture_rate);
             next_moment < end; ++next_moment)
            record(next_moment, last.picture.data(), last_dac);
    return next_moment * 1000000 / picture_rate;
}
