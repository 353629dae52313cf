// The hd recording's moments against a drawing that writes down the state it was given: one
// picture each 1 / rate s of demo time, each mixed from the frames around it, or, where they do
// not follow (a scene change, a jump), the earlier frame's on its own moment and the later one's
// after it; the last frame's moments come at the end.
#include "capture/recording_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct recorded {
    long long time_us;
    int frame_marker; // which frame's picture was copied
    double clock;     // the state the picture was drawn from
};

std::vector<recorded> pictures;

void write_state(const hd_view &, std::uint8_t *pixels, const hd_frame &state) {
    std::memcpy(pixels + 8, &state.flight_clock, sizeof state.flight_clock);
}

void keep(long long time_us, const std::uint8_t *pixels, const std::uint8_t (*)[3]) {
    recorded r{time_us, pixels[0], 0};
    std::memcpy(&r.clock, pixels + 8, sizeof r.clock);
    pictures.push_back(r);
}

struct frame_plan {
    long number;
    long run; // the scene start that drew it
};

// Shows the frames as a scene would draw them: its marker, then its state drawn over it.
void show(const std::vector<frame_plan> &frames, int fps, int rate) {
    pictures.clear();
    hd_screen hd;
    hd.view = hd_view_of(16, 1);
    hd.pixels.assign(std::size_t(hd.view.pitch) * hd.view.height, 0);
    hd.draw = write_state;
    const std::uint8_t dac[256][3] = {};
    moments_start(fps, rate, keep);
    for (const frame_plan &f : frames) {
        hd.frame.scene = hd_scene::flight;
        hd.frame.run = f.run;
        hd.frame.frame = f.number;
        hd.frame.flight_clock = static_cast<double>(2 * f.number);
        hd.pixels[0] = static_cast<std::uint8_t>(f.number);
        write_state(hd.view, hd.pixels.data(), hd.frame);
        moments_frame(f.number, hd, dac);
    }
    moments_end();
}

TEST(recording_moments, fall_between_the_frames_around_them_one_each_tick) {
    const struct {
        int fps, rate;
    } cases[] = {{70, 60}, {70, 70}, {70, 35}, {70, 144}, {30, 1000}, {1000, 1}};
    for (const auto &c : cases) {
        std::vector<frame_plan> frames;
        for (long n = 1; n <= 100; ++n)
            frames.push_back({n, 1});
        show(frames, c.fps, c.rate);
        // 100 frames last 100 / fps s: every moment i / rate within it, and no other.
        const long long expected = (100LL * c.rate + c.fps - 1) / c.fps;
        ASSERT_EQ(static_cast<long long>(pictures.size()), expected) << c.fps << " " << c.rate;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const recorded &p = pictures[i];
            EXPECT_EQ(p.time_us, static_cast<long long>(i) * 1000000 / c.rate);
            // Frame k is shown from (k - 1) / fps s; its clock is 2k.
            const double frames_in = double(i) * c.fps / c.rate;
            const long k = static_cast<long>(std::floor(frames_in)) + 1;
            EXPECT_EQ(p.frame_marker, k) << c.fps << " " << c.rate << " moment " << i;
            if (k < 100) {
                EXPECT_NEAR(p.clock, 2 * k + 2 * (frames_in + 1 - k), 1e-9) << i;
            } else {
                EXPECT_EQ(p.clock, 200.0) << i; // the last frame: no frame after it to mix
            }
            if (std::fmod(double(i) * c.fps, c.rate) == 0) {
                EXPECT_EQ(p.clock, 2.0 * k) << "on a frame, its state exactly";
            }
        }
    }
}

// Frames 1-3 in one start of a scene, 4-6 in another, then a jump from 6 to 9 (frames passed
// through, in the recording only by their moments): a moment after a frame that the next does not
// follow is the later frame's picture, one on that frame its own.
TEST(recording_moments, do_not_mix_across_a_scene_change_or_a_jump) {
    show({{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {9, 2}}, 10, 20);
    ASSERT_EQ(pictures.size(), 18u);
    const struct {
        int marker;
        double clock;
    } expected[] = {{1, 2},  {1, 3},  {2, 4},  {2, 5},  {3, 6},  {4, 8},
                    {4, 8},  {4, 9},  {5, 10}, {5, 11}, {6, 12}, {9, 18},
                    {9, 18}, {9, 18}, {9, 18}, {9, 18}, {9, 18}, {9, 18}};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].frame_marker, expected[i].marker) << "moment " << i;
        EXPECT_EQ(pictures[i].clock, expected[i].clock) << "moment " << i;
    }
}

// A recording started at run time, at frame 41: its moments begin with that frame's, at that
// frame's time, none standing in for the frames before it.
TEST(recording_moments, of_a_recording_started_later_begin_at_its_first_frame) {
    show({{41, 1}, {42, 1}, {43, 1}}, 10, 20);
    ASSERT_EQ(pictures.size(), 6u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].time_us, 4000000 + static_cast<long long>(i) * 50000) << i;
        EXPECT_EQ(pictures[i].frame_marker, 41 + static_cast<int>(i) / 2) << i;
    }
}

} // namespace
