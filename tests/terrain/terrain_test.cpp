#include "reference/plain_terrain.h"
#include "resources/resources.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct terrain : testing::Test {
    std::vector<uint8> heights = std::vector<uint8>(65536, 0);
    std::vector<uint8> colours = std::vector<uint8>(65536, 9);
    std::vector<uint8> frame = std::vector<uint8>(65536, 0xEE); // 64,000 and a guard zone

    void SetUp() override {
        demo_resources.height_map = heights.data();
        demo_resources.colour_map = colours.data();
        demo_resources.frame_buffer = frame.data();
    }
    void TearDown() override { demo_resources = {}; }
    uint8 pixel(int x, int y) const { return frame[y * 320 + x]; }
    // The first screen row (from the top) that is terrain in every column, checking that every
    // row above it is sky in every column.
    int first_terrain_row() const {
        int first = 200;
        while (first > 0 && pixel(0, first - 1) != 0)
            --first;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if ((pixel(x, y) != 0) != (y >= first))
                    return -1;
        return first;
    }
};

TEST_F(terrain, flat_maps_fill_the_rows_below_their_horizon) {
    const struct {
        uint8 height;
        int first_row;
    } cases[] = {{0, 114}, {100, 63}};
    for (const auto &c : cases) {
        std::fill(heights.begin(), heights.end(), c.height);
        for (int16 clock : {0, 2, 1000, -32768}) {
            for (int16 camera : {0, 79, -500}) {
                render_terrain(1, clock, camera, 1);
                EXPECT_EQ(first_terrain_row(), c.first_row)
                    << "height " << int(c.height) << " at " << clock << ", " << camera;
            }
        }
    }
    EXPECT_TRUE(std::all_of(frame.begin() + 64000, frame.end(), [](uint8 b) { return b == 0xEE; }))
        << "row step 0 must not land behind the frame";
}

