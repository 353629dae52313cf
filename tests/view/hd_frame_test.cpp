// A moment's state between two frames: each value moved by its share of the step, the flight's
// 16-bit values by the step as they wrap, a's state to the bit at 0; and which frames follow.
#include "view/hd_frame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Cube, wave phase and row step all derive from the clock, so two frames with different clocks
// differ in each value to be blended. Run and shading mode are fixed, so a test changes them
// itself when it needs a mismatch.
hd_frame flight_frame(long frame, double clock, double camera) {
    hd_frame f;
    f.scene = hd_scene::flight;
    f.run = 1;
    f.frame = frame;
    f.shading_mode = 3;
    f.flight_clock = clock;
    f.camera_x = camera;
    for (int v = 0; v < 8; ++v)
        for (int c = 0; c < 3; ++c)
            f.cube[v][c] = (v + 1) * (c - 1) * 10.0 + clock / 7;
    f.wave_phase = clock / 3;
    f.row_phase_step = -clock / 11;
    return f;
}

TEST(hd_frame_between, moves_each_value_by_its_share_of_the_step_wrapping_the_flights) {
    const struct {
        double clock_a, clock_b, camera_a, camera_b, f, clock, camera;
    } cases[] = {
        {100, 102, -3, 4, 0.5, 101, 0.5},
        {100, 102, -3, 4, 0.25, 100.5, -1.25},
        {32766, -32768, 32765, -32766, 0.5, 32767, 32767.5},       // both pass 32767
        {-32768, -32766, -32767, 32767, 0.75, -32766.5, -32768.5}, // a step of -2 across
    };
    // From 32765 to -32766 the raw difference is -65531, which wraps to a step of 5; half of it
    // gives 32767.5. The result is not wrapped back into 16 bits, hence the expected -32768.5. The
    // shares are quarters and halves, exact in binary, so these compare with plain equality.
    for (const auto &c : cases) {
        const hd_frame a = flight_frame(7, c.clock_a, c.camera_a);
        const hd_frame b = flight_frame(8, c.clock_b, c.camera_b);
        const hd_frame at = hd_frame_between(a, b, c.f);
        EXPECT_EQ(at.flight_clock, c.clock) << c.clock_a << " to " << c.clock_b;
        EXPECT_EQ(at.camera_x, c.camera) << c.camera_a << " to " << c.camera_b;
        EXPECT_EQ(at.frame, a.frame);
        EXPECT_EQ(at.shading_mode, a.shading_mode);
        // These values take the plain difference even where the clock wraps. Their sevenths,
        // thirds and elevenths are rounded, so a few units in the last place are allowed.
        EXPECT_DOUBLE_EQ(at.cube[5][2], a.cube[5][2] + c.f * (b.cube[5][2] - a.cube[5][2]));
        EXPECT_DOUBLE_EQ(at.wave_phase, a.wave_phase + c.f * (b.wave_phase - a.wave_phase));
        EXPECT_DOUBLE_EQ(at.row_phase_step,
                         a.row_phase_step + c.f * (b.row_phase_step - a.row_phase_step));
        // On the frame itself: its state, every bit.
        const hd_frame same = hd_frame_between(a, b, 0.0);
        // Comparing bytes also tells 0.0 from -0.0, which equality of doubles would not.
        EXPECT_EQ(std::memcmp(same.cube, a.cube, sizeof a.cube), 0);
        EXPECT_EQ(same.flight_clock, a.flight_clock);
        EXPECT_EQ(same.camera_x, a.camera_x);
        EXPECT_EQ(same.wave_phase, a.wave_phase);
        EXPECT_EQ(same.row_phase_step, a.row_phase_step);
    }
}

TEST(hd_frames_follow, only_the_next_frame_of_the_same_start_of_a_scene) {
    const hd_frame a = flight_frame(7, 0, 0);
    hd_frame b = flight_frame(8, 2, 0);
    EXPECT_TRUE(hd_frames_follow(a, b));
    // The order counts: frame 7 does not follow frame 8.
    EXPECT_FALSE(hd_frames_follow(b, a));
    b.frame = 9;
    EXPECT_FALSE(hd_frames_follow(a, b)) << "a frame passed between";
    // Rebuilding b undoes the previous change, so each refusal below has a single cause.
    b = flight_frame(8, 2, 0);
    b.run = 2;
    EXPECT_FALSE(hd_frames_follow(a, b)) << "the scene began again";
    b = flight_frame(8, 2, 0);
    b.shading_mode = 2;
    EXPECT_FALSE(hd_frames_follow(a, b)) << "a mode key reloaded the colours";
    b = flight_frame(8, 2, 0);
    b.scene = hd_scene::wave;
    EXPECT_FALSE(hd_frames_follow(a, b)) << "another scene";
    EXPECT_FALSE(hd_frames_follow(hd_frame{}, hd_frame{})) << "no scene drew them";
}

} // namespace
