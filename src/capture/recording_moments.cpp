#include "capture/recording_moments.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int frame_rate = 1, picture_rate = 1;
picture_sink sink;
long long next_moment; // the first not yet recorded

// The last frame shown, whose moments wait for the next one.
bool have_last;
long last_frame;
hd_frame last_state;
std::vector<std::uint8_t> last_picture, drawn;
std::uint8_t last_dac[256][3];

void record(long long i, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    sink(i * 1000000 / picture_rate, pixels, dac);
}

} // namespace

void moments_start(const hd_view &view, int fps, int rate, picture_sink to) {
    frame_rate = fps;
    picture_rate = rate;
    sink = to;
    next_moment = 0;
    have_last = false;
    last_picture.assign(std::size_t(view.pitch) * view.height, 0);
    drawn.assign(last_picture.size(), 0);
}

void moments_frame(long frame, const hd_screen &hd, const std::uint8_t dac[256][3]) {
    if (have_last) {
        const bool follow =
            hd.draw && hd_frames_follow(last_state, hd.frame) && frame == last_frame + 1;
        for (const long long end = first_moment(frame, frame_rate, picture_rate); next_moment < end;
             ++next_moment) {
            const picture_moment at = moment_of(next_moment, frame_rate, picture_rate);
            if (at.frame == last_frame && follow) {
                std::memcpy(drawn.data(), last_picture.data(), drawn.size());
                hd.draw(hd.view, drawn.data(),
                        hd_frame_between(last_state, hd.frame, double(at.fraction) / picture_rate));
                record(next_moment, drawn.data(), last_dac);
            } else if (at.frame == last_frame && at.fraction == 0) {
                record(next_moment, last_picture.data(), last_dac);
            } else {
                record(next_moment, hd.pixels.data(), dac);
            }
        }
    }
    have_last = true;
    last_frame = frame;
    last_state = hd.frame;
    std::memcpy(last_picture.data(), hd.pixels.data(), last_picture.size());
    std::memcpy(last_dac, dac, sizeof last_dac);
}

void moments_end() {
    if (!have_last)
        return;
    for (const long long end = first_moment(last_frame + 1, frame_rate, picture_rate);
         next_moment < end; ++next_moment)
        record(next_moment, last_picture.data(), last_dac);
}