TEST_F(terrain, any_map_is_terrain_on_rows_114_to_199) {
    std::mt19937 random(7);
    for (auto &h : heights)
        h = static_cast<uint8>(random());
    render_terrain(1, 1234, -77, 1);
    for (int y = 114; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(pixel(x, y), 9) << x << ", " << y;
    EXPECT_EQ(std::count(frame.begin(), frame.begin() + 64000, 0xEE), 0) << "every pixel written";
}

// The columns are split between threads where the frame's cache lines begin, which depends on
// where the frame lies in memory: every place a frame can start (a multiple of 8 bytes past a line)
// on any number of threads gives the same frame, writing nothing beside it.
TEST_F(terrain, frames_are_the_same_wherever_the_frame_lies_and_on_any_number_of_threads) {
    std::mt19937 random(17);
    for (auto &h : heights)
        h = static_cast<uint8>(random());
    for (auto &c : colours)
        c = static_cast<uint8>(random());
    render_terrain(3, 700, 123, 1);
    const std::vector<uint8> one(frame.begin(), frame.begin() + 64000);
    alignas(64) static uint8 memory[64 + 64000 + 64];
    for (int skew = 0; skew < 64; skew += 8)
        for (int threads : {1, 2, 3, 4, 6, 9}) {
            std::fill(std::begin(memory), std::end(memory), 0xEE);
            demo_resources.frame_buffer = memory + 64 + skew;
            render_terrain(3, 700, 123, threads);
            ASSERT_TRUE(std::equal(one.begin(), one.end(), memory + 64 + skew))
                << skew << " bytes past a line, on " << threads << " threads";
            ASSERT_TRUE(std::all_of(memory, memory + 64 + skew, [](uint8 b) { return b == 0xEE; }));
            ASSERT_TRUE(std::all_of(memory + 64 + skew + 64000, std::end(memory),
                                    [](uint8 b) { return b == 0xEE; }));
        }
}

TEST_F(terrain, marches_are_running_sums_that_resume_where_the_row_below_stopped) {
    int16 mx, mz;
    // Row step 0 (rise -175) on a flat map at 0 stops four samples in; the bottom screen row
    // resumes there and stops one sample later.
    const double row0 = plain_march_column(160, -277, 0, -175, 1.0, mx, mz);
    EXPECT_EQ(row0, 1.0149999999999997);
    EXPECT_EQ(plain_march_column(160, -277, 0, -174, row0, mx, mz), 1.0199999999999996);
    // A level ray never hits: 201 samples from 1.0 until the sum passes the far limit.
    EXPECT_EQ(plain_march_column(160, -277, 0, 0, 1.0, mx, mz), 2.0049999999999786);
    EXPECT_EQ(plain_march_column(160, -277, 0, 0, 2.5, mx, mz), store(ext(2.5) + ext(0.005)))
        << "one sample even when the march starts beyond the far limit";
}

TEST_F(terrain, hits_at_the_last_two_samples_fall_either_side_of_the_far_limit) {
    // A level ray of column 260 reaches map cell (103, 19) only at the sample
    // t = 1.9949999999999788 and cell (103, 20) only at the last one, t = 1.9999999999999787.
    int16 mx, mz;
    heights[19 * 256 + 103] = 255;
    EXPECT_EQ(plain_march_column(160, -277, 100, 0, 1.0, mx, mz), 1.9999999999999787);
    EXPECT_EQ(mz, 275);
    heights[19 * 256 + 103] = 0;
    heights[20 * 256 + 103] = 255;
    EXPECT_EQ(plain_march_column(160, -277, 100, 0, 1.0, mx, mz), 2.0049999999999786);
    EXPECT_EQ(mx, 359);
    EXPECT_EQ(mz, 276);
}

TEST_F(terrain, sample_points_are_truncated_from_extended_precision) {
    // At t = 1.0099999999999998 column 260 has x = 260.99999999999997868..., which truncates to
    // 260; rounded to a double first it would be 261.
    for (int z = 0; z < 256; ++z)
        heights[z * 256 + 4] = 255;
    int16 mx, mz;
    EXPECT_EQ(plain_march_column(160, -277, 100, 0, 1.0099999999999998, mx, mz),
              1.0149999999999997);
    EXPECT_EQ(mx, 260);
}

TEST_F(terrain, ray_heights_truncate_toward_zero) {
    // On a flat map at 100 a level-ish ray is hit as soon as it is below 100 by any amount;
    // at 0 only once it is a whole unit below.
    int16 mx, mz;
    std::fill(heights.begin(), heights.end(), 100);
    // rise -75: height 175 - 75 t reaches 99.999... just past t = 1.0; the sample at 1.005 hits.
    EXPECT_EQ(plain_march_column(160, -277, 0, -75, 1.0, mx, mz), store(ext(1.005) + ext(0.005)));
    std::fill(heights.begin(), heights.end(), 0);
    // rise -175: height 175 (1 - t): -0.875 at 1.005 still counts as 0; -1.75 at 1.01 hits.
    EXPECT_EQ(plain_march_column(160, -277, 0, -175, 1.0, mx, mz), 1.0149999999999997);
}

TEST_F(terrain, map_lookups_wrap_at_both_edges) {
    heights[255] = 1;
    heights[0] = 2;
    heights[255 * 256 + 7] = 3;
    colours[256 + 255] = 4;
    EXPECT_EQ(plain_height_at(-1, 0), 1);
    EXPECT_EQ(plain_height_at(256, 0), 2);
    EXPECT_EQ(plain_height_at(-32768, 256), 2);
    EXPECT_EQ(plain_height_at(7, -1), 3);
    EXPECT_EQ(plain_colour_at(-257, 257), 4);
}

TEST(shade, modes) {
    const struct {
        int16 mode, c;
        double t;
        int pixel;
    } cases[] = {
        {1, 200, 1.7, 200},
        {3, 200, 1.005, 60}, // 316.65 truncates to 316, whose low 8 bits are 60
        {3, 0, 1.0, 117},
        {3, 0, 1.9, 0},      // negative past t = 1.5 becomes sky
        {7, 200, 1.005, 60}, // any mode but 1 and 2 shades as 3
        // Mode 2 adds 64 x band; the band edges are near 1.1239, 1.5218 and 1.8353.
        {2, 5, 1.0, 5},
        {2, 5, 1.1238, 5},
        {2, 5, 1.1240, 69},
        {2, 5, 1.5217, 69},
        {2, 5, 1.5219, 133},
        {2, 5, 1.8353, 133},
        {2, 5, 1.8354, 197},
        {2, 63, 1.9999999999999787, 255},
        {2, 200, 1.9, 200 + 192 - 256}, // added, not combined by bits, then the low 8 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<uint8>(shade(c.mode, c.c, c.t)), c.pixel)
            << "mode " << c.mode << ", c " << c.c << ", t " << c.t;
}

TEST_F(terrain, the_landscape_scrolls_two_cells_a_frame_except_where_truncation_flips) {
    // With colour = map row and a flat map, the bottom row's colour is the z cell of its rays.
    for (int z = 0; z < 256; ++z)
        std::fill(colours.begin() + z * 256, colours.begin() + z * 256 + 256, z);
    const struct {
        int16 before, after;
        int advance;
    } cases[] = {
        {98, 100, 2},        {32766, -32768, 2}, // the clock wraps without a jump
        {-32492, -32490, 3},                     // T - 277 turns negative: z now rounds up
        {-282, -280, 2},     {-6, -4, 1}, // the rays' z turns positive: back to rounding down
        {-4, -2, 2},
    };
    for (const auto &c : cases) {
        render_terrain(1, c.before, 0, 1);
        const int before = pixel(160, 199);
        render_terrain(1, c.after, 0, 1);
        EXPECT_EQ((pixel(160, 199) - before) & 255, c.advance) << c.before << " to " << c.after;
    }
}

TEST(flight_camera, drifts_two_a_frame_until_the_first_quotient_changes) {
    int16 camera_x = 0, clock = 0;
    for (int frame = 1; frame <= 39; ++frame) {
        clock = wrap16(clock + 2);
        camera_x = next_camera_x(clock, camera_x);
        ASSERT_EQ(camera_x, 2 * frame) << "frame " << frame;
    }
    EXPECT_EQ(next_camera_x(80, camera_x), 79); // 78 + 2 cos 1 = 79.08
}

TEST(flight_camera, truncation_toward_zero_depends_on_the_sign_of_the_sum) {
    // At T = 1000 the step is 2 cos 12 + 5 sin 10 = 1.688 - 2.720 = -1.032.
    const int16 clock = 1000;
    EXPECT_EQ(next_camera_x(clock, 10), 8);    // 8.968 rounds down
    EXPECT_EQ(next_camera_x(clock, -10), -11); // -11.032 rounds up
    EXPECT_EQ(next_camera_x(clock, 1), 0);     // -0.032 becomes 0
}

} // namespace
