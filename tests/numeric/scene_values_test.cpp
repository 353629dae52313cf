// Every extended expression of the scenes over the operands the scenes give it, against the x87:
// the near-integer sample points of the terrain march and the end points of draw_line are where
// one unit of rounding moves a pixel.
#include "x87_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The march's running sum from 1.0 by 0.005, stored after every step, up to 3.0: 201 samples to
// the far limit and one per later row step.
std::vector<double> march_parameters() {
    std::vector<double> t = {1.0};
    while (t.back() < 3.0)
        t.push_back(store(ext(t.back()) + ext(0.005)));
    return t;
}

// a + b * t, the form of every sample coordinate, checked as a register and truncated.
void expect_sample(int16 a, int16 b, double t) {
    const extended got = ext(a) + ext(b) * t;
    const long double want = static_cast<long double>(a) + static_cast<long double>(b) * t;
    ASSERT_TRUE(same(got, from_x87(want))) << a << " + " << b << " * " << t;
    ASSERT_EQ(trunc16(got), x87_trunc16(want)) << a << " + " << b << " * " << t;
}

TEST(scene_values, the_running_sum_of_the_march) {
    double t = 1.0;
    long double x87_t = 1.0;
    for (int step = 0; step < 400; ++step) {
        t = store(ext(t) + ext(0.005));
        x87_t = static_cast<double>(x87_t + 0.005);
        ASSERT_EQ(t, static_cast<double>(x87_t)) << step;
    }
}

TEST(scene_values, terrain_x_for_every_column_and_step) {
    // eye_x = 160 + camera_x: near the start, around 0, and at the ends of the 16-bit range.
    std::vector<int16> eyes;
    for (int e = -160; e <= 360; ++e)
        eyes.push_back(static_cast<int16>(e));
    for (int e = 0; e < 16; ++e) {
        eyes.push_back(static_cast<int16>(-32768 + e));
        eyes.push_back(static_cast<int16>(32767 - e));
        eyes.push_back(static_cast<int16>(1000 * e - 7777));
    }
    const auto ts = march_parameters();
    for (int16 eye_x : eyes)
        for (int across = -160; across < 160; ++across)
            for (double t : ts)
                expect_sample(eye_x, static_cast<int16>(across), t);
}

TEST(scene_values, terrain_height_and_z_for_every_row_clock_and_step) {
    const auto ts = march_parameters();
    for (int rise = -175; rise <= 25; ++rise)
        for (double t : ts)
            expect_sample(175, static_cast<int16>(rise), t);
    // The clock is always even; T - 277 is formed in 16 bits.
    for (int clock = -32768; clock < 32768; clock += 2)
        for (double t : ts)
            expect_sample(wrap16(clock - 277), 277, t);
}

TEST(scene_values, shading_for_every_step_and_colour) {
    for (double t : march_parameters()) {
        const long double lt = t;
        const extended band = ext(t) * t * ext(0.95) - ext(0.2);
        ASSERT_TRUE(same(band, from_x87(lt * t * 0.95 - 0.2))) << t;
        for (int c = 0; c < 256; ++c) {
            const extended dark = ext(c + 140) - ext(t) * t * t * ext(23.0);
            const long double want = static_cast<long double>(c + 140) - lt * t * t * 23.0;
            ASSERT_TRUE(same(dark, from_x87(want))) << c << " " << t;
            ASSERT_EQ(trunc16(dark), x87_trunc16(want));
        }
    }
}

// draw_line's parameter walk, x1 + dx * m and y1 + dy * m, for every segment of up to 100 units
// a side from several start points, with the FPU computing the same walk beside it.
TEST(scene_values, line_points_for_every_short_segment) {
    const int16 starts[] = {0, 1, 50, 259, 280, 300, -7, 32767};
    for (int dx = -100; dx <= 100; ++dx)
        for (int dy = 0; dy <= 100; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const double length = std::sqrt(std::pow(dx, 2.0) + std::pow(dy, 2.0));
            const double step = store(ext(1.0) / length);
            ASSERT_EQ(step, static_cast<double>(1.0L / length)) << dx << " " << dy;
            long double x87_m = 0.0;
            for (double m = 0.0; m <= 1.0; m = store(ext(m) + step)) {
                ASSERT_EQ(m, static_cast<double>(x87_m));
                for (int16 x1 : starts) {
                    expect_sample(x1, static_cast<int16>(dx), m);
                    expect_sample(x1, static_cast<int16>(dy), m);
                }
                x87_m = static_cast<double>(x87_m + step);
            }
        }
}

} // namespace
