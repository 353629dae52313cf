// Every argument of sin and cos in a 70,000-frame run, against MPFR: the camera's quotients of
// every clock, the cube's quotients and the angles they give, and every row angle of 70,000
// wave frames. The wave is split into chunks of frames that run side by side.
#include "cube/cube.h"
#include "mpfr_reference.h"
#include "wave/wave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

constexpr int run_frames = 70000;

bool same_double(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void expect_sin_cos(mpfr_reference &mpfr, double x) {
    EXPECT_TRUE(same_double(exact_sin(x), mpfr.sin(x))) << std::hexfloat << "sin " << x;
    EXPECT_TRUE(same_double(exact_cos(x), mpfr.cos(x))) << std::hexfloat << "cos " << x;
}

TEST(demo_run_arguments, camera_and_cube) {
    std::set<double> arguments;
    int16 flight_clock = 0, cube_clock = 0;
    for (int frame = 1; frame <= run_frames; ++frame) {
        flight_clock = wrap16(flight_clock + 2);
        arguments.insert(flight_clock / 80);
        arguments.insert(flight_clock / 100);
        cube_clock = wrap16(cube_clock + 1);
        arguments.insert(cube_clock / 800);
        arguments.insert(wrap16(cube_clock / 500 + 1));
        arguments.insert(wrap16(cube_clock / 700 + 2));
        double a, b, c;
        cube_angles(cube_clock, a, b, c);
        arguments.insert({a, b, c});
    }
    mpfr_reference mpfr;
    for (double x : arguments)
        expect_sin_cos(mpfr, x);
}

class demo_run_wave : public testing::TestWithParam<int> {};

TEST_P(demo_run_wave, row_angles) {
    constexpr int chunk = 10000;
    const int first = GetParam() * chunk;
    mpfr_reference mpfr;
    wave_state wave = wave_start;
    long failures = 0;
    for (int frame = 0; frame < first + chunk; ++frame) {
        if (frame >= first) {
            double phase = wave.wave_phase;
            for (int row = 0; row < picture_height; ++row) {
                const double angle = wave_row_angle(phase);
                if (!same_double(exact_sin(angle), mpfr.sin(angle)) && failures++ < 10)
                    ADD_FAILURE() << std::hexfloat << "sin " << angle << " in frame " << frame;
                phase = store(ext(phase) + wave.row_phase_step);
            }
        }
        advance_wave(wave);
    }
}

INSTANTIATE_TEST_SUITE_P(frames, demo_run_wave, testing::Range(0, run_frames / 10000));

} // namespace
